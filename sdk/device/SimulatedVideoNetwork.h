#pragma once

#include <memory>

#include "sdk/video/VideoNetwork.h"

namespace sdk {

class SimulatedDevice;

// The video network "u3d" on the simulated phone, as the device file's "u3d" entry says.
class SimulatedVideoNetwork final : public VideoNetwork {
 public:
  explicit SimulatedVideoNetwork(SimulatedDevice& device) : device_(device) {}

  bool IsSupported() const override { return true; }
  bool IsInitialized() const override { return initialized_; }
  void Initialize(const std::string& gameId, bool testMode) override;
  // One simulated fill serves every placement.
  bool IsReady(const std::string&) override { return initialized_ && ready_; }
  void Show(const std::string& placement, std::function<void(ShowResult)> resultCallback) override;

 private:
  void Load();

  SimulatedDevice& device_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool initialized_ = false;
  bool ready_ = false;
};

}  // namespace sdk
