// The real game screen (Game.json, level 8-31 of the normal mode: ten pieces) drawn in software at
// 720 x 1280, next to a plain SDL replay of the very same calls into the same surface: the replay is what
// SDL alone costs, the difference is ours.
//   TESSERA_BENCH_FRAME=frame.png tessera_bench_gamescreen   also saves the frame for a look.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/common/HeadlessGame.h"
#include "engine/render/DrawRecording.h"
#include "engine/render/HeadlessRenderer.h"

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
}
BENCHMARK(BM_GameScreenSoftware)->Unit(benchmark::kMillisecond);

void BM_GameScreenPlainSdlReplay(benchmark::State& state) {
  Screen screen;
  std::vector<engine::RecordedDraw> draws;
  screen.renderer->Context()->Record(&draws);
  screen.renderer->RenderFrame(*screen.world);
  screen.renderer->Context()->Record(nullptr);
  SDL_Renderer* sdl = screen.renderer->Native();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(sdl, 24, 30, 54, 255);
    SDL_RenderClear(sdl);
    engine::ReplayDraws(sdl, draws);
  }
  state.counters["sdl_calls"] = static_cast<double>(draws.size());
}
// A frame that shows what the last one showed: the scene is walked and compared, nothing is drawn.
void BM_GameScreenUnchanged(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) screen.renderer->RenderFrame(*screen.world);
  state.counters["skipped"] = screen.renderer->LastFrameStats().skipped ? 1 : 0;
}
BENCHMARK(BM_GameScreenUnchanged)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GameScreenPlainSdlReplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
