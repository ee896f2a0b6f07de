// A paint in the level editor while the solutions of a hard grid are being counted: the frame in which
// the tap lands (the cell painted, the line exported, the status worked out, the running count
// stopped and a new one started) on the whole headless game with the editor scene. And on every
// shipped level, what the designer waits for after a paint: the frames, at 60 a second, until the
// status panel shows the solutions, and until it shows the difficulty.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/HeadlessGame.h"
#include "bench/common/ShippedLevels.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/InputField.h"
#include "game/editor/UIBlockEditor.h"
#include "game/rules/LevelText.h"

namespace {

// The editor of the game, or null with the benchmark skipped saying why.
tessera::UIBlockEditor* EditorOf(tessera::bench::HeadlessGame& game, benchmark::State& state) {
  game.Frames(3);
  auto editors = game.world->FindObjectsOfType<tessera::UIBlockEditor>();
  if (editors.empty()) state.SkipWithError("no editor in the Editor scene");
  return editors.empty() ? nullptr : editors.front();
}

// Twelve pieces filling the board; their rotate tilings take seconds to count.
const char* kHard =
    "2;2;2;2;2;7;7;9;9;9,2;2;2;2;2;7;7;9;9;9,4;2;2;2;6;6;6;9;9;9,4;1;1;6;6;6;6;9;9;11,10;1;1;1;1;5;6;9;9;11,"
    "10;1;8;1;1;8;6;3;3;11,10;10;8;8;8;8;8;3;3;11,10;10;8;8;8;8;8;3;12;12,10;10;8;8;8;8;8;8;12;12,"
    "10;10;8;8;8;8;8;12;12;12";

void PaintDuringCount(benchmark::State& state) {
  tessera::bench::HeadlessGame game("Editor");
  tessera::UIBlockEditor* found = EditorOf(game, state);
  if (!found) return;
  engine::World& world = *game.world;
  tessera::UIBlockEditor& editor = *found;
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
BENCHMARK(PaintDuringCount)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Each shipped level drawn, then one of its cells painted again with its own piece: the frames are
// paced at 60 a second, as the designer sees them. counted_frames is how many frames after the next
// one the panel still said "counting…" for a mode's solutions (0: shown in the frame after the
// paint's); rated_frames the same for the difficulty. The level's earlier count has finished first.
void PaintToCountShown(benchmark::State& state) {
  const std::vector<std::string> lines = tessera::bench::ShippedLevelLines();
  tessera::bench::HeadlessGame game("Editor");
  tessera::UIBlockEditor* found = EditorOf(game, state);
  if (!found) return;
  engine::World& world = *game.world;
  tessera::UIBlockEditor& editor = *found;
  engine::Input& input = *world.Service<engine::Input>();
  const auto frame = std::chrono::microseconds(16667);
  std::vector<int> counted, rated;
  std::vector<double> countedMs;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      editor.uiTextInput->SetText(line);
      editor.DrawBoard();
      editor.Counter().Wait();
      world.Step(1.0 / 60);
      // The first piece cell from the top left, painted with its own piece.
      const tessera::LevelGrid grid = tessera::DecodeLevelLine(line);
      int column = 0, row = 0;
      for (int c = 0; c < int(grid.size()) && column == 0; ++c) {
        for (int r = 0; r < int(grid[std::size_t(c)].size()) && column == 0; ++r) {
          if (grid[std::size_t(c)][std::size_t(r)] > 0) {
            editor.ChooseColor(grid[std::size_t(c)][std::size_t(r)] + 1);
            column = c + 1;
            row = r + 1;
          }
        }
      }
      const engine::Vec2 at = world.Service<engine::Camera>()->WorldToScreen(
          editor.boardblocks[std::size_t(column - 1)][std::size_t(row - 1)]->WorldPosition());
      input.Press(at.x, at.y);
      world.Step(1.0 / 60);
      input.Release(at.x, at.y);
      const auto paint = std::chrono::steady_clock::now();
      world.Step(1.0 / 60);
      int countedAt = 0;
      int ratedAt = 0;
      for (int k = 1; k <= 600 && ratedAt == 0; ++k) {
        std::this_thread::sleep_until(paint + frame * k);
        world.Step(1.0 / 60);
        if (countedAt == 0 && editor.StatusText("Normal") != "counting…" &&
            editor.StatusText("Rotate") != "counting…") {
          countedAt = k;
          countedMs.push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - paint).count());
        }
        if (editor.StatusText("Difficulty") != "counting…") ratedAt = k;
      }
      counted.push_back(countedAt - 1);
      rated.push_back(ratedAt - 1);
    }
  }
  auto late = [](const std::vector<int>& v) {
    return double(std::count_if(v.begin(), v.end(), [](int f) { return f > 0; }));
  };
  state.counters["levels"] = double(lines.size());
  state.counters["counted_frames_worst"] =
      counted.empty() ? 0.0 : double(*std::max_element(counted.begin(), counted.end()));
  state.counters["counted_late_levels"] = late(counted);
  state.counters["counted_worst_ms"] = countedMs.empty() ? 0.0 : *std::max_element(countedMs.begin(), countedMs.end());
  state.counters["rated_frames_worst"] = rated.empty() ? 0.0 : double(*std::max_element(rated.begin(), rated.end()));
  state.counters["rated_late_levels"] = late(rated);
}
BENCHMARK(PaintToCountShown)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
