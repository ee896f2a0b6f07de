#pragma once

#include <functional>
#include <string>

namespace sdk {

enum class ShowResult { Failed, Skipped, Finished };

// The video network keyed "u3d": one process-wide player with named placements.
class VideoNetwork {
 public:
  virtual ~VideoNetwork() = default;
  virtual bool IsSupported() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  // Readiness of a placement; the empty name is the default placement.
  virtual bool IsReady(const std::string& placement = {}) = 0;
  virtual void Show(const std::string& placement, std::function<void(ShowResult)> resultCallback) = 0;
};

}  // namespace sdk
