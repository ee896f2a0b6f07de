/*
 * Creates banners and interstitials whose loads are answered by the shared device. LoadAd journals
 * the request and gives AnswerLoad a callback; a later Tick runs it, which sets loaded_ and then
 * calls the game's handler. Show depends on loaded_, so nothing appears until a load has been
 * answered with a fill. Both ad classes must be owned by a shared_ptr, because LoadAd uses
 * shared_from_this; the Create methods see to that with make_shared.
 */
#include "sdk/device/SimulatedAdMob.h"

#include "sdk/device/DeviceOverlay.h"
#include "sdk/device/SimulatedDevice.h"

namespace sdk {

namespace {

constexpr const char* kService = "admob";

// Each inner pair starts with a string, so the JSON library builds an object from this list, not
// an array of arrays.
nlohmann::ordered_json RequestDetails(const char* kind, const std::string& unit, const AdMobRequest& request) {
  return {{"kind", kind}, {"unit", unit}, {"keywords", request.keywords}};
}

class Banner final : public AdMobBannerView, public std::enable_shared_from_this<Banner> {
 public:
  Banner(SimulatedDevice& device, std::string unit, AdMobPosition position)
      : device_(device), unit_(std::move(unit)), position_(position) {}
  // The overlay knows a banner by its address, so the strip has to go before that address can be
  // reused. ExistingOverlay keeps the destructor from creating an overlay, or from reaching for
  // one while the world is torn down.
  ~Banner() override {
    if (DeviceOverlay* overlay = device_.ExistingOverlay()) overlay->HideBanner(this);
  }

  void LoadAd(const AdMobRequest& request) override {
    device_.Journal().Write(kService, "request", RequestDetails("banner", unit_, request));
    // AnswerLoad keeps only a weak pointer, so a pending load does not hold the banner alive.
    device_.AnswerLoad<Banner>(kService, "banner", shared_from_this(), {{"kind", "banner"}, {"unit", unit_}},
                               [](Banner& self, const SimulatedDevice::LoadOutcome& outcome) {
                                 self.loaded_ = outcome.filled;
                                 if (outcome.filled && self.onAdLoaded) self.onAdLoaded();
                                 if (!outcome.filled && self.onAdFailedToLoad) self.onAdFailedToLoad(outcome.error);
                               });
  }
  void Show() override {
    device_.Journal().Write(kService, "showBanner", {{"unit", unit_}});
    // A top banner passes y 0, any other position -1. A Show before the fill is journaled but not
    // remembered: the game has to call it again once loaded.
    if (loaded_) device_.Overlay().ShowBanner(this, "AdMob banner " + unit_, position_ == AdMobPosition::Top ? 0 : -1);
  }
  void Hide() override {
    device_.Journal().Write(kService, "hideBanner", {{"unit", unit_}});
    if (DeviceOverlay* overlay = device_.ExistingOverlay()) overlay->HideBanner(this);
  }

 private:
  SimulatedDevice& device_;
  std::string unit_;
  AdMobPosition position_;
  bool loaded_ = false;
};

class Interstitial final : public AdMobInterstitial, public std::enable_shared_from_this<Interstitial> {
 public:
  Interstitial(SimulatedDevice& device, std::string unit) : device_(device), unit_(std::move(unit)) {}

  void LoadAd(const AdMobRequest& request) override {
    device_.Journal().Write(kService, "request", RequestDetails("interstitial", unit_, request));
    device_.AnswerLoad<Interstitial>(kService, "interstitial", shared_from_this(),
                                     {{"kind", "interstitial"}, {"unit", unit_}},
                                     [](Interstitial& self, const SimulatedDevice::LoadOutcome& outcome) {
                                       self.loaded_ = outcome.filled;
                                       if (outcome.filled && self.onAdLoaded) self.onAdLoaded();
                                       if (!outcome.filled && self.onAdFailedToLoad) {
                                         self.onAdFailedToLoad(outcome.error);
                                       }
                                     });
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    // A busy overlay refuses the ad but leaves loaded_ set, so the same fill can be shown later.
    if (!loaded_ || device_.Overlay().Busy()) {
      device_.Journal().Write(kService, "showInterstitial", {{"unit", unit_}, {"shown", false}});
      return;
    }
    // An interstitial shows once; a new load is needed for the next.
    loaded_ = false;
    device_.Journal().Write(kService, "showInterstitial", {{"unit", unit_}, {"shown", true}});
    // The overlay's callbacks may outlive the ad, and a shared pointer in them would prolong its
    // life. They therefore check the weak pointer before using any member.
    std::weak_ptr<Interstitial> weak = weak_from_this();
    device_.Overlay().ShowInterstitial(
        "AdMob interstitial\n" + unit_,
        [this, weak] {
          if (weak.lock()) device_.Journal().Write(kService, "click", {{"kind", "interstitial"}, {"unit", unit_}});
        },
        [this, weak] {
          // Held for the whole callback, so the ad survives even if onAdClosed drops the game's
          // last reference to it.
          auto self = weak.lock();
          if (!self) return;
          device_.Journal().Write(kService, "close", {{"kind", "interstitial"}, {"unit", unit_}});
          if (onAdClosed) onAdClosed();
        });
    // Deferred to a later frame, so Show has returned before the game's opening handler runs.
    device_.After(0, [weak] {
      if (auto self = weak.lock(); self && self->onAdOpening) self->onAdOpening();
    });
  }

 private:
  SimulatedDevice& device_;
  std::string unit_;
  bool loaded_ = false;
};

}  // namespace

std::shared_ptr<AdMobBannerView> SimulatedAdMob::CreateBannerView(const std::string& unitId, AdMobPosition position) {
  return std::make_shared<Banner>(device_, unitId, position);
}

std::shared_ptr<AdMobInterstitial> SimulatedAdMob::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<Interstitial>(device_, unitId);
}

}  // namespace sdk
