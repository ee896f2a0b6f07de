/*
 * Simulates the Vungle player: a load that fills makes one advert available, and playing it ends
 * in a finished event and the next load. Both public play methods journal their own arguments and
 * meet in Play, which decides whether anything is shown. Availability is a single flag, and
 * adPlayableEvent fires when it changes.
 */
#include "sdk/device/SimulatedVungle.h"

#include "sdk/device/DeviceOverlay.h"
#include "sdk/device/SimulatedDevice.h"

namespace sdk {

namespace {
constexpr const char* kService = "vg";
}

SimulatedVungle::SimulatedVungle(SimulatedDevice& device) : device_(device) {}

void SimulatedVungle::Init(const std::string& androidAppId, const std::string& iosAppId,
                           const std::string& windowsAppId) {
  device_.Journal().Write(kService, "init", {{"android", androidAppId}, {"ios", iosAppId}, {"windows", windowsAppId}});
  if (initialized_) return;
  initialized_ = true;
  Load();
}

void SimulatedVungle::Load() {
  device_.LoadVideo(kService, alive_, [this] {
    available_ = true;
    adPlayableEvent.Fire(true);
  });
}

void SimulatedVungle::PlayAd(bool incentivized, const std::string& user, int orientation) {
  device_.Journal().Write(kService, "playAd",
                          {{"incentivized", incentivized}, {"user", user}, {"orientation", orientation}});
  Play(incentivized);
}

void SimulatedVungle::PlayAdWithOptions(const std::map<std::string, bool>& options) {
  nlohmann::ordered_json details;
  for (const auto& [key, value] : options) details[key] = value;
  device_.Journal().Write(kService, "playAdWithOptions", {{"options", details}});
  // A missing key counts as not incentivized, the same as an explicit false.
  auto it = options.find("incentivized");
  Play(it != options.end() && it->second);
}

void SimulatedVungle::Play(bool incentivized) {
  // A refused play fires no event and starts no load; if only the overlay is busy, the advert
  // stays available.
  if (!available_ || device_.Overlay().Busy()) {
    device_.Journal().Write(kService, "notPlayed", {{"available", available_}});
    return;
  }
  // Cleared before the event, so a handler that asks IsAdvertAvailable already gets false.
  available_ = false;
  adPlayableEvent.Fire(false);
  const NetworkBehaviour b = device_.Behaviour(kService);
  std::weak_ptr<bool> alive = alive_;
  auto finish = [this, alive, incentivized, total = b.videoSeconds](double watched, bool completed) {
    if (!alive.lock()) return;
    device_.Journal().Write(kService, "finished", {{"watched", watched}, {"total", total}, {"completed", completed}});
    // An incentivized advert that was not watched to the end still reports finished, but writes no
    // reward.
    if (incentivized && completed) device_.Journal().Write(kService, "reward");
    onAdFinishedEvent.Fire({watched, total, false, completed});
    Load();
  };
  // An error fires no onAdStartedEvent, yet still ends in onAdFinishedEvent with 0 seconds
  // watched.
  if (b.video == "error") {
    device_.After(0, [finish] { finish(0, false); });
    return;
  }
  onAdStartedEvent.Fire();
  device_.Overlay().ShowVideo(incentivized ? "Vungle rewarded video" : "Vungle video", b.videoSeconds, incentivized,
                              b.video == "skip" ? b.videoSeconds / 2 : 0, finish);
}

}  // namespace sdk
