#pragma once

#include <string>

#include "engine/scene/SceneObject.h"
#include "game/progress/Singleton.h"

namespace tessera {

// The ad mediator. Off Android there is no Java bridge, so no analytics classes, no online
// parameters and no ad networks exist: after Init the mediator stays inert, every show request does
// nothing and every report is dropped. The networks and the bridge plug in behind these operations.
class AdSdk : public Singleton<AdSdk> {
  ENGINE_COMPONENT(AdSdk)

 public:
  bool isInited = false;
  engine::SceneObject* canvasGo = nullptr;

  // Starts the mediator with the object that will parent the ad views.
  void Init(engine::SceneObject* go);
  bool HasConfiguration() const { return false; }

  void OnPause();
  void OnResume();

  void ShowBanner() {}
  void HideBanner() {}
  // The paced interstitial after a won level; needs the online configuration.
  void ShowSmartInterstitial();
  void ShowRewardedVideo() {}
  bool canWatchVideo() const { return HasConfiguration(); }
  bool IsVideoReady() const { return false; }
  void ShowSwitchMenuVideo();
  // The quit dialog with a cross-promotion picture when one is ready, else the plain quit window.
  void ShowQuit();

  // Analytics reports; the level identifier is the chapter name followed by the level number.
  void UmengStartLevel(const std::string& umengid);
  void UmengFinishLevel(const std::string& umengid);
  void UmengFailLevel(const std::string& umengid);
  void UmengStartLevelEvent(const std::string& key);
  void UmengFinishLevelEvent(const std::string& key);
  void UmengFaceBookShareEvent(const std::string& key);
  void UmengFaceBookShareSuccessEvent(const std::string& key);

  double pauseTime = -1;  // clock seconds of the last pause; none yet
};

}  // namespace tessera
