/*
 * Assembles a playable world in a fixed order: services first, then component types and script
 * verbs, then the scene, and last an optional level to open. The world owns what is provided to
 * it, and later steps look services up there. StartGame stops with false at a scene or level it
 * cannot open, while OpenLevelAtStart checks the level at once but leaves the opening to a
 * per-frame system.
 */
#include "game/app/GameHost.h"

#include <spdlog/spdlog.h>

#include "engine/assets/AssetStore.h"
#include "engine/catalog/EngineCatalog.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AppDataDirectory.h"
#include "engine/platform/SystemLocalClock.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ads/SelfAdDefine.h"
#include "game/app/GameCatalog.h"
#include "game/app/PlayMoves.h"
#include "game/app/UIControl.h"
#include "game/level/DataLevelCsv.h"
#include "game/ui/UIGame.h"
#include "sdk/device/DeviceServices.h"
#include "sdk/device/SimulatedDevice.h"

namespace tessera {

bool StartGame(engine::World& world, GameOptions options) {
  // Seeding comes first so that no later step draws from an unseeded generator.
  if (options.seed) world.GetRandom().Seed(*options.seed);
  world.Provide(engine::KeyValueStore::Open(options.dataDir / "save.db"));
  world.Provide(std::make_unique<engine::AppDataDirectory>(engine::AppDataDirectory{options.dataDir}));
  engine::HttpClient::Install(world);
  auto* assets = world.Provide(std::make_unique<engine::AssetStore>(options.assets));
  if (options.clock) {
    world.Provide<engine::LocalClock>(std::move(options.clock));
  } else {
    world.Provide<engine::LocalClock>(std::make_unique<engine::SystemLocalClock>());
  }
  engine::InstallRuntime(world, options.runtime);
  sdk::InstallDeviceServices(world, options.deviceFile, options.dataDir);
  // The replacement has to happen before SelfAdWrapper::Init reads conf_url. An empty or unusable
  // address leaves the default in place.
  if (const auto* device = world.Service<sdk::SimulatedDevice>()) {
    const std::string& promo = device->Config().promo;
    if (!promo.empty() && SelfAdDefine::IsUsableBase(promo)) world.Global<SelfAdDefine>() = SelfAdDefine(promo);
  }

  auto* layouts = world.Provide(std::make_unique<engine::LayoutLoader>(
      world, [assets](const std::string& path) { return assets->LoadText("layouts/" + path + ".json"); }));
  // Both registrations must precede Load, which places components by their registered names.
  engine::RegisterEngineComponents(world, *layouts);
  RegisterGameComponents(world, *layouts);
  PlayMoves::Install(world);
  // The editor's scene is the game's with the editor over it, so that "Play" has a game screen to open.
  const bool editor = options.scene == "Editor";
  engine::SceneObject* scene = layouts->Load(editor ? "Game" : options.scene);
  // The editor is loaded as a child of the game scene; if that fails, clearing `scene` sends both
  // cases to the same error below.
  if (scene && editor && !layouts->Load("Editor", scene)) scene = nullptr;
  if (!scene) {
    spdlog::error("The scene '{}' could not be loaded from {}", options.scene, (options.assets / "layouts").string());
    return false;
  }
  if (options.level) {
    if (const std::string why = OpenLevelAtStart(world, *options.level); !why.empty()) {
      spdlog::error("Opening level {} {} {}: {}", options.level->mode, options.level->chapter, options.level->level,
                    why);
      return false;
    }
  }
  return true;
}

std::string OpenLevelAtStart(engine::World& world, const LevelChoice& choice) {
  DataLevelCsv* levels = DataLevelCsv::Instance(world);
  if (!levels) return "the level catalogue is not available";
  // Checking now lets a bad choice fail the start instead of surfacing frames later.
  if (std::string why = levels->LevelProblem(choice.mode, choice.chapter, choice.level); !why.empty()) return why;
  // The controller starts on the first frame; the level opens as soon as it has.
  world.AddSystem(engine::FramePhase::Update, [choice, done = false](engine::World& w) mutable {
    // The system stays registered after its work, so `done`, kept inside the mutable lambda, makes
    // the level open just once. `choice` is captured by value because the caller's options are
    // gone by the time frames run.
    if (done || !UIControl::gUIControl(w)) return;
    done = true;
    OpenLevel(w, choice.mode, choice.chapter, choice.level);
  });
  return {};
}

}  // namespace tessera
