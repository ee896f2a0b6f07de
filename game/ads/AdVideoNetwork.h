#pragma once

#include <memory>

#include "game/ads/AdBase.h"
#include "sdk/video/VideoNetwork.h"

namespace engine {
class World;
}

namespace tessera {

// The video network "u3d": placements "video" and "rewardedVideo", one result callback per show.
class AdVideoNetwork : public AdBase {
 public:
  explicit AdVideoNetwork(engine::World& world);

  std::string ToString() const override { return "u3d"; }
  void RequestVideo() override;
  void ShowVideo() override;
  void ShowRewardedVideo() override;
  bool IsVideoLoaded() override;

 private:
  void Show(const std::string& placement);

  sdk::VideoNetwork* network_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // results after this adapter is gone are dropped
};

}  // namespace tessera
