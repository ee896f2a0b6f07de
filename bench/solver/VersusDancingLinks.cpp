// The solver against the dancing-links reference on the same rows, interleaved in one run: each
// iteration times ours, then the reference, on the same problem, and checks that they agree.
// Counters: ours_ms and dlx_ms (medians over the iterations) and ratio = dlx_ms / ours_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench/solver/DancingLinks.h"
#include "bench/solver/Pentominoes.h"
#include "game/rules/LevelPuzzle.h"
#include "game/rules/LevelText.h"
#include "game/rules/Solver.h"

namespace {

using namespace tessera;
using namespace tessera::solver;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Problem {
  Board board;
  std::vector<Shape> pieces;
  Moves moves = Moves::translate;
};

// Ours lists (or counts) and builds every solution it is asked for; the reference walks its rows.
void Compare(benchmark::State& state, const Problem& p, std::uint64_t limit, bool list) {
  std::vector<double> ours;
  std::vector<double> dlx;
  std::uint64_t solutions = 0;
  std::uint64_t oursNodes = 0;
  std::uint64_t dlxNodes = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    const Solver solver(p.board, p.pieces, p.moves);
    const CountResult r = list ? solver.Enumerate(limit, [](const std::vector<Placement>& s) { return !s.empty(); })
                               : solver.Count(limit);
    const double oursMs = Ms(t0);
    t0 = Clock::now();
    bench::DancingLinks reference(p.board, p.pieces, p.moves);
    std::uint64_t visited = 0;
    void (*walk)(const std::vector<int>&, void*) = [](const std::vector<int>& rows, void* seen) {
      *static_cast<std::uint64_t*>(seen) += !rows.empty();
    };
    const bench::DancingLinks::Result d = reference.Count(limit, list ? walk : nullptr, &visited);
    const double dlxMs = Ms(t0);
    if (d.solutions != r.solutions) {
      state.SkipWithError("the solver and the reference disagree");
      return;
    }
    state.SetIterationTime(oursMs / 1000.0);
    ours.push_back(oursMs);
    dlx.push_back(dlxMs);
    solutions = r.solutions;
    oursNodes = r.nodes;
    dlxNodes = d.nodes;
  }
  state.counters["solutions"] = double(solutions);
  state.counters["ours_ms"] = Median(ours);
  state.counters["dlx_ms"] = Median(dlx);
  state.counters["ratio"] = Median(dlx) / Median(ours);
  state.counters["ours_nodes"] = double(oursNodes);
  state.counters["dlx_nodes"] = double(dlxNodes);
}

Problem Rectangle() { return {Board(10, 6), bench::Pentominoes(), Moves::turnAndFlip}; }

Problem SquareWithHole() {
  Board board(8, 8);
  for (int r = 3; r < 5; ++r) {
    for (int c = 3; c < 5; ++c) board.SetOpen({c, r}, false);
  }
  return {board, bench::Pentominoes(), Moves::turnAndFlip};
}

void CountRectangleVsDlx(benchmark::State& state) { Compare(state, Rectangle(), 1'000'000, false); }
void ListRectangleVsDlx(benchmark::State& state) { Compare(state, Rectangle(), 1'000'000, true); }
void CountSquareWithHoleVsDlx(benchmark::State& state) { Compare(state, SquareWithHole(), 1'000'000, false); }
void ListSquareWithHoleVsDlx(benchmark::State& state) { Compare(state, SquareWithHole(), 1'000'000, true); }
BENCHMARK(CountRectangleVsDlx)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ListRectangleVsDlx)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CountSquareWithHoleVsDlx)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ListSquareWithHoleVsDlx)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// 60 rotate levels of 12 pieces from our level generator (seeds 1 to 3), kept as data so that the
// figures do not move with the generator.
std::vector<Problem> RotateLevels() {
  std::vector<Problem> levels;
  std::ifstream in(std::string(TESSERA_SOURCE_DIR) + "/bench/solver/Rotate12Levels.txt");
  for (std::string line; std::getline(in, line);) {
    const LevelPuzzle p = PuzzleFromGrid(DecodeLevelLine(line));
    levels.push_back({p.board, p.pieces, Moves::turn});
  }
  return levels;
}

// Every level counted to 1,000 as the editor counts; worst_ms is the slowest level (median of the
// iterations), worst_level its line in the file.
void CountRotateLevels(benchmark::State& state) {
  const std::vector<Problem> levels = RotateLevels();
  std::vector<std::vector<double>> times(levels.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const auto t0 = Clock::now();
      const Solver solver(levels[i].board, levels[i].pieces, levels[i].moves);
      benchmark::DoNotOptimize(solver.Count(1000).solutions);
      times[i].push_back(Ms(t0));
    }
  }
  std::size_t worst = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (Median(times[i]) > Median(times[worst])) worst = i;
  }
  state.counters["levels"] = double(levels.size());
  state.counters["worst_ms"] = levels.empty() ? 0.0 : Median(times[worst]);
  state.counters["worst_level"] = double(worst + 1);
}
BENCHMARK(CountRotateLevels)->Iterations(5)->Unit(benchmark::kMillisecond);

// The reference on the level slowest for ours among those where it does the same work (no two pieces
// alike, which it would tell apart).
void CountWorstRotateLevelVsDlx(benchmark::State& state) {
  std::vector<Problem> levels = RotateLevels();
  std::erase_if(levels, [](const Problem& p) {
    return Solver(p.board, p.pieces, p.moves).PieceTypeCount() != int(p.pieces.size());
  });
  if (levels.empty()) {
    state.SkipWithError("no rotate levels");
    return;
  }
  std::size_t worst = 0;
  double worstMs = -1;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::vector<double> times;
    for (int run = 0; run < 3; ++run) {
      const auto t0 = Clock::now();
      benchmark::DoNotOptimize(Solver(levels[i].board, levels[i].pieces, levels[i].moves).Count(1000).solutions);
      times.push_back(Ms(t0));
    }
    if (Median(times) > worstMs) {
      worstMs = Median(times);
      worst = i;
    }
  }
  Compare(state, levels[worst], 1000, false);
}
BENCHMARK(CountWorstRotateLevelVsDlx)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
