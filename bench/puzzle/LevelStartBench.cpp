// The game screen of the whole headless game. A level start: the level line decoded, the board's
// 100 positions given their values, the previous tray cleared, 10 pieces cut, laid out and given their
// silhouettes. A drag frame: one frame of the whole game while a held piece follows the finger across
// the board, its preview shown and taken back as it covers free cells and leaves them.
#include <benchmark/benchmark.h>

#include "bench/common/HeadlessGame.h"
#include "engine/driver/Runtime.h"
#include "engine/render/Camera.h"
#include "game/app/UIControl.h"
#include "game/puzzle/UIBlock.h"
#include "game/puzzle/UIBlockContainer.h"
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

engine::Vec2 ToCanvas(engine::Vec2 world) {
  const float k = engine::Camera::kCanvasUnitsPerWorldUnit;
  return {world.x * k + engine::Camera::kCanvasWidth / 2, engine::Camera::kCanvasHeight / 2 - world.y * k};
}

void DragFrame(benchmark::State& state, const char* mode) {
  tessera::bench::HeadlessGame game(mode, 8, 31);
  game.Frames(3);
  tessera::UIGame* screen = tessera::UIControl::gUIControl(*game.world)->uigame;
  if (!screen || screen->blockContainerList.size() != 10) {
    state.SkipWithError("level 8-31 did not open with ten pieces");
    return;
  }
  engine::ScriptPlayer player(*game.world, 1.0 / 60);
  const tessera::UIBlockContainer* piece = screen->blockContainerList.front();
  const engine::Vec2 grip = ToCanvas(piece->uiBlocksList.front()->Object().WorldPosition());
  engine::ScriptCommand c;
  c.kind = engine::ScriptCommand::Kind::Press;
  c.at = grip;
  player.Play(c);
  // Back and forth over the board's rows, so the preview keeps changing.
  c.kind = engine::ScriptCommand::Kind::Move;
  int i = 0;
  for (auto _ : state) {
    const int k = i++ % 40;
    const float t = float(k < 20 ? k : 40 - k) / 20.0f;
    c.at = {grip.x + 100.0f * t, 250.0f + 500.0f * t};
    player.Play(c);
  }
}
BENCHMARK_CAPTURE(DragFrame, normal, "normal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DragFrame, rotate, "rotate")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
