#include "sdk/device/SimulatedDevice.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/scene/World.h"
#include "sdk/ads/NullAdMob.h"
#include "sdk/ads/NullAudienceNetwork.h"
#include "sdk/analytics/NullAnalytics.h"
#include "sdk/bridge/NullActivity.h"
#include "sdk/device/DeviceOverlay.h"
#include "sdk/device/SimulatedActivity.h"
#include "sdk/device/SimulatedAdMob.h"
#include "sdk/device/SimulatedAnalytics.h"
#include "sdk/device/SimulatedAudienceNetwork.h"
#include "sdk/device/SimulatedOnlineConfig.h"
#include "sdk/device/SimulatedShareService.h"
#include "sdk/device/SimulatedVideoNetwork.h"
#include "sdk/device/SimulatedVungle.h"
#include "sdk/online/NullOnlineConfig.h"
#include "sdk/share/NullShareService.h"
#include "sdk/video/NullVideoNetwork.h"
#include "sdk/video/NullVungle.h"

namespace sdk {

SimulatedDevice::SimulatedDevice(engine::World& world, DeviceConfig config, std::filesystem::path journalFile)
    : world_(world), config_(std::move(config)), journal_(std::move(journalFile), [this] { return Now(); }) {}

DeviceOverlay& SimulatedDevice::Overlay() { return DeviceOverlay::Get(world_); }

DeviceOverlay* SimulatedDevice::ExistingOverlay() {
  if (world_.IsTearingDown()) return nullptr;
  return DeviceOverlay::Find(world_);
}

double SimulatedDevice::Now() const { return world_.Clock().Time(); }

void SimulatedDevice::After(double seconds, std::function<void()> fn) {
  timers_.push_back({Now() + std::max(0.0, seconds), nextOrder_++, std::move(fn)});
}

void SimulatedDevice::Tick() {
  const double now = Now();
  std::vector<Timer> due;
  auto split = std::stable_partition(timers_.begin(), timers_.end(), [now](const Timer& t) { return t.due > now; });
  std::move(split, timers_.end(), std::back_inserter(due));
  timers_.erase(split, timers_.end());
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
  if (n <= b.loadErrors) {
    outcome.error = "Network Error";
  } else if (!b.fills) {
    outcome.error = "No fill";
  } else {
    outcome.filled = true;
  }
  return outcome;
}

void InstallDeviceServices(engine::World& world, const std::optional<std::filesystem::path>& deviceFile,
                           const std::filesystem::path& journalDir) {
  std::optional<DeviceConfig> config;
  if (deviceFile) config = DeviceConfig::Load(*deviceFile);
  if (!config) {
    world.Provide<OnlineConfig>(std::make_unique<NullOnlineConfig>());
    world.Provide<Analytics>(std::make_unique<NullAnalytics>());
    world.Provide<Activity>(std::make_unique<NullActivity>());
    world.Provide<ShareService>(std::make_unique<NullShareService>());
    world.Provide<AdMob>(std::make_unique<NullAdMob>());
    world.Provide<AudienceNetwork>(std::make_unique<NullAudienceNetwork>());
    world.Provide<Vungle>(std::make_unique<NullVungle>());
    world.Provide<VideoNetwork>(std::make_unique<NullVideoNetwork>());
    return;
  }
  const std::filesystem::path journal = config->journal.empty() ? journalDir / "device-journal.jsonl" : config->journal;
  spdlog::info("Simulated device from {}; journal {}", deviceFile->string(), journal.string());
  SimulatedDevice* device = world.Provide(std::make_unique<SimulatedDevice>(world, std::move(*config), journal));
  world.AddSystem(engine::FramePhase::Update, [device](engine::World&) { device->Tick(); });
  world.Provide<OnlineConfig>(std::make_unique<SimulatedOnlineConfig>(*device));
  world.Provide<Analytics>(std::make_unique<SimulatedAnalytics>(*device));
  world.Provide<Activity>(std::make_unique<SimulatedActivity>(*device));
  world.Provide<ShareService>(std::make_unique<SimulatedShareService>(*device));
  world.Provide<AdMob>(std::make_unique<SimulatedAdMob>(*device));
  world.Provide<AudienceNetwork>(std::make_unique<SimulatedAudienceNetwork>(*device));
  world.Provide<Vungle>(std::make_unique<SimulatedVungle>(*device));
  world.Provide<VideoNetwork>(std::make_unique<SimulatedVideoNetwork>(*device));
}

}  // namespace sdk
