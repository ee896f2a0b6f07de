#pragma once

#include "sdk/ads/AdMob.h"

namespace sdk {

class SimulatedDevice;

// AdMob on the simulated phone: loads fill or fail as the device file's "admob" entry says; a banner shows
// as the overlay's strip at the bottom, an interstitial as its full-screen page.
class SimulatedAdMob final : public AdMob {
 public:
  explicit SimulatedAdMob(SimulatedDevice& device) : device_(device) {}

  std::shared_ptr<AdMobBannerView> CreateBannerView(const std::string& unitId, AdMobPosition position) override;
  std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string& unitId) override;

 private:
  SimulatedDevice& device_;
};

}  // namespace sdk
