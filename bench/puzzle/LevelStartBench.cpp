// A level start on the game screen of the whole headless game: the level line decoded, the board's
// 100 positions given their values, the previous tray cleared, 10 pieces cut, laid out and given their
// silhouettes.
#include <benchmark/benchmark.h>

#include "bench/common/HeadlessGame.h"
#include "game/app/UIControl.h"
#include "game/ui/UIGame.h"

namespace {

void LevelStart(benchmark::State& state, const char* mode) {
  tessera::bench::HeadlessGame game(mode, 8, 31);  // ten pieces in both modes
  game.Frames(2);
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
