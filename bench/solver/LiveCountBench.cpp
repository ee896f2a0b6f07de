// The level editor's live count on every shipped level: the time from a paint handing the grid to the
// counter (SolutionCounter::Start) to the panel showing its solutions, and then its difficulty. The
// panel looks once a frame, so a figure ready within a frame of the paint is shown in the next one;
// count_over_a_frame says how many levels keep the designer reading "counting…" longer. Each level's
// time is its median over the iterations, so that another process taking the core for a moment does
// not count as the level's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/common/ShippedLevels.h"
#include "game/editor/SolutionCounter.h"
#include "game/rules/LevelText.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;

std::vector<tessera::LevelGrid> ShippedGrids() {
  std::vector<tessera::LevelGrid> grids;
  for (const std::string& line : tessera::bench::ShippedLevelLines()) grids.push_back(tessera::DecodeLevelLine(line));
  return grids;
}

void Report(benchmark::State& state, const std::string& name, std::vector<double> perLevel) {
  std::vector<double> sorted = perLevel;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (double ms : perLevel) total += ms;
  state.counters[name + "_worst_ms"] = sorted.empty() ? 0.0 : sorted.back();
  state.counters[name + "_p99_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() * 99 / 100];
  state.counters[name + "_mean_ms"] = total / double(std::max<std::size_t>(1, perLevel.size()));
  state.counters[name + "_over_a_frame"] =
      double(std::count_if(perLevel.begin(), perLevel.end(), [](double ms) { return ms > kFrameMs; }));
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void LiveCountOfShippedLevels(benchmark::State& state) {
  const std::vector<tessera::LevelGrid> grids = ShippedGrids();
  tessera::SolutionCounter counter;
  std::vector<std::vector<double>> counted(grids.size());
  std::vector<std::vector<double>> rated(grids.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < grids.size(); ++i) {
      const auto t0 = Clock::now();
      counter.Start(grids[i]);
      benchmark::DoNotOptimize(counter.Wait(false).rotate);
      counted[i].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      benchmark::DoNotOptimize(counter.Wait().rotateDifficulty.tries);
      rated[i].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  std::vector<double> countedMs;
  std::vector<double> ratedMs;
  for (std::size_t i = 0; i < grids.size(); ++i) {
    countedMs.push_back(Median(counted[i]));
    ratedMs.push_back(Median(rated[i]));
  }
  state.counters["levels"] = double(grids.size());
  Report(state, "count", countedMs);
  Report(state, "rated", ratedMs);
}
BENCHMARK(LiveCountOfShippedLevels)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
