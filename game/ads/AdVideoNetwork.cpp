/*
 * Plays videos through one video network service and turns its result callback into videoFinish
 * and videoFail. RequestVideo must have initialised the network before a show has any effect.
 * Without a service, a shared null network takes the calls.
 */
#include "game/ads/AdVideoNetwork.h"

#include <spdlog/spdlog.h>

#include "engine/scene/World.h"
#include "sdk/video/NullVideoNetwork.h"

namespace tessera {

AdVideoNetwork::AdVideoNetwork(engine::World& world) : network_(world.Service<sdk::VideoNetwork>()) {
  static sdk::NullVideoNetwork none;
  if (!network_) network_ = &none;
}

void AdVideoNetwork::RequestVideo() {
  if (!network_->IsSupported()) {
    spdlog::warn("AdVideoNetwork: the video network does not support this platform");
    return;
  }
  // Repeated requests are harmless: the network is initialised once.
  if (network_->IsInitialized()) return;
  network_->Initialize(idVideo, true);
}

bool AdVideoNetwork::IsVideoLoaded() {
  const bool ready = network_->IsReady();
  spdlog::debug("AdVideoNetwork IsVideoLoaded: {}", ready);
  return ready;
}

void AdVideoNetwork::ShowVideo() { Show("video"); }

void AdVideoNetwork::ShowRewardedVideo() { Show("rewardedVideo"); }

void AdVideoNetwork::Show(const std::string& placement) {
  // Both flags stay false until a result arrives, even when nothing can be shown.
  videoFinish = false;
  videoFail = false;
  if (!network_->IsInitialized() || !network_->IsReady()) return;
  std::weak_ptr<bool> alive = alive_;
  network_->Show(placement, [this, alive](sdk::ShowResult result) {
    // Tested before any member is touched: the network may call back after this adapter is
    // destroyed, when `this` no longer points to an object.
    if (!alive.lock()) return;
    spdlog::info("AdVideoNetwork result {}", static_cast<int>(result));
    // Any result other than Finished counts as a failure.
    videoFinish = result == sdk::ShowResult::Finished;
    videoFail = !videoFinish;
  });
}

}  // namespace tessera
