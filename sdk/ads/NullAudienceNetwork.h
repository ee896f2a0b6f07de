/*
 * Implements the Audience Network interface with inert objects: the factory methods return
 * non-null views, and every call on them is accepted without effect.
 */
#pragma once

#include "sdk/ads/AudienceNetwork.h"

namespace sdk {

// No Audience Network on this platform: views and interstitials never load.
class NullAudienceNetwork final : public AudienceNetwork {
  struct Banner final : AudienceBannerView {
    void Register(engine::SceneObject*) override {}
    void LoadAd() override {}
    void Show(double) override {}
    void Dispose() override {}
  };
  struct Interstitial final : AudienceInterstitial {
    void Register(engine::SceneObject*) override {}
    // Reports neither success nor failure, so a caller must not depend on a callback to move on.
    void LoadAd() override {}
    bool IsValid() const override { return false; }
    // False tells the caller that nothing came on screen.
    bool Show() override { return false; }
  };

 public:
  std::shared_ptr<AudienceBannerView> CreateBannerView(const std::string&, int) override {
    return std::make_shared<Banner>();
  }
  std::shared_ptr<AudienceInterstitial> CreateInterstitial(const std::string&) override {
    return std::make_shared<Interstitial>();
  }
  void AddTestDevice(const std::string&) override {}
};

}  // namespace sdk
