/*
 * Plays the "fb" network's banners and interstitials on the shared device. LoadAd journals a
 * request, AnswerLoad settles the outcome at once but delivers it on a later frame, and the
 * callback stores it in the ad before calling the game's handler. Show tests that stored flag and
 * journals whether the ad really appeared. A banner can also be disposed while the game still
 * holds it, after which neither a pending load nor a Show has a visible effect.
 */
#include "sdk/device/SimulatedAudienceNetwork.h"

#include "engine/scene/SceneObject.h"
#include "sdk/device/DeviceOverlay.h"
#include "sdk/device/SimulatedDevice.h"

namespace sdk {

namespace {

constexpr const char* kService = "fb";

// A null parent gives an empty name, so registering without one is still journaled.
std::string ParentName(const engine::SceneObject* parent) { return parent ? parent->Name() : std::string(); }

class Banner final : public AudienceBannerView, public std::enable_shared_from_this<Banner> {
 public:
  Banner(SimulatedDevice& device, std::string placement) : device_(device), placement_(std::move(placement)) {}
  // Takes the strip down for a banner dropped without Dispose; after a Dispose this merely asks a
  // second time.
  ~Banner() override {
    if (DeviceOverlay* overlay = device_.ExistingOverlay()) overlay->HideBanner(this);
  }

  // Only the parent's name is read, during this call. The pointer is not kept, so the parent may
  // be destroyed before the banner.
  void Register(engine::SceneObject* parent) override {
    device_.Journal().Write(kService, "register",
                            {{"kind", "banner"}, {"placement", placement_}, {"parent", ParentName(parent)}});
  }
  void LoadAd() override {
    device_.Journal().Write(kService, "request", {{"kind", "banner"}, {"placement", placement_}});
    // The last argument is asked when the answer falls due: for a banner disposed in the meantime,
    // both the "loaded" or "failed" line and the handler are skipped.
    device_.AnswerLoad<Banner>(
        kService, "banner", shared_from_this(), {{"kind", "banner"}, {"placement", placement_}},
        [](Banner& self, const SimulatedDevice::LoadOutcome& outcome) {
          self.loaded_ = outcome.filled;
          if (outcome.filled && self.onAdViewLoaded) self.onAdViewLoaded();
          if (!outcome.filled && self.onAdViewDidFail) self.onAdViewDidFail(outcome.error);
        },
        [](const Banner& self) { return !self.disposed_; });
  }
  void Show(double y) override {
    const bool shown = loaded_ && !disposed_;
    device_.Journal().Write(kService, "showBanner", {{"placement", placement_}, {"y", y}, {"shown", shown}});
    if (shown) device_.Overlay().ShowBanner(this, "Audience Network banner " + placement_, static_cast<float>(y));
  }
  void Dispose() override {
    device_.Journal().Write(kService, "dispose", {{"kind", "banner"}, {"placement", placement_}});
    // Nothing clears this again. A LoadAd after it is still journaled as a request and counts
    // toward the network's load errors, but its answer is dropped.
    disposed_ = true;
    if (DeviceOverlay* overlay = device_.ExistingOverlay()) overlay->HideBanner(this);
  }

 private:
  SimulatedDevice& device_;
  std::string placement_;
  bool loaded_ = false;
  bool disposed_ = false;
};

class Interstitial final : public AudienceInterstitial, public std::enable_shared_from_this<Interstitial> {
 public:
  Interstitial(SimulatedDevice& device, std::string placement) : device_(device), placement_(std::move(placement)) {}

  void Register(engine::SceneObject* parent) override {
    device_.Journal().Write(kService, "register",
                            {{"kind", "interstitial"}, {"placement", placement_}, {"parent", ParentName(parent)}});
  }
  void LoadAd() override {
    device_.Journal().Write(kService, "request", {{"kind", "interstitial"}, {"placement", placement_}});
    device_.AnswerLoad<Interstitial>(kService, "interstitial", shared_from_this(),
                                     {{"kind", "interstitial"}, {"placement", placement_}},
                                     [](Interstitial& self, const SimulatedDevice::LoadOutcome& outcome) {
                                       // Set before the handlers run, so a handler that calls Show
                                       // straight away finds the ad valid.
                                       self.valid_ = outcome.filled;
                                       if (outcome.filled && self.onInterstitialAdDidLoad)
                                         self.onInterstitialAdDidLoad();
                                       if (!outcome.filled && self.onInterstitialAdDidFail)
                                         self.onInterstitialAdDidFail(outcome.error);
                                     });
  }
  bool IsValid() const override { return valid_; }
  bool Show() override {
    // The order matters: Overlay() creates the overlay on first use, so an ad without a fill does
    // not bring one into being. When the overlay is busy the result is false but valid_ stays set,
    // and the game can try again.
    const bool shown = valid_ && !device_.Overlay().Busy();
    device_.Journal().Write(kService, "showInterstitial", {{"placement", placement_}, {"shown", shown}});
    if (!shown) return false;
    // One fill pays for one showing; the next needs a new LoadAd.
    valid_ = false;
    std::weak_ptr<Interstitial> weak = weak_from_this();
    device_.Overlay().ShowInterstitial(
        "Audience Network interstitial\n" + placement_,
        [this, weak] {
          if (!weak.lock()) return;
          device_.Journal().Write(kService, "click", {{"kind", "interstitial"}, {"placement", placement_}});
          // The click handler waits for a later frame, when the overlay's own callback has
          // returned. The ad may be gone by then, so the weak pointer is locked a second time.
          device_.After(0, [weak] {
            if (auto self = weak.lock(); self && self->onInterstitialAdDidClick) self->onInterstitialAdDidClick();
          });
        },
        [this, weak] {
          // Closing goes to the journal alone; no handler of the ad is called here.
          if (weak.lock())
            device_.Journal().Write(kService, "close", {{"kind", "interstitial"}, {"placement", placement_}});
        });
    return true;
  }

 private:
  SimulatedDevice& device_;
  std::string placement_;
  bool valid_ = false;
};

}  // namespace

// make_shared is required, not just convenient: LoadAd calls shared_from_this, which throws for an
// object no shared_ptr owns.
std::shared_ptr<AudienceBannerView> SimulatedAudienceNetwork::CreateBannerView(const std::string& placementId, int) {
  return std::make_shared<Banner>(device_, placementId);
}

std::shared_ptr<AudienceInterstitial> SimulatedAudienceNetwork::CreateInterstitial(const std::string& placementId) {
  return std::make_shared<Interstitial>(device_, placementId);
}

void SimulatedAudienceNetwork::AddTestDevice(const std::string& deviceId) {
  device_.Journal().Write(kService, "addTestDevice", {{"device", deviceId}});
}

}  // namespace sdk
