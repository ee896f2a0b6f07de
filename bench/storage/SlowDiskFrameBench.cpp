// A frame of the headless game on the game screen, with and without a save of the normal-mode chapter list
// in it, on a disk that takes 20 ms to commit (every SQLite commit sleeps that long first). A save that
// waits for the disk shows up here as a 20 ms frame.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/common/HeadlessGame.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"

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
  bool slow = [] {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(SlowDisk));
    return true;
  }();
  tessera::bench::HeadlessGame game{"normal", 8, 31, std::filesystem::current_path()};
  engine::World* world = game.world.get();
  engine::KeyValueStore* store = nullptr;
  std::string record;

  Game() {
    game.Frames(120);
    store = world->Service<engine::KeyValueStore>();
    record = store->Get("NormalDataGameModeSaveName").value_or(std::string(30000, ' '));
  }
  ~Game() { sqlite3_reset_auto_extension(); }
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
