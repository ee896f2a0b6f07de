#include "sdk/device/SimulatedOnlineConfig.h"

#include "sdk/device/SimulatedDevice.h"

namespace sdk {

void SimulatedOnlineConfig::SetDebugMode(bool on) { device_.Journal().Write("online", "setDebugMode", {{"on", on}}); }

void SimulatedOnlineConfig::UpdateOnlineConfig() {
  device_.Journal().Write("online", "updateOnlineConfig");
  params_ = device_.Config().onlineParams;
}

std::string SimulatedOnlineConfig::GetConfigParams(const std::string& key) {
  auto it = params_.find(key);
  std::string value = it == params_.end() ? std::string() : it->second;
  device_.Journal().Write("online", "getConfigParams", {{"key", key}, {"value", value}});
  return value;
}

}  // namespace sdk
