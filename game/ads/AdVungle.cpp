/*
 * Starts Vungle videos and records how they ended. RequestVideo initialises the network and
 * subscribes to its events; a show clears both outcome flags, and the finished event later sets
 * exactly one of them. Without a service, a shared null network takes the calls.
 */
#include "game/ads/AdVungle.h"

#include <spdlog/spdlog.h>

#include "engine/scene/World.h"
#include "sdk/video/NullVungle.h"

namespace tessera {

AdVungle::AdVungle(engine::World& world) : network_(world.Service<sdk::Vungle>()) {
  static sdk::NullVungle none;
  if (!network_) network_ = &none;
}

// The network outlives this adapter, and the finished handler captures `this`, so the
// subscriptions must end here.
AdVungle::~AdVungle() {
  network_->onAdStartedEvent.Unsubscribe(started_);
  network_->onAdFinishedEvent.Unsubscribe(finished_);
  network_->adPlayableEvent.Unsubscribe(playable_);
  network_->onLogEvent.Unsubscribe(log_);
}

void AdVungle::RequestVideo() {
  network_->Init(idVideo, "", "");
  // A nonzero id marks the subscriptions as made. Without this test a second request would log
  // each event twice and lose the first ids, which the destructor needs.
  if (finished_) return;  // subscribed already
  started_ = network_->onAdStartedEvent.Subscribe([] { spdlog::info("AdVungle onAdStartedEvent"); });
  finished_ = network_->onAdFinishedEvent.Subscribe([this](const sdk::VungleAdFinished& info) { OnAdFinished(info); });
  playable_ = network_->adPlayableEvent.Subscribe(
      [](bool playable) { spdlog::info("AdVungle adPlayableEvent: {}", playable); });
  log_ = network_->onLogEvent.Subscribe([](const std::string& line) { spdlog::info("Vungle: {}", line); });
}

bool AdVungle::IsVideoLoaded() {
  const bool available = network_->IsAdvertAvailable();
  spdlog::debug("AdVungle IsVideoLoaded: {}", available);
  return available;
}

void AdVungle::ShowVideo() {
  videoFinish = false;
  videoFail = false;
  // When no video is available nothing plays, and both flags stay false.
  if (IsVideoLoaded()) network_->PlayAd(false, "", 6);
}

void AdVungle::ShowRewardedVideo() {
  videoFinish = false;
  videoFail = false;
  if (IsVideoLoaded()) network_->PlayAdWithOptions({{"incentivized", true}});
}

void AdVungle::OnAdFinished(const sdk::VungleAdFinished& info) {
  spdlog::info("AdVungle onAdFinishedEvent watched = {} total = {} clicked = {} completed = {}", info.watchedSeconds,
               info.totalSeconds, info.callToActionClicked, info.isCompletedView);
  // Only a completed view earns the finish; a video closed early sets videoFail.
  videoFinish = info.isCompletedView;
  videoFail = !info.isCompletedView;
}

}  // namespace tessera
