#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class SceneObject;
}

namespace sdk {

// The Audience Network: banner views (no hide: a view is disposed) and interstitials, each registered
// with a scene object. Notifications arrive on the main thread, later than the call that caused them.
class AudienceBannerView {
 public:
  virtual ~AudienceBannerView() = default;
  virtual void Register(engine::SceneObject* parent) = 0;
  virtual void LoadAd() = 0;
  // Shows the banner with its top `y` canvas units below the top of the screen.
  virtual void Show(double y) = 0;
  // Takes the banner off screen for good; the view cannot show again.
  virtual void Dispose() = 0;

  std::function<void()> onAdViewLoaded;
  std::function<void(const std::string& error)> onAdViewDidFail;
};

class AudienceInterstitial {
 public:
  virtual ~AudienceInterstitial() = default;
  virtual void Register(engine::SceneObject* parent) = 0;
  virtual void LoadAd() = 0;
  virtual bool IsValid() const = 0;
  virtual bool Show() = 0;

  std::function<void()> onInterstitialAdDidLoad;
  std::function<void(const std::string& error)> onInterstitialAdDidFail;
  std::function<void()> onInterstitialAdDidClick;
};

class AudienceNetwork {
 public:
  virtual ~AudienceNetwork() = default;
  virtual std::shared_ptr<AudienceBannerView> CreateBannerView(const std::string& placementId, int height) = 0;
  virtual std::shared_ptr<AudienceInterstitial> CreateInterstitial(const std::string& placementId) = 0;
  virtual void AddTestDevice(const std::string& deviceId) = 0;
};

}  // namespace sdk
