/*
 * Plays videos through the device overlay and journals calls and results under one service key.
 * Initialize starts the first load, a fill sets ready_, and Show uses that fill up, reports a
 * result and loads the next. A show that cannot play reports Failed and keeps whatever fill there
 * is.
 */
#include "sdk/device/SimulatedVideoNetwork.h"

#include "sdk/device/DeviceOverlay.h"
#include "sdk/device/SimulatedDevice.h"

namespace sdk {

namespace {

constexpr const char* kService = "u3d";

const char* ResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Finished:
      return "finished";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Failed:
      break;
  }
  return "failed";
}

}  // namespace

void SimulatedVideoNetwork::Initialize(const std::string& gameId, bool testMode) {
  device_.Journal().Write(kService, "initialize", {{"gameId", gameId}, {"testMode", testMode}});
  // Repeated calls are journalled but start no second load.
  if (initialized_) return;
  initialized_ = true;
  Load();
}

void SimulatedVideoNetwork::Load() {
  device_.LoadVideo(kService, alive_, [this] { ready_ = true; });
}

void SimulatedVideoNetwork::Show(const std::string& placement, std::function<void(ShowResult)> resultCallback) {
  std::weak_ptr<bool> alive = alive_;
  auto report = [this, alive, placement, resultCallback](ShowResult r) {
    // The report may run after this object is gone, so nothing of it is touched before this check.
    if (!alive.lock()) return;
    device_.Journal().Write(kService, "result", {{"placement", placement}, {"result", ResultName(r)}});
    if (placement == "rewardedVideo" && r == ShowResult::Finished) device_.Journal().Write(kService, "reward");
    if (resultCallback) resultCallback(r);
  };
  const bool playable = initialized_ && ready_ && !device_.Overlay().Busy();
  device_.Journal().Write(kService, "show", {{"placement", placement}, {"shown", playable}});
  const NetworkBehaviour b = device_.Behaviour(kService);
  if (!playable || b.video == "error") {
    device_.After(0, [report] { report(ShowResult::Failed); });
    // Only a playable show that ends in error costs the fill; with the overlay busy, ready_ stays
    // true.
    if (playable) {
      ready_ = false;
      Load();
    }
    return;
  }
  ready_ = false;
  // For "skip" the last argument is half the length, 15 for a 30-second video; otherwise it is 0.
  device_.Overlay().ShowVideo(placement == "rewardedVideo" ? "Video network rewarded video" : "Video network video",
                              b.videoSeconds, placement == "rewardedVideo", b.video == "skip" ? b.videoSeconds / 2 : 0,
                              [this, alive, report](double, bool completed) {
                                report(completed ? ShowResult::Finished : ShowResult::Skipped);
                                // Checked again because resultCallback may have destroyed this
                                // object during report.
                                if (alive.lock()) Load();
                              });
}

}  // namespace sdk
