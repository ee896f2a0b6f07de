#pragma once

#include <string>

namespace sdk {

// The online-configuration service: named texts delivered to the device from outside the app.
class OnlineConfig {
 public:
  virtual ~OnlineConfig() = default;

  // False where the service does not exist; the game then runs without online parameters.
  virtual bool Available() const = 0;
  virtual void SetDebugMode(bool on) = 0;
  // Asks the service for fresh values; they arrive later.
  virtual void UpdateOnlineConfig() = 0;
  // The current text of a parameter; empty when unknown or not yet delivered.
  virtual std::string GetConfigParams(const std::string& key) = 0;
};

}  // namespace sdk
