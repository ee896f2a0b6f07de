#include "game/ads/AdSdk.h"

#include <spdlog/spdlog.h>

#include "game/app/UIControl.h"
#include "game/ui/UIQuitWindow.h"

namespace tessera {

void AdSdk::Init(engine::SceneObject* go) {
  if (isInited) {
    spdlog::info("Already init adsdk!");
    return;
  }
  isInited = true;
  canvasGo = go;
  // Only an Android build has the bridge that the configuration and the networks need.
  spdlog::info("AdSdk: no ad networks on this platform; ads and analytics are off");
}

void AdSdk::OnPause() { pauseTime = GetWorld().Clock().Time(); }

void AdSdk::OnResume() {
  // The long-pause video needs a configuration, which this platform never has.
}

void AdSdk::ShowSmartInterstitial() {
  if (!HasConfiguration()) return;
}

void AdSdk::ShowSwitchMenuVideo() {
  if (!HasConfiguration()) return;
}

void AdSdk::ShowQuit() {
  // Cross-promotion pictures come with the ad networks; without them the answer is the quit window.
  UIControl* c = UIControl::gUIControl(GetWorld());
  if (c && c->uiQuitWindow) c->uiQuitWindow->Show(true, nullptr, nullptr);
}

void AdSdk::UmengStartLevel(const std::string& umengid) { spdlog::debug("analytics startLevel {}", umengid); }
void AdSdk::UmengFinishLevel(const std::string& umengid) { spdlog::debug("analytics finishLevel {}", umengid); }
void AdSdk::UmengFailLevel(const std::string& umengid) { spdlog::debug("analytics failLevel {}", umengid); }
void AdSdk::UmengStartLevelEvent(const std::string& key) { spdlog::debug("analytics event {} startLevel", key); }
void AdSdk::UmengFinishLevelEvent(const std::string& key) { spdlog::debug("analytics event {} finishLevel", key); }
void AdSdk::UmengFaceBookShareEvent(const std::string& key) { spdlog::debug("analytics event {} FaceBookShare", key); }
void AdSdk::UmengFaceBookShareSuccessEvent(const std::string& key) {
  spdlog::debug("analytics event {} FaceBookShareSuccess", key);
}

}  // namespace tessera
