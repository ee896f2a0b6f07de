/*
 * Gives the world one implementation of each service interface, picked once for the whole set:
 * simulated services when a device config loads, null services otherwise. In the simulated case a
 * single SimulatedDevice is built first and passed by reference to each service, so they all share
 * its config, journal, overlay and timers. Its Tick is hooked into the world's update phase, and
 * the services' delayed answers depend on that hook.
 */
#include "sdk/device/DeviceServices.h"

#include <spdlog/spdlog.h>

#include "engine/platform/LinkOpener.h"
#include "engine/scene/World.h"
#include "engine/ui/ScreenInsets.h"
#include "sdk/ads/NullAdMob.h"
#include "sdk/ads/NullAudienceNetwork.h"
#include "sdk/analytics/NullAnalytics.h"
#include "sdk/bridge/NullActivity.h"
#include "sdk/device/SimulatedActivity.h"
#include "sdk/device/SimulatedAdMob.h"
#include "sdk/device/SimulatedAnalytics.h"
#include "sdk/device/SimulatedAudienceNetwork.h"
#include "sdk/device/SimulatedDevice.h"
#include "sdk/device/SimulatedOnlineConfig.h"
#include "sdk/device/SimulatedShareService.h"
#include "sdk/device/SimulatedVideoNetwork.h"
#include "sdk/device/SimulatedVungle.h"
#include "sdk/online/NullOnlineConfig.h"
#include "sdk/share/NullShareService.h"
#include "sdk/video/NullVideoNetwork.h"
#include "sdk/video/NullVungle.h"

namespace sdk {

void InstallDeviceServices(engine::World& world, const std::optional<std::filesystem::path>& deviceFile,
                           const std::filesystem::path& journalDir) {
  std::optional<DeviceConfig> config;
  if (deviceFile) config = DeviceConfig::Load(*deviceFile);
  // Reached both when no device file was given and when Load came back empty, so a bad file leaves
  // a complete set of null services rather than a partial one.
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
  // Worked out while config still holds its values, since it is moved into the device below. With
  // no journal entry and a journalDir of "out", the path is out/device-journal.jsonl.
  const std::filesystem::path journal = config->journal.empty() ? journalDir / "device-journal.jsonl" : config->journal;
  spdlog::info("Simulated device from {}; journal {}", deviceFile->string(), journal.string());
  if (auto* insets = world.Service<engine::ScreenInsets>()) insets->SetCutouts(config->cutouts);
  // The world takes ownership; the raw pointer is for the tick below and the services, which keep
  // references to the device.
  SimulatedDevice* device = world.Provide(std::make_unique<SimulatedDevice>(world, std::move(*config), journal));
  // Without this system no callback queued with After would run, so loads and shares would stay
  // unanswered.
  world.AddSystem(engine::FramePhase::Update, [device](engine::World&) { device->Tick(); });
  world.Provide<OnlineConfig>(std::make_unique<SimulatedOnlineConfig>(*device));
  world.Provide<Analytics>(std::make_unique<SimulatedAnalytics>(*device));
  Activity* activity = world.Provide<Activity>(std::make_unique<SimulatedActivity>(*device));
  // Links the game opens leave through the phone, which writes them to its journal, not the desktop's
  // browser.
  auto throughPhone = [activity](const std::string& url) { return activity->OpenLink(url); };
  if (auto* links = world.Service<engine::LinkOpener>()) {
    links->SetLauncher(throughPhone);
  } else {
    world.Provide(std::make_unique<engine::LinkOpener>(throughPhone));
  }
  world.Provide<ShareService>(std::make_unique<SimulatedShareService>(*device));
  world.Provide<AdMob>(std::make_unique<SimulatedAdMob>(*device));
  world.Provide<AudienceNetwork>(std::make_unique<SimulatedAudienceNetwork>(*device));
  world.Provide<Vungle>(std::make_unique<SimulatedVungle>(*device));
  world.Provide<VideoNetwork>(std::make_unique<SimulatedVideoNetwork>(*device));
}

}  // namespace sdk
