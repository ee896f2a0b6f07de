// The real game screen (Game.json, level 8-31 of the normal mode: ten pieces) drawn in software at
// 720 x 1280, next to two replays of the same frame into the same surface: the plain one (one SDL call per
// recorded draw, SDL scaling and tinting every copy as it goes: what the frame costs drawn naively) and the
// exact one (the very SDL calls the renderer made, without the scene walk: the difference is ours).
// A drag frame is a frame of the whole game while a held piece follows the finger, drawn as the player sees it.
//   TESSERA_BENCH_FRAME=frame.png tessera_bench_gamescreen   also saves the frame for a look.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/common/HeadlessGame.h"
#include "engine/driver/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawRecording.h"
#include "engine/render/HeadlessRenderer.h"
#include "game/ui/UIGame.h"

namespace {

struct Screen {
  tessera::bench::HeadlessGame game{"normal", 8, 31};
  engine::World* world = game.world.get();
  engine::Renderer* renderer = nullptr;

  Screen() {
    game.Frames(180);  // past the screen's opening animation
    renderer = world->Service<engine::Renderer>();
    for (int i = 0; i < 3; ++i) {  // fills the texture caches
      renderer->Invalidate();
      renderer->RenderFrame(*world);
    }
    if (const char* file = std::getenv("TESSERA_BENCH_FRAME")) renderer->SaveFrame(file);
  }
  std::vector<engine::RecordedDraw> Recorded() {
    std::vector<engine::RecordedDraw> draws;
    renderer->Context()->Record(&draws);
    renderer->Invalidate();
    renderer->RenderFrame(*world);
    renderer->Context()->Record(nullptr);
    return draws;
  }
};

void BM_GameScreenSoftware(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    screen.renderer->Invalidate();  // drawn in full, as if something had changed
    screen.renderer->RenderFrame(*screen.world);
  }
  const engine::RenderStats& stats = screen.renderer->LastFrameStats();
  state.counters["graphics"] = stats.graphics;
  state.counters["sdl_calls"] = stats.geometry;
  state.counters["prescaled_MB"] = static_cast<double>(screen.renderer->PrescaledBytes()) / (1 << 20);
}
BENCHMARK(BM_GameScreenSoftware)->Unit(benchmark::kMillisecond);

void BM_GameScreenPlainSdlReplay(benchmark::State& state) {
  Screen screen;
  const std::vector<engine::RecordedDraw> draws = screen.Recorded();
  SDL_Renderer* sdl = screen.renderer->Native();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(sdl, 24, 30, 54, 255);
    SDL_RenderClear(sdl);
    engine::ReplayDraws(sdl, draws);
  }
  state.counters["sdl_calls"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_GameScreenPlainSdlReplay)->Unit(benchmark::kMillisecond);

void BM_GameScreenExactSdlReplay(benchmark::State& state) {
  Screen screen;
  const std::vector<engine::RecordedDraw> draws = screen.Recorded();
  for (auto _ : state) screen.renderer->Replay(draws);
}
BENCHMARK(BM_GameScreenExactSdlReplay)->Unit(benchmark::kMillisecond);

// A frame that shows what the last one showed: the scene is walked and compared, nothing is drawn.
void BM_GameScreenUnchanged(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) screen.renderer->RenderFrame(*screen.world);
  state.counters["skipped"] = screen.renderer->LastFrameStats().skipped ? 1 : 0;
}
BENCHMARK(BM_GameScreenUnchanged)->Unit(benchmark::kMillisecond);

// One frame of the whole game during a drag, drawn: the finger moves the held piece back and forth over
// the board's rows, so its preview keeps changing. The pink piece's middle cell is picked up. The hint
// button starts to shake after 20 s on a level: `shaking` says whether it does all along or never, so
// that the figure does not depend on how many frames the library chose to run.
void DragFrame(benchmark::State& state, bool shaking) {
  Screen screen;
  screen.renderer->drawEveryFrame = true;
  tessera::UIGame* game = screen.world->Root().GetComponentInChildren<tessera::UIGame>();
  if (!game) {
    state.SkipWithError("no game screen");
    return;
  }
  game->tipCountDownTime = shaking ? 0.0f : 1e9f;
  screen.game.Frames(60);  // a shake under way
  if (game->isShaking != shaking) {
    state.SkipWithError("the hint button's shake did not start or stop");
    return;
  }
  engine::ScriptPlayer player(*screen.world, 1.0 / 60);
  engine::ScriptCommand c;
  c.kind = engine::ScriptCommand::Kind::Press;
  c.at = {93, 873};
  player.Play(c);
  c.kind = engine::ScriptCommand::Kind::Move;
  int i = 0;
  std::int64_t redrawn = 0, frames = 0, drawn = 0, kept = 0;
  for (auto _ : state) {
    const int k = i++ % 40;
    const float t = float(k < 20 ? k : 40 - k) / 20.0f;
    c.at = {93 + 200.0f * t, 250.0f + 450.0f * t};
    player.Play(c);
    const engine::RenderStats& stats = screen.renderer->LastFrameStats();
    ++frames;
    if (!stats.skipped) ++drawn;
    redrawn += stats.skipped ? 0 : stats.redrawnPixels;
    kept += stats.keptLayers;
  }
  if (game->isShaking != shaking) state.SkipWithError("the hint button's shake changed during the run");
  const double drawnFrames = static_cast<double>(std::max<std::int64_t>(drawn, 1));
  state.counters["drawn_frames"] = static_cast<double>(drawn) / static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["redrawn_px"] = static_cast<double>(redrawn) / drawnFrames;
  state.counters["kept_layers"] = static_cast<double>(kept) / drawnFrames;
  state.counters["kept_MB"] = static_cast<double>(screen.renderer->KeptBytes()) / (1 << 20);
  state.counters["prescaled_MB"] = static_cast<double>(screen.renderer->PrescaledBytes()) / (1 << 20);
}

void BM_GameScreenDragFrame(benchmark::State& state) { DragFrame(state, false); }
BENCHMARK(BM_GameScreenDragFrame)->Unit(benchmark::kMillisecond);

void BM_GameScreenDragFrameHintShaking(benchmark::State& state) { DragFrame(state, true); }
BENCHMARK(BM_GameScreenDragFrameHintShaking)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
