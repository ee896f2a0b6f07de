#pragma once

#include <memory>

#include "game/ads/AdBase.h"
#include "sdk/ads/AdMob.h"

namespace engine {
class World;
}

namespace tessera {

// AdMob: a banner at the bottom of the screen and interstitials, reloaded after every close.
class AdAdmob : public AdBase {
 public:
  explicit AdAdmob(engine::World& world);

  std::shared_ptr<sdk::AdMobBannerView> bannerView;
  std::shared_ptr<sdk::AdMobInterstitial> interstitial;

  std::string ToString() const override { return "admob"; }
  void RequestBanner() override;
  void RequestInterstitial() override;
  void AddTestDevice(const std::string&) override {}
  void ShowBanner() override;
  void HideBanner() override;
  void ShowInterstitial() override;
  bool IsBannerLoaded() override { return bannerLoaded; }
  bool IsInterstitalLoaded() override { return interstitialLoaded; }

  // A request with the keywords of "ad_build", read afresh.
  sdk::AdMobRequest CreateAdRequest() const;

 private:
  sdk::AdMob* network_;
};

}  // namespace tessera
