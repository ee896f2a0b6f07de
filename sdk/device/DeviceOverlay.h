#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
class Text;
class World;
}  // namespace engine

namespace sdk {

// What the simulated phone draws over the game: a banner strip, a full-screen interstitial with a close
// button, a video with its countdown and the share sheet. It sits on a top-level object drawn after the game's canvas,
// in canvas units, so the headless driver taps it like any screen.
class DeviceOverlay : public engine::Component {
  ENGINE_COMPONENT(DeviceOverlay)

 public:
  static constexpr const char* kObjectName = "Device";

  // The overlay of this world, created on first use as the last top-level object.
  static DeviceOverlay& Get(engine::World& world);
  static DeviceOverlay* Find(engine::World& world);

  // One banner at a time; a later owner's banner replaces an earlier one. `fromTop` is the strip's top
  // edge below the top of the screen, or negative for the bottom edge of the screen.
  void ShowBanner(const void* owner, const std::string& label, float fromTop);
  void HideBanner(const void* owner);
  bool BannerShown() const;

  // A full-screen ad is on screen (interstitial or video).
  bool Busy() const;
  void ShowInterstitial(const std::string& label, std::function<void()> onClick, std::function<void()> onClose);
  // A video of `seconds`: closing it before the end skips it. `stopsAt` (when positive) ends it on its own
  // after that many seconds, not completed.
  void ShowVideo(const std::string& label, double seconds, bool rewarded, double stopsAt,
                 std::function<void(double watched, bool completed)> onEnd);

  // The share sheet, posting `url`, until HideShareSheet; it holds the screen meanwhile.
  void ShowShareSheet(const std::string& url);
  void HideShareSheet();
  bool ShareSheetShown() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  // The back key while a full-screen ad is up is the ad's, as on a phone: it closes an interstitial and
  // a video that has played to its end; a video still playing and the share sheet ignore it.
  void AnswerBack();
  void CloseInterstitial();
  void EndVideo(bool completed);
  void RefreshVideo();

  engine::SceneObject* banner_ = nullptr;
  engine::Text* bannerText_ = nullptr;
  const void* bannerOwner_ = nullptr;
  engine::SceneObject* interstitial_ = nullptr;
  engine::Text* interstitialText_ = nullptr;
  std::function<void()> onInterstitialClick_;
  std::function<void()> onInterstitialClose_;
  engine::SceneObject* video_ = nullptr;
  engine::Text* videoTitle_ = nullptr;
  engine::Text* countdown_ = nullptr;
  engine::Text* videoClose_ = nullptr;
  engine::SceneObject* progress_ = nullptr;
  std::function<void(double, bool)> onVideoEnd_;
  double videoLength_ = 0;
  double videoWatched_ = 0;
  double videoStopsAt_ = 0;
  bool videoRewarded_ = false;
  engine::SceneObject* shareSheet_ = nullptr;
  engine::Text* shareLink_ = nullptr;
  bool backPending_ = false;
};

}  // namespace sdk
