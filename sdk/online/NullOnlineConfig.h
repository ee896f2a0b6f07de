#pragma once

#include "sdk/online/OnlineConfig.h"

namespace sdk {

// No online-configuration service on this platform: every parameter is empty.
class NullOnlineConfig final : public OnlineConfig {
 public:
  bool Available() const override { return false; }
  void SetDebugMode(bool) override {}
  void UpdateOnlineConfig() override {}
  std::string GetConfigParams(const std::string&) override { return {}; }
};

}  // namespace sdk
