#pragma once

#include <string>

#include "game/ads/AdBase.h"

namespace engine {
class World;
}

namespace tessera {

class SelfAd;
class SelfAdInterstitial;

// The mediator's "own" provider: the makers' cross-promotion as an interstitial network.
class SelfAdWrapper : public AdBase {
 public:
  explicit SelfAdWrapper(engine::World& world) : world_(world) {}

  SelfAd* selfAd = nullptr;
  engine::SceneObject* canvasGo = nullptr;
  SelfAdInterstitial* uiInterstitial = nullptr;

  std::string ToString() const override { return "own"; }
  // Finds the interstitial under the canvas and starts the catalogue's one fetch of this run.
  void Init(engine::SceneObject* go, AdConfig* conf, EventCallback callback) override;
  void ShowBanner() override;
  void HideBanner() override;
  void ShowInterstitial() override;
  bool IsBannerLoaded() override { return false; }
  bool IsInterstitalLoaded() override;

  // The mediator's quit flow: the quit dialog under `canvas` with a "quit" picture of the catalogue.
  // False when there is no picture or no dialog, and the plain quit window is the answer.
  static bool ShowSelfAdQuit(engine::World& world, engine::SceneObject* canvas);

 private:
  engine::World& world_;
};

}  // namespace tessera
