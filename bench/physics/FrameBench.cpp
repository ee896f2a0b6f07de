// One frame of logic on a scene the size of the game screen, without rendering: input, the UI event
// system, triggers and taps, tweens, and a held piece dragged across the board.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScreenMapping.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphic.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/EventSystem.h"

namespace {

using namespace engine;

class Image : public Graphic {
  ENGINE_COMPONENT(Image)
 public:
  void Draw(RenderContext&) override {}
};

// What a cell does with overlaps: a piece cell remembers the board cell under it.
class Cell : public Component {
  ENGINE_COMPONENT(Cell)
 public:
  bool board = false;
  Cell* match = nullptr;
  void OnTriggerStay(Collider& other) override {
    auto* c = other.Object().GetComponent<Cell>();
    if (!board && c && c->board) match = c;
  }
  void OnTriggerExit(Collider& other) override {
    if (!board && other.Object().GetComponent<Cell>()) match = nullptr;
  }
};

// Follows touch 0 at scale 1.9, 1.5 world units above the finger, as a held piece does.
class Follow : public Component {
  ENGINE_COMPONENT(Follow)
 public:
  void LateUpdate() override {
    const Input* in = GetWorld().Service<Input>();
    const ScreenMapping* map = GetWorld().Service<ScreenMapping>();
    if (!in || !in->FirstTouch()) return;
    Object().SetLocalScale(1.9f);
    Object().SetAsLastSibling();
    const Vec2 w = map->ScreenToWorld(in->FirstTouch()->position);
    Object().SetWorldPosition({w.x, w.y + 1.5f});
  }
};

SceneObject* RectObject(World& world, const std::string& name, SceneObject* parent, Vec2 at, Vec2 size) {
  SceneObject* o = world.CreateObject(name, parent);
  RectLayout r;
  r.anchoredPosition = at;
  r.sizeDelta = size;
  o->SetRect(r);
  o->AddComponent<Image>();
  return o;
}

struct GameScreen {
  World world{1};
  Input& input = Input::Install(world);
  EventSystem& events = EventSystem::Install(world);
  Physics& physics = Physics::Install(world);

  GameScreen() {
    world.Provide(std::make_unique<ScreenMapping>(ScreenMapping{[](Vec2 p) {
      return Vec2{(p.x - 360) / 100, (640 - p.y) / 100};
    }}));
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->SetLocalScale(0.01f);
    canvas->SetSizeDelta({720, 1280});
    // Three board layers of 10 x 10 cells 57 apart, each cell with a 2 x 2 trigger.
    for (int layer = 0; layer < 3; ++layer) {
      SceneObject* board = RectObject(world, "Board" + std::to_string(layer), canvas, {0, 200}, {570, 570});
      for (int c = 0; c < 10; ++c) {
        for (int r = 0; r < 10; ++r) {
          SceneObject* b = RectObject(world, "Block" + std::to_string(c + 1) + "_" + std::to_string(r + 1), board,
                                      {(c - 4.5f) * 57, (4.5f - r) * 57}, {57, 57});
          b->AddComponent<BoxCollider>(Vec2{2, 2});
          b->AddComponent<Cell>()->board = true;
        }
      }
    }
    // Ten pieces of ten cells in the tray, each cell with an outline copy behind it.
    SceneObject* tray = RectObject(world, "Tray", canvas, {0, -400}, {720, 400});
    for (int p = 0; p < 10; ++p) {
      SceneObject* piece = RectObject(world, "Piece" + std::to_string(p), tray,
                                      {(p % 5 - 2) * 140.0f, (p < 5 ? 80.0f : -80.0f)}, {60, 150});
      piece->AddComponent<BoxCollider>(Vec2{65, 155});
      for (int i = 0; i < 10; ++i) {
        const Vec2 at{(i % 2) * 30.0f - 15, (i / 2) * 30.0f - 60};
        SceneObject* outline = RectObject(world, "Outline", piece, at, {70, 70});
        outline->SetLocalScale(0.5f);
        SceneObject* cell = RectObject(world, "Block" + std::to_string(i % 2 + 1) + "_" + std::to_string(i / 2 + 1),
                                       piece, at, {57, 57});
        cell->SetLocalScale(0.5f);
        cell->AddComponent<CircleCollider>(29.0f);
        cell->AddComponent<Cell>();
      }
      if (p == 0) held = piece;
    }
    held->AddComponent<Follow>();
    // Sixty labels, a few of them pulsing.
    for (int t = 0; t < 60; ++t) {
      SceneObject* text = RectObject(world, "Text" + std::to_string(t), canvas, {0, 600 - t * 10.0f}, {300, 40});
      text->GetComponent<Image>()->raycastTarget = false;
      if (t % 6 == 0) {
        auto* pulse = text->AddComponent<TweenScale>();
        pulse->to = {1.2f, 1.2f};
        pulse->style = TweenStyle::PingPong;
      }
    }
    input.Press(300, 1040);  // on the held piece in the tray
    world.Step(1.0 / 60);
  }
  SceneObject* held = nullptr;
};

void BM_GameScreenFrame(benchmark::State& state) {
  GameScreen screen;
  int frame = 0;
  for (auto _ : state) {
    // The finger sweeps back and forth over the board, so overlaps start and end all the time.
    const float t = static_cast<float>(frame++ % 240) / 240;
    const float x = 100 + 520 * (0.5f - 0.5f * std::cos(t * 6.2831853f));
    const float y = 520 + 80 * std::sin(t * 12.566f);
    screen.input.Move(x, y);
    screen.world.Step(1.0 / 60);
  }
  state.counters["overlaps"] = static_cast<double>(screen.physics.OverlapCount());
}
BENCHMARK(BM_GameScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepOnly(benchmark::State& state) {
  GameScreen screen;
  for (auto _ : state) screen.physics.Step();
}
BENCHMARK(BM_PhysicsStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
