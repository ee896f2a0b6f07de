#pragma once

#include <map>
#include <string>

#include "sdk/online/OnlineConfig.h"

namespace sdk {

class SimulatedDevice;

// Online parameters from the device file: its inline texts, delivered when the game asks for an update.
class SimulatedOnlineConfig final : public OnlineConfig {
 public:
  explicit SimulatedOnlineConfig(SimulatedDevice& device) : device_(device) {}

  bool Available() const override { return true; }
  void SetDebugMode(bool on) override;
  void UpdateOnlineConfig() override;
  std::string GetConfigParams(const std::string& key) override;

 private:
  SimulatedDevice& device_;
  std::map<std::string, std::string> params_;
};

}  // namespace sdk
