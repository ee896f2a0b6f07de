#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

// The AdMob network: banner views and interstitials, each loaded with a request. Notifications arrive on
// the main thread, later than the call that caused them.
struct AdMobRequest {
  std::vector<std::string> keywords;
};

enum class AdMobPosition { Top, Bottom };

class AdMobBannerView {
 public:
  virtual ~AdMobBannerView() = default;
  virtual void LoadAd(const AdMobRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;

  std::function<void()> onAdLoaded;
  std::function<void(const std::string& message)> onAdFailedToLoad;
};

class AdMobInterstitial {
 public:
  virtual ~AdMobInterstitial() = default;
  virtual void LoadAd(const AdMobRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

  std::function<void()> onAdLoaded;
  std::function<void(const std::string& message)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;
};

class AdMob {
 public:
  virtual ~AdMob() = default;
  // The standard banner size (320 x 50) at `position`.
  virtual std::shared_ptr<AdMobBannerView> CreateBannerView(const std::string& unitId, AdMobPosition position) = 0;
  virtual std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string& unitId) = 0;
};

}  // namespace sdk
