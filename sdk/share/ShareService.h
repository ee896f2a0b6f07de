#pragma once

#include <functional>
#include <string>

namespace sdk {

struct ShareResult {
  std::string error;  // non-empty when the share failed
  bool cancelled = false;
};

// The share service: shares a link and reports the outcome later.
class ShareService {
 public:
  virtual ~ShareService() = default;

  virtual bool Available() const = 0;
  virtual void Init() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                         const std::string& picture, std::function<void(const ShareResult&)> onResult) = 0;
};

}  // namespace sdk
