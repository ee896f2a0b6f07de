#pragma once

#include "sdk/bridge/Activity.h"

namespace sdk {

class SimulatedDevice;

// The app's activity on the simulated phone: its installed packages come from the device file.
class SimulatedActivity final : public Activity {
 public:
  explicit SimulatedActivity(SimulatedDevice& device) : device_(device) {}

  bool Available() const override { return true; }
  void MoveTaskToBack() override;
  bool IsPackageInstalled(const std::string& packageId) override;
  // Only http, https and market links leave the app; anything else is refused and logged.
  bool OpenLink(const std::string& url) override;

 private:
  SimulatedDevice& device_;
};

}  // namespace sdk
