#pragma once

#include <map>
#include <memory>
#include <string>

#include "sdk/online/OnlineConfig.h"

namespace engine {
class HttpRequest;
}

namespace sdk {

class SimulatedDevice;

// Online parameters of the simulated phone: the device file's inline texts, or a JSON object of texts
// fetched from its URL when the game asks for an update. The last good fetch is kept in the save store
// and used, with a log line, when the next fetch fails.
class SimulatedOnlineConfig final : public OnlineConfig {
 public:
  static constexpr const char* kStoreKey = "device.onlineParams";

  explicit SimulatedOnlineConfig(SimulatedDevice& device) : device_(device) {}

  bool Available() const override { return true; }
  void SetDebugMode(bool on) override;
  void UpdateOnlineConfig() override;
  std::string GetConfigParams(const std::string& key) override;

 private:
  void Poll();
  void Fetched();
  void UseStored(const std::string& why);

  SimulatedDevice& device_;
  std::map<std::string, std::string> params_;
  std::shared_ptr<const engine::HttpRequest> request_;
};

}  // namespace sdk
