#pragma once

// The whole headless game opened on one level, with its save store in a folder of its own that goes
// with it: what the whole-game benchmarks measure on.

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/FixedLocalClock.h"
#include "engine/scene/World.h"
#include "game/app/GameHost.h"

namespace tessera::bench {

struct HeadlessGame {
  std::filesystem::path dir;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>(3);

  // `base`: where the save store's folder goes (a real disk for storage benchmarks).
  HeadlessGame(const std::string& mode, int chapter, int level,
               const std::filesystem::path& base = std::filesystem::temp_directory_path())
      : HeadlessGame(base, [&](GameOptions& options) {
          options.level = LevelChoice{mode, chapter, level};
        }) {}
  // The game opened on a scene of its own instead ("Editor").
  explicit HeadlessGame(const std::string& scene)
      : HeadlessGame(std::filesystem::temp_directory_path(), [&](GameOptions& options) { options.scene = scene; }) {}
  HeadlessGame(const std::filesystem::path& base, const std::function<void(GameOptions&)>& choose)
      : dir(base / ("tessera-bench-" + std::to_string(::getpid()))) {
    spdlog::set_level(spdlog::level::warn);
    std::filesystem::create_directories(dir);
    GameOptions options;
    options.runtime.headless = true;
    options.dataDir = dir;
    options.assets = std::filesystem::path(TESSERA_BINARY_DIR) / "assets";
    options.clock = std::make_unique<engine::FixedLocalClock>(engine::LocalDateTime{2026, 12, 23, 12, 0, 0});
    choose(options);
    StartGame(*world, std::move(options));
  }
  ~HeadlessGame() {
    world.reset();
    std::filesystem::remove_all(dir);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(1.0 / 60);
  }
};

}  // namespace tessera::bench
