#pragma once

#include <memory>

#include "sdk/video/Vungle.h"

namespace sdk {

class SimulatedDevice;

// Vungle on the simulated phone, as the device file's "vg" entry says: after Init an advert becomes
// available once a load fills; each played advert is followed by the load of the next.
class SimulatedVungle final : public Vungle {
 public:
  explicit SimulatedVungle(SimulatedDevice& device);

  void Init(const std::string& androidAppId, const std::string& iosAppId, const std::string& windowsAppId) override;
  bool IsAdvertAvailable() override { return available_; }
  void PlayAd(bool incentivized, const std::string& user, int orientation) override;
  void PlayAdWithOptions(const std::map<std::string, bool>& options) override;

 private:
  void Load();
  void Play(bool incentivized);

  SimulatedDevice& device_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool initialized_ = false;
  bool available_ = false;
};

}  // namespace sdk
