// Solver speed: the classic pentomino rectangles counted in full, and shipped levels counted to 1,000
// as the level editor does while a designer paints.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/solver/Pentominoes.h"
#include "game/rules/LevelPuzzle.h"
#include "game/rules/LevelText.h"
#include "game/rules/Solver.h"

namespace {

using namespace tessera;
using namespace tessera::solver;

using bench::Pentominoes;

// The two arguments are the sides of the board. The registered pairs 10 x 6, 12 x 5 and 20 x 3
// each give the 60 cells that the twelve pieces fill.
void CountRectangle(benchmark::State& state) {
  const Board board(int(state.range(0)), int(state.range(1)));
  const std::vector<Shape> pieces = Pentominoes();
  std::uint64_t solutions = 0;
  for (auto _ : state) {
    // Built inside the loop, so the time covers the solver's set-up as well as its search.
    const Solver solver(board, pieces, Moves::turnAndFlip);
    solutions = solver.Count(1'000'000).solutions;
    benchmark::DoNotOptimize(solutions);
  }
  state.counters["solutions"] = double(solutions);
}
BENCHMARK(CountRectangle)->Args({10, 6})->Args({12, 5})->Args({20, 3})->Unit(benchmark::kMillisecond);

// The same rectangles listed one solution at a time.
void ListRectangle(benchmark::State& state) {
  const Board board(int(state.range(0)), int(state.range(1)));
  const std::vector<Shape> pieces = Pentominoes();
  std::uint64_t solutions = 0;
  for (auto _ : state) {
    const Solver solver(board, pieces, Moves::turnAndFlip);
    // The visitor ignores the placements, so the difference from CountRectangle is what listing
    // costs over counting.
    solutions = solver.Enumerate(1'000'000, [](const std::vector<Placement>&) { return true; }).solutions;
    benchmark::DoNotOptimize(solutions);
  }
  state.counters["solutions"] = double(solutions);
}
BENCHMARK(ListRectangle)->Args({10, 6})->Args({12, 5})->Args({20, 3})->Unit(benchmark::kMillisecond);

// Collects the levels with at least minPieces pieces, in the order of the files and of the lines
// within them.
std::vector<LevelGrid> ShippedLevels(int minPieces) {
  std::vector<LevelGrid> grids;
  for (const char* file : {"8.Leader", "10.SteadyPro", "11.ColorfulPro", "3.dailylv3"}) {
    std::ifstream in(std::string(TESSERA_SOURCE_DIR) + "/assets/Level/" + file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The loop below works with string_views, so the text needs a named string that outlives it; a
    // temporary could be gone before the first line is decoded.
    const std::string text = buffer.str();
    for (std::string_view line : SplitLevelText(text)) {
      LevelGrid grid = DecodeLevelLine(line);
      // The empty test comes first, so a line that decodes to nothing is dropped before a puzzle
      // is made of it.
      if (!grid.empty() && int(PuzzleFromGrid(grid).pieces.size()) >= minPieces) {
        grids.push_back(std::move(grid));
      }
    }
  }
  return grids;
}

// Every shipped 10-piece level, translation only, counted to 1,000; reports the median per level.
void CountShippedTenPieceLevels(benchmark::State& state) {
  const std::vector<LevelGrid> grids = ShippedLevels(10);
  // Sums each level's time over the iterations. Dividing by the number of runs at the end gives
  // means, so median_ms is the median across levels of those means: totals of 6, 9 and 30 ms over
  // 3 runs report a median of 3 and a maximum of 10.
  std::vector<double> perLevel(grids.size(), 0.0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < grids.size(); ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      // Turning the grid into a puzzle is timed too, along with building the solver and counting.
      const LevelPuzzle p = PuzzleFromGrid(grids[i]);
      const Solver solver(p.board, p.pieces, Moves::translate);
      benchmark::DoNotOptimize(solver.Count(1000).solutions);
      perLevel[i] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
  }
  std::vector<double> sorted = perLevel;
  std::sort(sorted.begin(), sorted.end());
  const double runs = double(state.iterations());
  state.counters["levels"] = double(grids.size());
  state.counters["median_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2] / runs;
  state.counters["max_ms"] = sorted.empty() ? 0.0 : sorted.back() / runs;
}
BENCHMARK(CountShippedTenPieceLevels)->Unit(benchmark::kMillisecond);

// The same levels as rotate levels: quarter turns make the search four times wider per piece.
void CountTenPieceLevelsWithTurns(benchmark::State& state) {
  // The files are read before the loop and stay out of the time. The 10 is a lower bound, so
  // levels with more pieces are counted too.
  const std::vector<LevelGrid> grids = ShippedLevels(10);
  for (auto _ : state) {
    for (const LevelGrid& grid : grids) {
      const LevelPuzzle p = PuzzleFromGrid(grid);
      benchmark::DoNotOptimize(Solver(p.board, p.pieces, Moves::turn).Count(1000).solutions);
    }
  }
  state.counters["levels"] = double(grids.size());
}
BENCHMARK(CountTenPieceLevelsWithTurns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
