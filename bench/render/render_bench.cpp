// One headless frame of a scene the size of the game screen: a 10x10 board in three layers
// (300 images), ten pieces of ten cells with their outline copies, and 60 texts.
//   TESSERA_BENCH_FRAME=frame.png tessera_bench_render   also saves the frame for a look.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>

#include "engine/assets/AssetStore.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/World.h"
#include "engine/uigfx/Image.h"
#include "engine/uigfx/Text.h"

namespace {

using namespace engine;

const char* const kColours[] = {"pink",   "yellow",     "darkblue", "green",      "brown", "blue",
                                "purple", "lightgreen", "orange",   "bluepurple", "red",   "cyan"};

SceneObject* Rect(World& world, SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
  SceneObject* o = world.CreateObject(name, parent);
  o->SetAnchoredPosition(pos);
  o->SetSizeDelta(size);
  return o;
}

Image* AddImage(SceneObject* o, const std::string& sprite, Color color = Color::White()) {
  auto* image = o->AddComponent<Image>(sprite);
  image->color = color;
  return image;
}

// Builds the whole scene in its constructor and steps it once, so the benchmarks start with a
// finished screen. The world holds the renderer; the pointer kept here is only for calling it, and
// texts lets a benchmark rewrite the labels.
struct GameScreen {
  World world{7};
  HeadlessRenderer* renderer = nullptr;
  std::vector<Text*> texts;

  GameScreen(int w, int h) {
    // Provide is asked for the base type Renderer, so the cast back is right only because the
    // object made here is a HeadlessRenderer.
    renderer = static_cast<HeadlessRenderer*>(world.Provide<Renderer>(std::make_unique<HeadlessRenderer>(w, h)));
    Renderer::Install(world);
    world.Provide(std::make_unique<AssetStore>(TESSERA_BINARY_DIR "/assets"));
    SceneObject* canvas = Rect(world, nullptr, "Canvas", {}, {720, 1280});
    // Brings the 720 x 1280 canvas down to 7.2 x 12.8 world units.
    canvas->SetLocalScale(0.01f);

    AddImage(Rect(world, canvas, "Panel", {0, 150}, {660, 660}), "panel_dark")->type = Image::Type::Sliced;
    const char* layers[] = {"BoardBack", "Board", "Hints"};
    for (int layer = 0; layer < 3; ++layer) {
      SceneObject* group = Rect(world, canvas, layers[layer], {0, 150}, {570, 570});
      for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 10; ++r) {
          // Centres the grid on its group: columns 1 and 10 lie at -256.5 and 256.5, and row 1 is
          // at the top because y grows upwards.
          SceneObject* cell =
              Rect(world, group, fmt::format("Block{}_{}", c, r), {(c - 5.5f) * 57, (5.5f - r) * 57}, {57, 57});
          if (layer == 0) {
            AddImage(cell, (c + r) % 2 ? "board_cell_light" : "board_cell_dark");
          } else if (layer == 1) {
            // True when c + r is divisible by 4, which fills 25 of the 100 cells in diagonal
            // stripes: c = 1, r = 3 gives 7 + 9 = 16.
            const bool filled = (c * 7 + r * 3) % 4 == 0;
            AddImage(cell,
                     filled ? std::string("g_block_") + kColours[(c + r) % 12] + "_medium" : "g_block_border_medium",
                     filled ? Color::White() : Color::Rgba8(120, 140, 200, 90));
          } else {
            // One colour per column, visible only where c + r is 9 or 18. That is 11 cells; the
            // other 89 images stay in the scene with alpha 0.
            AddImage(cell, std::string("g_block_") + kColours[c % 12] + "_medium",
                     Color{1, 1, 1, (c + r) % 9 == 0 ? 0.4f : 0});
          }
        }
      }
    }
    // The tray: ten pieces of ten cells, each cell with an outline copy drawn under it.
    SceneObject* tray = Rect(world, canvas, "Tray", {0, -420}, {720, 360});
    for (int p = 0; p < 10; ++p) {
      SceneObject* piece =
          Rect(world, tray, fmt::format("Piece{}", p), {(p % 5 - 2) * 135.0f, p < 5 ? 80.0f : -80.0f}, {120, 120});
      piece->SetLocalScale(0.5f);
      for (int k = 0; k < 10; ++k) {
        // The integer division k / 4 breaks the ten cells into rows of 4, 4 and 2; k = 9 lands at
        // (-15, 30).
        const Vec2 at{(k % 4 - 1.5f) * 30, (k / 4 - 1) * 30.0f};
        // At 35 units against the block's 30, the outline shows 2.5 units on each side.
        AddImage(Rect(world, piece, fmt::format("Outline{}", k), at, {35, 35}), "g_block_border_medium");
        AddImage(Rect(world, piece, fmt::format("Block{}", k), at, {30, 30}),
                 std::string("g_block_") + kColours[p] + "_medium");
      }
    }
    // Sixty texts: a header, counters and labels.
    for (int i = 0; i < 60; ++i) {
      // Ten rows of six, 18 units apart: the first row is at y = 600 and the last, i = 54 to 59,
      // at 438.
      SceneObject* o =
          Rect(world, canvas, fmt::format("Label{}", i), {(i % 6 - 2.5f) * 115, 600.0f - (i / 6) * 18}, {110, 24});
      auto* text = o->AddComponent<Text>(i % 3 == 0   ? fmt::format("Level {}", i)
                                         : i % 3 == 1 ? "Hint"
                                                      : fmt::format("{}", i * 7));
      text->fontSize = i < 6 ? 22 : 16;
      text->color = Color::Rgba8(240, 244, 255);
      text->bold = i < 6;
      texts.push_back(text);
    }
    world.Step(1.0 / 60);  // loads the atlas and fills the caches
  }
};

// The two arguments are the surface's width and height in pixels. Setting up the screen and saving
// the frame come before the loop, so neither is timed.
void BM_RenderGameScreen(benchmark::State& state) {
  GameScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (const char* file = std::getenv("TESSERA_BENCH_FRAME")) screen.renderer->SaveFrame(file);
  for (auto _ : state) {
    screen.renderer->Invalidate();  // drawn in full, as if something had changed
    screen.renderer->RenderFrame(screen.world);
  }
  // These are the counts of the last frame alone, not sums over the run.
  const RenderStats& stats = screen.renderer->LastFrameStats();
  state.counters["graphics"] = stats.graphics;
  state.counters["batches"] = stats.geometry;
}
BENCHMARK(BM_RenderGameScreen)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// Every text changes every frame: the worst case for the text cache.
void BM_RenderGameScreenNewTexts(benchmark::State& state) {
  GameScreen screen(720, 1280);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // With 60 texts and a step of 100 the numbers of two frames never meet: frame 1 shows 100 to
    // 159, frame 2 shows 200 to 259. A smaller step could bring back strings already drawn.
    for (std::size_t i = 0; i < screen.texts.size(); ++i) screen.texts[i]->SetText(fmt::format("{}", frame * 100 + i));
    screen.renderer->RenderFrame(screen.world);
  }
}
BENCHMARK(BM_RenderGameScreenNewTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
