/*
 * Turns show and hide requests into calls on an Audience Network service, and that network's
 * callbacks into loaded flags and events. A banner is loaded, disposed and loaded again before it
 * is seen; bannerDisposed_ and showWhenLoaded_ carry that state between calls and callbacks.
 * Without a network service, a shared null network takes the calls, so network_ is not null after
 * construction.
 */
#include "game/ads/AdFacebook.h"

#include <spdlog/spdlog.h>

#include "engine/scene/World.h"
#include "sdk/ads/NullAudienceNetwork.h"

namespace tessera {

namespace {
constexpr double kBannerTop = 60;
constexpr int kBannerHeight = 90;
}  // namespace

AdFacebook::AdFacebook(engine::World& world) : network_(world.Service<sdk::AudienceNetwork>()) {
  static sdk::NullAudienceNetwork none;
  if (!network_) network_ = &none;
}

void AdFacebook::RequestBanner() {
  if (idBanner.empty()) {
    spdlog::info("RequestBanner banner id = null");
    return;
  }
  bannerAd = network_->CreateBannerView(idBanner, kBannerHeight);
  bannerDisposed_ = false;
  bannerAd->Register(goParent);
  bannerAd->onAdViewLoaded = [this] {
    spdlog::info("Ad view loaded.");
    bannerFailedTimes = 0;
    // Stays true when HideBanner disposes the view, so the adapter can still be picked;
    // bannerDisposed_ then tells ShowBanner to load afresh.
    bannerLoaded = true;
    if (showWhenLoaded_) {
      showWhenLoaded_ = false;
      bannerAd->Show(kBannerTop);
    } else {
      HideBanner();
    }
    // Sent last, because a listener may call ShowBanner from here and must find bannerDisposed_ up
    // to date.
    Send(AdEvent::banner_loaded);
  };
  bannerAd->onAdViewDidFail = [this](const std::string& error) {
    showWhenLoaded_ = false;
    BannerLoadFailed("Ad view failed to load with error: " + error);
  };
  bannerAd->LoadAd();
}

void AdFacebook::RequestInterstitial() {
  if (idInterstitail.empty()) {
    spdlog::info("RequestBanner interstitail id = null");
    return;
  }
  interstitialAd = network_->CreateInterstitial(idInterstitail);
  interstitialAd->Register(goParent);
  interstitialAd->onInterstitialAdDidLoad = [this] {
    spdlog::info("Interstitial ad loaded.");
    interstitialFailedTimes = 0;
    interstitialLoaded = true;
    Send(AdEvent::interstitial_loaded);
  };
  interstitialAd->onInterstitialAdDidFail = [this](const std::string& error) {
    InterstitialLoadFailed("Interstitial ad failed to load with error: " + error);
  };
  interstitialAd->onInterstitialAdDidClick = [this] {
    spdlog::info("Interstitial ad clicked.");
    interstitialAd->LoadAd();
  };
  interstitialAd->LoadAd();
}

void AdFacebook::AddTestDevice(const std::string& deviceId) { network_->AddTestDevice(deviceId); }

void AdFacebook::ShowBanner() {
  if (!IsBannerLoaded() || !bannerAd) return;
  if (!bannerDisposed_) {
    bannerAd->Show(kBannerTop);
    return;
  }
  // The loaded view was disposed to keep it off screen: a fresh one shows as soon as it has loaded.
  showWhenLoaded_ = true;
  RequestBanner();
}

void AdFacebook::HideBanner() {
  // Cleared even when nothing is loaded, so a show still waiting for its load is cancelled.
  showWhenLoaded_ = false;
  if (!IsBannerLoaded() || !bannerAd) return;
  bannerAd->Dispose();
  bannerDisposed_ = true;
}

void AdFacebook::ShowInterstitial() {
  if (!IsInterstitalLoaded() || !interstitialAd) return;
  interstitialAd->Show();
  // One load serves one show: the adapter counts as not ready until the next load callback.
  interstitialLoaded = false;
}

}  // namespace tessera
