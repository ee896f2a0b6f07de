// A frame of the headless game on the game screen, with and without a save of the normal-mode chapter list
// in it, on a disk that takes 20 ms to commit (every SQLite commit sleeps that long first). A save that
// waits for the disk shows up here as a 20 ms frame.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/FixedLocalClock.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/GameHost.h"

namespace {

int SleepBeforeCommit(void*) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return 0;  // let the commit go on
}

int SlowDisk(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_commit_hook(db, SleepBeforeCommit, nullptr);
  return SQLITE_OK;
}

struct Game {
  std::filesystem::path dir = std::filesystem::current_path() / ("tessera-bench-slow-" + std::to_string(::getpid()));
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>(3);
  engine::KeyValueStore* store = nullptr;
  std::string record;

  Game() {
    spdlog::set_level(spdlog::level::warn);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(SlowDisk));
    std::filesystem::create_directories(dir);
    tessera::GameOptions options;
    options.runtime.headless = true;
    options.dataDir = dir;
    options.assets = std::filesystem::path(TESSERA_BINARY_DIR) / "assets";
    options.clock = std::make_unique<engine::FixedLocalClock>(engine::LocalDateTime{2026, 12, 23, 12, 0, 0});
    options.level = tessera::LevelChoice{"normal", 8, 31};
    tessera::StartGame(*world, std::move(options));
    for (int i = 0; i < 120; ++i) world->Step(1.0 / 60);
    store = world->Service<engine::KeyValueStore>();
    record = store->Get("NormalDataGameModeSaveName").value_or(std::string(30000, ' '));
  }
  ~Game() {
    world.reset();
    sqlite3_reset_auto_extension();
    std::filesystem::remove_all(dir);
  }
};

void BM_FrameOnSlowDisk(benchmark::State& state) {
  const bool save = state.range(0) != 0;
  Game game;
  int i = 0;
  for (auto _ : state) {
    if (save) {
      game.record[game.record.size() / 2] = (i++ % 2 != 0) ? ' ' : '\t';  // same JSON, different bytes
      if (!game.store->Set("NormalDataGameModeSaveName", game.record)) state.SkipWithError("save failed");
    }
    game.world->Step(1.0 / 60);
  }
  state.SetLabel(save ? "a save in every frame" : "no save");
}
BENCHMARK(BM_FrameOnSlowDisk)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
