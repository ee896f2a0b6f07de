#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "game/ads/AdBase.h"
#include "game/ads/AdConfig.h"
#include "game/progress/Singleton.h"

namespace sdk {
class Activity;
class Analytics;
class OnlineConfig;
}  // namespace sdk

namespace tessera {

// The ad mediator: waits for the online parameters, creates one adapter per configured network and, for
// every show request, picks one of the adapters that have that kind ready, weighted by the parameters.
// It paces interstitials by levels played, caps rewarded videos per run and keeps the current one for the
// reward check. Where the phone's services are absent (no device file off Android) it stays inert.
class AdSdk : public Singleton<AdSdk> {
  ENGINE_COMPONENT(AdSdk)

 public:
  // The link shared when the online parameters name none; a setting of the build.
  static constexpr const char* kDefaultShareUrl = "https://www.facebook.com/tessera.puzzle.game";
  static constexpr const char* kLastDTKey = "lastDT";

  // Makes the adapter of one provider key. The constructor registers every network's and "own", the
  // cross-promotion wrapper; a test may register its own.
  struct Provider {
    std::function<std::unique_ptr<AdBase>(engine::World&)> make;
    bool video = false;  // joins adVideoList instead of adList
  };

  AdSdk();
  AdSdk(const AdSdk& other);

  sdk::Activity* activity = nullptr;
  sdk::OnlineConfig* onlineConf = nullptr;
  sdk::Analytics* umengClass = nullptr;
  std::vector<AdBase*> adList;
  std::vector<AdBase*> adVideoList;
  AdBase* currentBanner = nullptr;
  AdBase* currentVideo = nullptr;
  int PopVideoTimes = 0;
  engine::SceneObject* canvasGo = nullptr;
  std::unique_ptr<AdConfig> adConfg;
  bool showSelfAd = false;
  bool isInited = false;
  // Local times in seconds; absent is the earliest representable time.
  std::optional<std::int64_t> pauseDT;
  std::optional<std::int64_t> lastDT;
  std::map<std::string, Provider> providerFactories;
  // Shows the cross-promotion quit dialog when a quit picture is ready; false when it showed nothing, and
  // the plain quit window answers. The constructor sets it; a test may replace it.
  std::function<bool(engine::SceneObject* canvas)> showSelfAdQuit;

  void Init(engine::SceneObject* go);
  bool HasConfiguration() const { return adConfg != nullptr; }
  std::string GetOnlineParam(const std::string& key);
  void InitAds();
  void OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent);

  void ShowBanner();
  void HideBanner();
  // The paced interstitial after a won level.
  void ShowSmartInterstitial();
  void ShowInterstitial();
  void ShowRewardedVideo();
  bool canWatchVideo() const;
  bool IsVideoReady() const;
  AdBase* GetCurrentVideo() const { return currentVideo; }
  void DeleteCurrentVideo();
  void ShowSwitchMenuVideo();
  void OnPause();
  void OnResume();
  // The quit dialog with a cross-promotion picture when one is ready, else the plain quit window.
  void ShowQuit();
  // The store page, the same way as the rating prompt opens it.
  void ShowRate();
  // Moves the app to the background; the desktop has none, so there the program ends.
  void SentToBack();
  std::string GetFbShareUrl();

  // One weighted pick among the ready adapters of `list`; null when none is ready with a weight above 0.
  AdBase* Choose(const std::vector<AdBase*>& list, bool (AdBase::*ready)(), int AdBase::*weight);
  // The same with the draw given: `draw(total)` returns a number from 0 to total - 1.
  static AdBase* Choose(const std::vector<AdBase*>& list, bool (AdBase::*ready)(), int AdBase::*weight,
                        const std::function<int(int total)>& draw);

  // Analytics reports; the level identifier is the chapter name followed by the level number.
  void UmengStartLevel(const std::string& umengid);
  void UmengFinishLevel(const std::string& umengid);
  void UmengFailLevel(const std::string& umengid);
  void UmengStartLevelEvent(const std::string& key);
  void UmengFinishLevelEvent(const std::string& key);
  void UmengFaceBookShareEvent(const std::string& key);
  void UmengFaceBookShareSuccessEvent(const std::string& key);
  // A plain event of the online-configuration side; nothing in the game sends one.
  void OnEvent(const std::string& eventId);

 private:
  engine::Routine DelayInitAdConf();
  engine::Routine DelayShowInterstitial(AdBase* ad);
  engine::Routine DelayShowVideo(AdBase* ad);
  std::int64_t LocalNow();

  std::vector<std::unique_ptr<AdBase>> adapters_;
};

// The stored form of "lastDT", local time as "YYYY-MM-DD HH:MM:SS"; nullopt for any other text.
std::string FormatLocalTime(std::int64_t localSeconds);
std::optional<std::int64_t> ParseLocalTime(const std::string& text);

}  // namespace tessera
