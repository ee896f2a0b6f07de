#pragma once

#include "game/ads/AdBase.h"
#include "sdk/video/Vungle.h"

namespace engine {
class World;
}

namespace tessera {

// Vungle videos: readiness is asked of the network each time; the finished event sets the outcome.
class AdVungle : public AdBase {
 public:
  explicit AdVungle(engine::World& world);
  ~AdVungle() override;

  std::string ToString() const override { return "vg"; }
  void RequestVideo() override;
  void ShowVideo() override;
  void ShowRewardedVideo() override;
  bool IsVideoLoaded() override;

 private:
  void OnAdFinished(const sdk::VungleAdFinished& info);

  sdk::Vungle* network_;
  using Id = sdk::Vungle::Event<>::Id;
  Id started_ = 0, finished_ = 0, playable_ = 0, log_ = 0;
};

}  // namespace tessera
