// A frame of the headless game on the game screen, with and without a save of the normal-mode chapter list
// in it, on a disk that takes 20 ms to commit (every SQLite commit sleeps that long first). A save that
// waits for the disk shows up here as a 20 ms frame. The save is the game's own (the progress store turns
// its 11 chapters of 60 levels into text and hands it to the store), beside the store's part alone (a
// prebuilt text of the same list stored as it is).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/common/HeadlessGame.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/progress/DataGameProgress.h"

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
  tessera::DataGameProgress* progress = nullptr;
  std::string record;

  Game() {
    game.Frames(120);
    store = world->Service<engine::KeyValueStore>();
    progress = tessera::DataGameProgress::Instance(*world);
    record = store->Get("NormalDataGameModeSaveName").value_or(std::string(30000, ' '));
  }
  ~Game() { sqlite3_reset_auto_extension(); }
};

enum Save { kNone = 0, kGameSave = 1, kPrebuiltText = 2 };

void BM_FrameOnSlowDisk(benchmark::State& state) {
  const auto save = static_cast<Save>(state.range(0));
  Game game;
  if (!game.progress) {
    state.SkipWithError("no progress store");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    if (save == kGameSave && !game.progress->SaveNormal()) state.SkipWithError("save failed");
    if (save == kPrebuiltText) {
      game.record[game.record.size() / 2] = (i++ % 2 != 0) ? ' ' : '\t';  // same JSON, different bytes
      if (!game.store->Set("NormalDataGameModeSaveName", game.record)) state.SkipWithError("save failed");
    }
    game.world->Step(1.0 / 60);
  }
  state.SetLabel(save == kNone       ? "no save"
                 : save == kGameSave ? "the game's save in every frame"
                                     : "a prebuilt text stored in every frame");
}
BENCHMARK(BM_FrameOnSlowDisk)
    ->Arg(kNone)
    ->Arg(kGameSave)
    ->Arg(kPrebuiltText)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
