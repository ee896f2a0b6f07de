#pragma once

#include <memory>

#include "game/ads/AdBase.h"
#include "sdk/ads/AudienceNetwork.h"

namespace engine {
class World;
}

namespace tessera {

// Audience Network: a banner 90 high shown 60 below the top, and interstitials that are reloaded only
// after a click. Its banner view cannot hide, only be disposed, so a loaded banner is disposed at once
// and a show loads a fresh view and shows it when that has loaded.
class AdFacebook : public AdBase {
 public:
  explicit AdFacebook(engine::World& world);

  std::shared_ptr<sdk::AudienceBannerView> bannerAd;
  std::shared_ptr<sdk::AudienceInterstitial> interstitialAd;

  std::string ToString() const override { return "fb"; }
  void RequestBanner() override;
  void RequestInterstitial() override;
  void AddTestDevice(const std::string& deviceId) override;
  void ShowBanner() override;
  void HideBanner() override;
  void ShowInterstitial() override;
  bool IsBannerLoaded() override { return bannerLoaded; }
  bool IsInterstitalLoaded() override { return interstitialLoaded; }

 private:
  sdk::AudienceNetwork* network_;
  bool bannerDisposed_ = false;
  bool showWhenLoaded_ = false;
};

}  // namespace tessera
