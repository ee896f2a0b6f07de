/*
 * Ties the AdMob service to the shared adapter logic in AdBase. A request method creates the ad
 * object, installs its callbacks and starts loading; the callbacks then keep the loaded flags that
 * the show methods test, reset or advance the failure counts, and pass events on. They capture
 * this, so the adapter must still exist whenever one fires.
 */
#include "game/ads/AdAdmob.h"

#include "engine/scene/World.h"
#include "game/ads/AdConfig.h"
#include "game/ads/Utils.h"
#include "sdk/ads/NullAdMob.h"

namespace tessera {

AdAdmob::AdAdmob(engine::World& world) : network_(world.Service<sdk::AdMob>()) {
  // One static fallback is shared by all adapters, so network_ is never null and the request
  // methods need no check.
  static sdk::NullAdMob none;
  if (!network_) network_ = &none;
}

sdk::AdMobRequest AdAdmob::CreateAdRequest() const {
  sdk::AdMobRequest request;
  if (!adConf) return request;
  for (const auto& [key, value] : adConf->GetAdBuildOpts()) {
    if (key != "keyword") continue;
    for (std::string& word : Utils::Split(value, ',')) request.keywords.push_back(std::move(word));
  }
  return request;
}

void AdAdmob::RequestBanner() {
  bannerView = network_->CreateBannerView(idBanner, sdk::AdMobPosition::Bottom);
  // The callbacks are set before LoadAd, so a result that arrives during that call is not missed.
  bannerView->onAdLoaded = [this] {
    bannerFailedTimes = 0;
    bannerLoaded = true;
    // A fresh banner stays off screen until the mediator shows it.
    HideBanner();
    Send(AdEvent::banner_loaded);
  };
  bannerView->onAdFailedToLoad = [this](const std::string& message) {
    BannerLoadFailed("RequestBanner OnAdFailedToLoad error: " + message);
  };
  bannerView->LoadAd(CreateAdRequest());
}

void AdAdmob::RequestInterstitial() {
  interstitial = network_->CreateInterstitial(idInterstitail);
  interstitial->onAdLoaded = [this] {
    interstitialFailedTimes = 0;
    interstitialLoaded = true;
    Send(AdEvent::interstitial_loaded);
  };
  interstitial->onAdFailedToLoad = [this](const std::string& message) {
    InterstitialLoadFailed("Admob interstitial OnAdFailedToLoad error: " + message);
  };
  interstitial->onAdOpening = [this] { Send(AdEvent::interstitial_opened); };
  interstitial->onAdClosed = [this] {
    // Cleared before the reload, or it could overwrite the true set by an onAdLoaded that fires
    // inside LoadAd.
    interstitialLoaded = false;
    interstitial->LoadAd(CreateAdRequest());
    Send(AdEvent::interstitial_closed);
  };
  interstitial->LoadAd(CreateAdRequest());
}

void AdAdmob::ShowBanner() {
  if (IsBannerLoaded() && bannerView) bannerView->Show();
}

void AdAdmob::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void AdAdmob::ShowInterstitial() {
  if (IsInterstitalLoaded() && interstitial) interstitial->Show();
}

}  // namespace tessera
