#pragma once

#include "sdk/share/ShareService.h"

namespace sdk {

class SimulatedDevice;

// The share sheet of the simulated phone: it shows the link and, after kSheetSeconds, ends the share as
// the device file says.
class SimulatedShareService final : public ShareService {
 public:
  static constexpr double kSheetSeconds = 0.5;

  explicit SimulatedShareService(SimulatedDevice& device) : device_(device) {}

  bool Available() const override { return true; }
  void Init() override;
  bool IsInitialized() const override { return initialized_; }
  void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                 const std::string& picture, std::function<void(const ShareResult&)> onResult) override;

 private:
  SimulatedDevice& device_;
  bool initialized_ = false;
  int pending_ = 0;  // shares whose sheet is still up
};

}  // namespace sdk
