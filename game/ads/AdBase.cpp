/*
 * Provides the start-up and failure handling that network adapters share. Init resets the state,
 * reads weights and ids under keys built from ToString(), then starts the requests the config
 * switches on. Adapters call the load-failed methods from their callbacks; these retry through the
 * virtual request methods and report through Send.
 */
#include "game/ads/AdBase.h"

#include <spdlog/spdlog.h>

#include "game/ads/AdConfig.h"
#include "game/ads/Utils.h"
#include "game/ads/WeightedPick.h"

namespace tessera {

void AdBase::Init(engine::SceneObject* go, AdConfig* conf, EventCallback callback) {
  // Stored before any request starts, so an event sent while Init is still running reaches the
  // mediator.
  eventCallback = std::move(callback);
  bannerFailedTimes = 0;
  interstitialFailedTimes = 0;
  bannerLoaded = false;
  interstitialLoaded = false;
  videoFinish = false;
  goParent = go;
  adConf = conf;
  // A null config leaves the adapter reset but idle: nothing is requested, and ids and weights
  // keep their values.
  if (!conf) return;
  GetPriority(*conf);
  const std::string key = ToString();
  // For "admob" this reads "admob_ids", where "admob_b=x;admob_f=y" sets the banner id to x and
  // the interstitial id to y.
  for (const auto& [name, value] : conf->GetAdConfiguration(key + "_ids")) {
    if (value.empty()) continue;
    if (name == key + "_b") {
      idBanner = value;
    } else if (name == key + "_f") {
      idInterstitail = value;
    } else if (name == key + "_v") {
      idVideo = value;
    }
  }
  spdlog::info("{} Init showBanner = {} showInterstitial = {} showVideo = {} showRewardedVideo = {}", key,
               conf->showBanner, conf->showInterstitial, conf->showVideo, conf->showRewardedVideo);
  if (conf->showBanner) RequestBanner();
  if (conf->showInterstitial) RequestInterstitial();
  if (conf->showVideo || conf->showRewardedVideo) RequestVideo();
}

void AdBase::GetPriority(const AdConfig& conf) {
  const std::string key = ToString();
  for (const auto& [name, value] : conf.GetBannerOpts()) {
    // If a name is repeated the last entry wins; if it is absent the weight stays as it was.
    if (name == key + "_b") priorityBanner = CheckedWeight(Utils::ParserInt(value, 0), name);
  }
  for (const auto& [name, value] : conf.GetInterstitialOpts()) {
    if (name == key + "_f") priorityInterstitial = CheckedWeight(Utils::ParserInt(value, 0), name);
  }
  for (const auto& [name, value] : conf.GetVideoOpts()) {
    if (name == key + "_v") priorityVideo = CheckedWeight(Utils::ParserInt(value, 0), name);
  }
  spdlog::info("{} priority banner = {} interstitial = {} video = {}", key, priorityBanner, priorityInterstitial,
               priorityVideo);
}

void AdBase::Send(AdEvent event) {
  if (eventCallback) eventCallback(this, event);
}

void AdBase::BannerLoadFailed(const std::string& logText) {
  spdlog::warn("{}", logText);
  bannerLoaded = false;
  // The count here is of earlier failures: at 0, 1 or 2 another request goes out, at 3 none does.
  // AdAdmob sets it back to 0 on a successful load.
  if (bannerFailedTimes < maxRetryTimes) RequestBanner();
  ++bannerFailedTimes;
  Send(AdEvent::banner_failed);
}

void AdBase::InterstitialLoadFailed(const std::string& logText) {
  spdlog::warn("{}", logText);
  interstitialLoaded = false;
  if (interstitialFailedTimes < maxRetryTimes) RequestInterstitial();
  ++interstitialFailedTimes;
  Send(AdEvent::interstitial_failed);
}

}  // namespace tessera
