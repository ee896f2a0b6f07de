#pragma once

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace tessera {

class AdConfig;

// One advertising network as the mediator sees it: what it has ready, show and hide. Banner and
// interstitial adapters report through the event callback; video adapters set videoFinish or videoFail.
// The cross-promotion adapter ("own") is one more of these.
class AdBase {
 public:
  enum class AdEvent {
    banner_loaded = 0,
    banner_failed = 1,
    interstitial_loaded = 2,
    interstitial_failed = 3,
    interstitial_opened = 4,
    interstitial_closed = 5,
  };
  using EventCallback = std::function<void(AdBase*, AdEvent)>;

  static constexpr int maxRetryTimes = 3;

  EventCallback eventCallback;
  int priorityBanner = 0;
  int priorityInterstitial = 0;
  int priorityVideo = 0;
  engine::SceneObject* goParent = nullptr;
  std::string idBanner;
  std::string idInterstitail;
  std::string idVideo;
  AdConfig* adConf = nullptr;  // the mediator's
  bool bannerLoaded = false;
  bool interstitialLoaded = false;
  bool videoFinish = false;
  bool videoFail = false;
  int bannerFailedTimes = 0;
  int interstitialFailedTimes = 0;

  AdBase() = default;
  AdBase(const AdBase&) = delete;
  AdBase& operator=(const AdBase&) = delete;
  virtual ~AdBase() = default;

  // The provider key.
  virtual std::string ToString() const { return {}; }
  virtual void Init(engine::SceneObject* go, AdConfig* conf, EventCallback callback);
  virtual void RequestBanner() {}
  virtual void RequestInterstitial() {}
  virtual void RequestVideo() {}
  virtual void AddTestDevice(const std::string& /*deviceId*/) {}
  virtual void SplashScreen() {}
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
  virtual void ShowInterstitial() {}
  virtual void ShowVideo() {}
  virtual void ShowRewardedVideo() {}
  virtual bool IsBannerLoaded() { return false; }
  virtual bool IsInterstitalLoaded() { return false; }
  virtual bool IsVideoLoaded() { return false; }

  // The three weights from "banner_opts", "full_opts" and "video_opts".
  void GetPriority(const AdConfig& conf);

 protected:
  void Send(AdEvent event);
  // A failed banner or interstitial load: logged, flag off, re-requested at once up to maxRetryTimes
  // times in a row, counted, reported.
  void BannerLoadFailed(const std::string& logText);
  void InterstitialLoadFailed(const std::string& logText);
};

}  // namespace tessera
