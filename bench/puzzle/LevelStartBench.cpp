// A level start on the game screen of the whole headless game: the level line decoded, the board's
// 100 positions given their values, the previous tray cleared, 10 pieces cut, laid out and given their
// silhouettes.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/FixedLocalClock.h"
#include "engine/scene/World.h"
#include "game/app/GameHost.h"
#include "game/app/UIControl.h"
#include "game/ui/UIGame.h"

namespace {

struct Game {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tessera-bench-" + std::to_string(::getpid()));
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>(3);

  Game(const std::string& mode, int chapter, int level) {
    spdlog::set_level(spdlog::level::warn);
    std::filesystem::create_directories(dir);
    tessera::GameOptions options;
    options.runtime.headless = true;
    options.dataDir = dir;
    options.assets = std::filesystem::path(TESSERA_BINARY_DIR) / "assets";
    options.clock = std::make_unique<engine::FixedLocalClock>(engine::LocalDateTime{2026, 12, 23, 12, 0, 0});
    options.level = tessera::LevelChoice{mode, chapter, level};
    tessera::StartGame(*world, std::move(options));
    world->Step(1.0 / 60);
    world->Step(1.0 / 60);
  }
  ~Game() {
    world.reset();
    std::filesystem::remove_all(dir);
  }
};

void LevelStart(benchmark::State& state, const char* mode) {
  Game game(mode, 8, 31);  // ten pieces in both modes
  tessera::UIGame* screen = tessera::UIControl::gUIControl(*game.world)->uigame;
  if (!screen || screen->blockContainerList.size() != 10) {
    state.SkipWithError("level 8-31 did not open with ten pieces");
    return;
  }
  for (auto _ : state) {
    screen->StartNewGame();
    benchmark::DoNotOptimize(screen->blockContainerList.data());
  }
}
BENCHMARK_CAPTURE(LevelStart, normal, "normal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelStart, rotate, "rotate")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
