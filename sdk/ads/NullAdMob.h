/*
 * Implements the AdMob interface with inert objects, so callers receive non-null views and
 * interstitials and can use them as they would real ones.
 */
#pragma once

#include "sdk/ads/AdMob.h"

namespace sdk {

// No AdMob on this platform: views and interstitials never load.
class NullAdMob final : public AdMob {
  struct Banner final : AdMobBannerView {
    void LoadAd(const AdMobRequest&) override {}
    void Show() override {}
    void Hide() override {}
  };
  struct Interstitial final : AdMobInterstitial {
    // Neither onAdLoaded nor onAdFailedToLoad is called from here, so code that waits for a load
    // result gets none.
    void LoadAd(const AdMobRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
  };

 public:
  std::shared_ptr<AdMobBannerView> CreateBannerView(const std::string&, AdMobPosition) override {
    return std::make_shared<Banner>();
  }
  std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string&) override {
    return std::make_shared<Interstitial>();
  }
};

}  // namespace sdk
