#include "game/app/GameHost.h"

#include <spdlog/spdlog.h>

#include "engine/assets/AssetStore.h"
#include "engine/catalog/EngineCatalog.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/SystemLocalClock.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/GameCatalog.h"

namespace tessera {

bool StartGame(engine::World& world, GameOptions options) {
  if (options.seed) world.GetRandom().Seed(*options.seed);
  world.Provide(engine::KeyValueStore::Open(options.dataDir / "save.db"));
  auto* assets = world.Provide(std::make_unique<engine::AssetStore>(options.assets));
  if (options.clock) {
    world.Provide<engine::LocalClock>(std::move(options.clock));
  } else {
    world.Provide<engine::LocalClock>(std::make_unique<engine::SystemLocalClock>());
  }
  engine::InstallRuntime(world, options.runtime);

  auto* layouts = world.Provide(std::make_unique<engine::LayoutLoader>(
      world, [assets](const std::string& path) { return assets->LoadText("layouts/" + path + ".json"); }));
  engine::RegisterEngineComponents(world, *layouts);
  RegisterGameComponents(world, *layouts);
  if (!layouts->Load("Game")) {
    spdlog::error("The game scene could not be loaded from {}", (options.assets / "layouts").string());
    return false;
  }
  return true;
}

}  // namespace tessera
