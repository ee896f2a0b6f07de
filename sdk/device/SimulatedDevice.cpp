/*
 * Runs the timer queue and the load rules the simulated services share. A load is counted and
 * decided by NextLoad when it is requested, then delivered through After, and Tick runs the
 * callback once the world's clock reaches its due time.
 */
#include "sdk/device/SimulatedDevice.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/scene/World.h"
#include "sdk/device/DeviceOverlay.h"

namespace sdk {

// The journal's clock reads world_ through this, so world_ has to be initialized before journal_,
// as the member order ensures.
SimulatedDevice::SimulatedDevice(engine::World& world, DeviceConfig config, std::filesystem::path journalFile)
    : world_(world), config_(std::move(config)), journal_(std::move(journalFile), [this] { return Now(); }) {}

DeviceOverlay& SimulatedDevice::Overlay() { return DeviceOverlay::Get(world_); }

DeviceOverlay* SimulatedDevice::ExistingOverlay() {
  if (world_.IsTearingDown()) return nullptr;
  return DeviceOverlay::Find(world_);
}

double SimulatedDevice::Now() const { return world_.Clock().Time(); }

void SimulatedDevice::After(double seconds, std::function<void()> fn) {
  // A negative delay counts as zero. The order number records the sequence of calls for Tick.
  timers_.push_back({Now() + std::max(0.0, seconds), nextOrder_++, std::move(fn)});
}

void SimulatedDevice::Tick() {
  const double now = Now();
  std::vector<Timer> due;
  // Due timers leave timers_ before any of them runs, since a handler that calls After may
  // reallocate the vector.
  auto split = std::stable_partition(timers_.begin(), timers_.end(), [now](const Timer& t) { return t.due > now; });
  std::move(split, timers_.end(), std::back_inserter(due));
  timers_.erase(split, timers_.end());
  // Equal times run in call order: After(0.5) at 10.0 and After(0) at 10.5 both fall due at 10.5,
  // and the first goes first.
  std::sort(due.begin(), due.end(),
            [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  // Handlers may add timers; those wait for a later frame.
  for (Timer& t : due) t.fn();
}

NetworkBehaviour SimulatedDevice::Behaviour(const std::string& network) const {
  if (const NetworkBehaviour* b = config_.Network(network)) return *b;
  NetworkBehaviour none;
  none.fills = false;
  return none;
}

SimulatedDevice::LoadOutcome SimulatedDevice::NextLoad(const std::string& network, const std::string& kind) {
  const NetworkBehaviour b = Behaviour(network);
  const int n = ++loads_[{network, kind}];
  LoadOutcome outcome;
  outcome.delay = b.loadDelay;
  // With loadErrors 2, loads 1 and 2 of a kind fail with "Network Error" and load 3 goes by
  // b.fills. Each pair of network and kind has its own count.
  if (n <= b.loadErrors) {
    outcome.error = "Network Error";
  } else if (!b.fills) {
    outcome.error = "No fill";
  } else {
    outcome.filled = true;
  }
  return outcome;
}

void SimulatedDevice::LoadVideo(const std::string& network, std::weak_ptr<bool> alive, std::function<void()> onLoaded) {
  journal_.Write(network, "request", {{"kind", "video"}});
  const LoadOutcome outcome = NextLoad(network, "video");
  After(outcome.delay, [this, network, alive = std::move(alive), outcome, onLoaded = std::move(onLoaded)] {
    if (!alive.lock()) return;
    journal_.Write(network, outcome.filled ? "loaded" : "failed", {{"kind", "video"}, {"error", outcome.error}});
    if (!outcome.filled) {
      // A retry is a full new load with its own request line, count and delay. The count keeps
      // rising, so the retries end once it passes loadErrors.
      if (Behaviour(network).fills) LoadVideo(network, alive, onLoaded);
      return;
    }
    onLoaded();
  });
}

}  // namespace sdk
