// A paint in the level editor while the solutions of a hard grid are being counted: the frame in which
// the tap lands (the cell painted, the line exported, the status worked out, the running count
// stopped and a new one started) on the whole headless game with the editor scene.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/input/Input.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/InputField.h"
#include "game/app/GameHost.h"
#include "game/editor/UIBlockEditor.h"

namespace {

// Twelve pieces filling the board; their rotate tilings take seconds to count.
const char* kHard =
    "2;2;2;2;2;7;7;9;9;9,2;2;2;2;2;7;7;9;9;9,4;2;2;2;6;6;6;9;9;9,4;1;1;6;6;6;6;9;9;11,10;1;1;1;1;5;6;9;9;11,"
    "10;1;8;1;1;8;6;3;3;11,10;10;8;8;8;8;8;3;3;11,10;10;8;8;8;8;8;3;12;12,10;10;8;8;8;8;8;8;12;12,"
    "10;10;8;8;8;8;8;12;12;12";

void PaintDuringCount(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  const auto dir = std::filesystem::temp_directory_path() / ("tessera-editor-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    engine::World world(3);
    tessera::GameOptions options;
    options.runtime.headless = true;
    options.dataDir = dir;
    options.assets = std::filesystem::path(TESSERA_BINARY_DIR) / "assets";
    options.scene = "Editor";
    options.clock = std::make_unique<engine::FixedLocalClock>(engine::LocalDateTime{2026, 12, 23, 12, 0, 0});
    tessera::StartGame(world, std::move(options));
    for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
    auto editors = world.FindObjectsOfType<tessera::UIBlockEditor>();
    if (editors.empty()) {
      state.SkipWithError("no editor in the Editor scene");
      return;
    }
    tessera::UIBlockEditor& editor = *editors.front();
    editor.uiTextInput->SetText(kHard);
    editor.DrawBoard();
    editor.ChooseColor(3);  // piece 2, whose cell (1, 1) the tap paints again
    const engine::SceneObject& cell = *editor.boardblocks[0][0];
    const engine::Vec2 at = world.Service<engine::Camera>()->WorldToScreen(cell.WorldPosition());
    engine::Input& input = *world.Service<engine::Input>();
    std::int64_t counting = 0, paints = 0;
    for (auto _ : state) {
      input.Press(at.x, at.y);
      world.Step(1.0 / 60);
      counting += editor.Counter().Counting() != 0;
      input.Release(at.x, at.y);
      const auto start = std::chrono::steady_clock::now();
      world.Step(1.0 / 60);
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      ++paints;
    }
    state.counters["counting"] = double(counting) / double(std::max<std::int64_t>(paints, 1));
    state.counters["abandoned"] = double(editor.Counter().Abandoned());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(PaintDuringCount)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
