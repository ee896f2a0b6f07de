/*
 * Decides which ad network answers a request, and when. Init looks up the platform services and
 * starts a routine that polls the online parameters; once they are parsed, InitAds fills adList
 * and adVideoList, from which Choose draws for the show methods. Adapter events come back through
 * OnAdEvent, which hides the banner while an interstitial is open and picks one again afterwards.
 * adConfg stays null until Init finds an activity, and the ad requests test it first, so calls
 * made earlier do nothing.
 */
#include "game/ads/AdSdk.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/platform/LocalClock.h"
#include "engine/scene/World.h"
#include "game/ads/AdAdmob.h"
#include "game/ads/AdFacebook.h"
#include "game/ads/AdVideoNetwork.h"
#include "game/ads/AdVungle.h"
#include "game/ads/AppBackground.h"
#include "game/ads/SelfAdWrapper.h"
#include "game/ads/Utils.h"
#include "game/ads/WeightedPick.h"
#include "game/progress/DataStatistics.h"
#include "game/progress/GameSaveData.h"
#include "game/flow/Navigator.h"
#include "game/flow/StorePage.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/bridge/Activity.h"
#include "sdk/online/OnlineConfig.h"

namespace tessera {

namespace {

// Gives the adapter constructors one common signature, so that they can be stored in
// providerFactories.
template <class T>
std::unique_ptr<AdBase> Make(engine::World& world) {
  return std::make_unique<T>(world);
}

// A null canvas counts as nothing shown, so ShowQuit goes on to the plain quit window.
bool ShowOwnQuit(engine::SceneObject* canvas) {
  return canvas && SelfAdWrapper::ShowSelfAdQuit(canvas->GetWorld(), canvas);
}

// Treats a service that is registered but not available like a missing one, so callers need only a
// null test.
template <class S>
S* Present(engine::World& world) {
  S* service = world.Service<S>();
  return service && service->Available() ? service : nullptr;
}

constexpr std::int64_t kLongPauseSeconds = 120;

}  // namespace

std::string FormatLocalTime(std::int64_t localSeconds) {
  const engine::LocalDateTime t = engine::CivilFromSeconds(localSeconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

// Returns a time only if formatting it again gives back the same text. The scan must fill exactly
// six fields: the extra %c catches trailing characters, which would make it seven. "2024-1-5
// 08:00:00" scans well but is refused, since it would be written as "2024-01-05 08:00:00".
std::optional<std::int64_t> ParseLocalTime(const std::string& text) {
  engine::LocalDateTime t;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                  &tail) != 6) {
    return std::nullopt;
  }
  const std::int64_t seconds = engine::SecondsFromCivil(t);
  // Fields out of range would carry over into another time: only the text this build writes is read.
  if (FormatLocalTime(seconds) != text) return std::nullopt;
  return seconds;
}

// The keys are the names the configuration uses in its provider list. The flag decides the list an
// adapter joins: true puts it among the videos, false among banners and interstitials.
AdSdk::AdSdk() {
  providerFactories["admob"] = {&Make<AdAdmob>, false};
  providerFactories["fb"] = {&Make<AdFacebook>, false};
  providerFactories["vg"] = {&Make<AdVungle>, true};
  providerFactories["u3d"] = {&Make<AdVideoNetwork>, true};
  providerFactories["own"] = {&Make<SelfAdWrapper>, false};
  showSelfAdQuit = &ShowOwnQuit;
}

// A copy is a new, uninitialised mediator.
AdSdk::AdSdk(const AdSdk& other)
    : Singleton<AdSdk>(other), providerFactories(other.providerFactories), showSelfAdQuit(other.showSelfAdQuit) {}

void AdSdk::Init(engine::SceneObject* go) {
  if (isInited) {
    spdlog::info("Already init adsdk!");
    return;
  }
  // Set before the platform test, so a run without an activity is not tried again by a second
  // Init.
  isInited = true;
  canvasGo = go;
  engine::World& world = GetWorld();
  activity = Present<sdk::Activity>(world);
  if (!activity) {
    spdlog::info("AdSdk: no ad networks on this platform; ads and analytics are off");
    return;
  }
  umengClass = Present<sdk::Analytics>(world);
  onlineConf = Present<sdk::OnlineConfig>(world);
  if (umengClass) {
    umengClass->Init();
    umengClass->SetDebugMode(true);
  }
  if (onlineConf) {
    onlineConf->UpdateOnlineConfig();
    onlineConf->SetDebugMode(true);
  }
  // The parameters are read through this object's GetOnlineParam, which gives an empty string when
  // there is no online service.
  adConfg = std::make_unique<AdConfig>([this](const std::string& key) { return GetOnlineParam(key); });
  StartCoroutine(DelayInitAdConf());
}

std::string AdSdk::GetOnlineParam(const std::string& key) {
  return onlineConf ? onlineConf->GetConfigParams(key) : std::string();
}

// Parses once a second until the configuration reports itself initialised, then creates the
// adapters. There is no limit on the attempts: while the parameters stay unusable, both ad lists
// stay empty and no request finds an adapter. The first wait comes before the first parse and
// gives the update begun in Init some time.
engine::Routine AdSdk::DelayInitAdConf() {
  bool configured = adConfg->isInit;
  co_await engine::WaitForSeconds{1};
  while (!configured) {
    adConfg->ParseProvider();
    adConfg->ParseAdOpts();
    configured = adConfg->isInit;
    co_await engine::WaitForSeconds{1};
  }
  InitAds();
}

void AdSdk::InitAds() {
  engine::World& world = GetWorld();
  for (const std::string& key : adConfg->providers) {
    spdlog::info("InitAds ad = {}", key);
    // Set even when no factory is registered for "own", because ShowQuit uses the flag without
    // needing an adapter.
    if (key == "own") showSelfAd = true;
    auto it = providerFactories.find(key);
    if (it == providerFactories.end()) {
      if (key == "own") spdlog::info("InitAds: this build has no cross-promotion provider");
      continue;
    }
    std::unique_ptr<AdBase> ad = it->second.make(world);
    ad->Init(canvasGo, adConfg.get(), [this](AdBase* source, AdBase::AdEvent event) { OnAdEvent(source, event); });
    (it->second.video ? adVideoList : adList).push_back(ad.get());
    // adapters_ owns the adapter; the lists, currentBanner, currentVideo and the delayed routines
    // hold plain pointers into it, so an adapter must not be removed while those are in use.
    adapters_.push_back(std::move(ad));
  }
}

AdBase* AdSdk::Choose(const std::vector<AdBase*>& list, bool (AdBase::*ready)(), int AdBase::*weight) {
  return Choose(list, ready, weight, [this](int total) { return Utils::GetRandomInt(GetWorld(), total); });
}

// Gives each ready adapter a range as wide as its weight and returns the one whose range holds the
// draw. With A at 30 and B at 70 the running totals are 30 and 100, walked from the highest down.
// A draw of 50 is below 100 but not below 30, so B stays chosen; a draw of 20 is below both, so A
// is. An adapter of weight 0 has an empty range and is never returned.
AdBase* AdSdk::Choose(const std::vector<AdBase*>& list, bool (AdBase::*ready)(), int AdBase::*weight,
                      const std::function<int(int)>& draw) {
  // Weights are checked where they are read; summed in 64 bits all the same, and below 0 they count as 0.
  std::int64_t total = 0;
  std::vector<std::pair<std::int64_t, AdBase*>> pairs;
  for (AdBase* ad : list) {
    const bool isReady = (ad->*ready)();
    if (isReady) {
      total += std::clamp(ad->*weight, 0, kMaxWeight);
      pairs.emplace_back(total, ad);
    }
    spdlog::debug("Choose {} ready = {} weight = {} total = {}", ad->ToString(), isReady, ad->*weight, total);
  }
  std::reverse(pairs.begin(), pairs.end());
  // The draw takes an int, so a larger total is capped rather than wrapped into a negative number.
  const int rnd = draw(static_cast<int>(std::min<std::int64_t>(total, INT_MAX)));
  AdBase* chosen = nullptr;
  for (const auto& [cumulative, ad] : pairs) {
    spdlog::debug("Choose rnd = {} cumulative = {}", rnd, cumulative);
    if (rnd >= cumulative) break;
    chosen = ad;
  }
  return chosen;
}

void AdSdk::ShowBanner() {
  if (!adConfg || !adConfg->showBanner) return;
  AdBase* chosen = Choose(adList, &AdBase::IsBannerLoaded, &AdBase::priorityBanner);
  const std::string current = currentBanner ? currentBanner->ToString() : std::string();
  // Adapters are compared by name, so drawing the network already on screen leaves its banner
  // alone. When none is ready, the current banner also stays.
  if (chosen && chosen->ToString() != current) {
    spdlog::info("Refresh banner hide current banner");
    HideBanner();
    // Set before the show, so that a banner_loaded event raised by it finds a current banner and
    // starts no second choice.
    currentBanner = chosen;
    chosen->ShowBanner();
  }
}

void AdSdk::HideBanner() {
  if (!currentBanner) return;
  currentBanner->HideBanner();
  currentBanner = nullptr;
}

void AdSdk::OnAdEvent(AdBase* /*ad*/, AdBase::AdEvent adEvent) {
  switch (adEvent) {
    case AdBase::AdEvent::interstitial_closed:
      ShowBanner();
      break;
    case AdBase::AdEvent::interstitial_opened:
      HideBanner();
      break;
    case AdBase::AdEvent::banner_loaded:
      // A banner that loads while another is current does not replace it; this also covers the
      // view an adapter reloads in order to show it.
      if (!currentBanner) ShowBanner();
      break;
    default:
      break;
  }
}

void AdSdk::ShowSmartInterstitial() {
  if (!adConfg) return;
  spdlog::info("Enter ShowSmartInterstitial");
  const DataStatistics* stats = DataStatistics::Instance(GetWorld());
  const int played = stats ? stats->playTimes() : 0;
  // An interval of 3 lets 0, 3, 6 and so on through. The test for less than 1 comes first and
  // prevents a division by zero.
  if (adConfg->showInterval < 1 || played % adConfg->showInterval != 0) return;
  if (!adConfg->adSort || adConfg->adSort->empty()) return;
  // adSort is an order of preference: "v" stands for a video, "f" for an interstitial. An entry
  // that is switched off or has no adapter ready passes the turn to the next, and the first that
  // succeeds ends the search.
  for (const std::string& entry : *adConfg->adSort) {
    if (entry == "v") {
      if (PopVideoTimes >= adConfg->showVideoTimes || !adConfg->showVideo) continue;
      if (AdBase* ad = Choose(adVideoList, &AdBase::IsVideoLoaded, &AdBase::priorityVideo)) {
        StartCoroutine(DelayShowVideo(ad));
        return;
      }
    } else if (entry == "f") {
      if (!adConfg->showInterstitial || adConfg->showInterval < 1) continue;
      if (AdBase* ad = Choose(adList, &AdBase::IsInterstitalLoaded, &AdBase::priorityInterstitial)) {
        StartCoroutine(DelayShowInterstitial(ad));
        return;
      }
    }
  }
}

// Waits a random 0 to 3 whole seconds. The adapter was picked before the wait and is not chosen
// again after it.
engine::Routine AdSdk::DelayShowInterstitial(AdBase* ad) {
  co_await engine::WaitForSeconds{static_cast<double>(Utils::GetRandomInt(GetWorld(), 4))};
  ad->ShowInterstitial();
}

engine::Routine AdSdk::DelayShowVideo(AdBase* ad) {
  co_await engine::WaitForSeconds{static_cast<double>(Utils::GetRandomInt(GetWorld(), 2))};
  ad->ShowVideo();
}

void AdSdk::ShowInterstitial() {
  if (!adConfg) return;
  if (AdBase* ad = Choose(adList, &AdBase::IsInterstitalLoaded, &AdBase::priorityInterstitial)) {
    StartCoroutine(DelayShowInterstitial(ad));
  }
}

// Starts a rewarded video and remembers its adapter, so that the caller can read videoFinish
// through GetCurrentVideo and then call DeleteCurrentVideo. The count rises with each video asked
// for, whether or not it is watched to the end.
void AdSdk::ShowRewardedVideo() {
  if (!adConfg || !adConfg->showRewardedVideo || PopVideoTimes >= adConfg->showVideoTimes) return;
  AdBase* ad = Choose(adVideoList, &AdBase::IsVideoLoaded, &AdBase::priorityVideo);
  if (!ad) return;
  currentVideo = ad;
  // Cleared first, so an earlier video's result cannot count as this one's.
  ad->videoFinish = false;
  ad->ShowRewardedVideo();
  ++PopVideoTimes;
}

bool AdSdk::canWatchVideo() const { return adConfg && PopVideoTimes < adConfg->showVideoTimes; }

bool AdSdk::IsVideoReady() const {
  for (AdBase* ad : adVideoList) {
    if (ad->IsVideoLoaded()) return true;
  }
  return false;
}

// Also clears the result, so one finished video cannot be rewarded twice.
void AdSdk::DeleteCurrentVideo() {
  if (!currentVideo) return;
  currentVideo->videoFinish = false;
  currentVideo = nullptr;
}

std::int64_t AdSdk::LocalNow() {
  const auto* clock = GetWorld().Service<engine::LocalClock>();
  return clock ? engine::SecondsFromCivil(clock->Now()) : 0;
}

// Plays a rewarded video only when more than menuVideoInterval minutes have passed since the last
// stored time. With an interval of 5, 300 seconds give exactly 5.0 and are refused, while 301
// pass. The time is kept in the save data, so the pause between videos also holds across runs.
void AdSdk::ShowSwitchMenuVideo() {
  if (!adConfg) return;
  spdlog::info("Enter ShowSwitchMenuVideo\nSwitch = {}", adConfg->showVideo);
  GameSaveData* save = GameSaveData::Instance(GetWorld());
  if (!save) return;
  const std::string stored = save->GetData(kLastDTKey);
  if (!stored.empty()) {
    const std::optional<std::int64_t> read = ParseLocalTime(stored);
    if (!read) {
      spdlog::warn("ShowSwitchMenuVideo: the stored {} \"{}\" is not a date and time; no menu video", kLastDTKey,
                   stored);
      return;
    }
    lastDT = read;
  }
  const std::int64_t now = LocalNow();
  // With no earlier time the gap is infinite, so the first menu video never has to wait.
  const double minutes = lastDT ? static_cast<double>(now - *lastDT) / 60.0 : std::numeric_limits<double>::infinity();
  if (minutes > adConfg->menuVideoInterval && adConfg->showVideo && IsVideoReady()) {
    lastDT = now;
    save->SetData(kLastDTKey, FormatLocalTime(now));
    ShowRewardedVideo();
  }
}

void AdSdk::OnPause() {
  if (umengClass) umengClass->OnPause();
  pauseDT = LocalNow();
}

void AdSdk::OnResume() {
  if (umengClass) umengClass->OnResume();
  // A resume without a recorded pause counts as long. Otherwise the pause must exceed the limit:
  // 120 seconds is still short, 121 is long.
  const bool longPause = !pauseDT || LocalNow() - *pauseDT > kLongPauseSeconds;
  if (longPause && adConfg && adConfg->showVideo) ShowRewardedVideo();
}

void AdSdk::ShowQuit() {
  // The order matters: the plain window opens only if the cross-promotion dialog is off, unset or
  // showed nothing.
  if (showSelfAd && showSelfAdQuit && showSelfAdQuit(canvasGo)) return;
  if (Navigator* nav = Navigator::Of(GetWorld())) nav->Open(ScreenId::quitWindow);
}

void AdSdk::ShowRate() { OpenStorePage(GetWorld()); }

void AdSdk::SentToBack() { SendAppToBack(GetWorld()); }

std::string AdSdk::GetFbShareUrl() {
  std::string url = kDefaultShareUrl;
  if (adConfg) {
    for (const auto& [key, value] : adConfg->GetFBShareOpts()) {
      // The default link stays unless the options hold "url"; other keys are ignored.
      if (key == "url") url = value;
    }
  }
  return url;
}

// Without the analytics service (no phone) every report is dropped.
void AdSdk::UmengStartLevel(const std::string& umengid) {
  if (umengClass) umengClass->StartLevel(umengid);
}
void AdSdk::UmengFinishLevel(const std::string& umengid) {
  if (umengClass) umengClass->FinishLevel(umengid);
}
void AdSdk::UmengFailLevel(const std::string& umengid) {
  if (umengClass) umengClass->FailLevel(umengid);
}
void AdSdk::UmengStartLevelEvent(const std::string& key) {
  if (umengClass) umengClass->OnEvent(key, "startLevel");
}
void AdSdk::UmengFinishLevelEvent(const std::string& key) {
  if (umengClass) umengClass->OnEvent(key, "finishLevel");
}
void AdSdk::UmengFaceBookShareEvent(const std::string& key) {
  if (umengClass) umengClass->OnEvent(key, "FaceBookShare");
}
void AdSdk::UmengFaceBookShareSuccessEvent(const std::string& key) {
  if (umengClass) umengClass->OnEvent(key, "FaceBookShareSuccess");
}
void AdSdk::OnEvent(const std::string& eventId) {
  // Unlike the other reports, this one also needs the online configuration service.
  if (umengClass && onlineConf) umengClass->OnPlainEvent(eventId);
}

}  // namespace tessera
