// The level editor's live count on every shipped level: the time from a paint handing the grid to the
// counter (SolutionCounter::Start) to both counts being ready, as the status panel polls them. A
// frame is 16.7 ms; worst_ms over it means the panel shows "counting…" for more than a frame. Each
// level's time is its median over the iterations, so that another process taking the core for a
// moment does not count as the level's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/editor/SolutionCounter.h"
#include "game/rules/LevelText.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<tessera::LevelGrid> ShippedGrids() {
  std::vector<tessera::LevelGrid> grids;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TESSERA_SOURCE_DIR) + "/assets/Level")) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    for (std::string_view line : tessera::SplitLevelText(all)) {
      tessera::LevelGrid grid = tessera::DecodeLevelLine(line);
      if (!grid.empty()) grids.push_back(std::move(grid));
    }
  }
  return grids;
}

void LiveCountOfShippedLevels(benchmark::State& state) {
  const std::vector<tessera::LevelGrid> grids = ShippedGrids();
  tessera::SolutionCounter counter;
  std::vector<std::vector<double>> times(grids.size());
  double total = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < grids.size(); ++i) {
      const auto t0 = Clock::now();
      counter.Start(grids[i]);
      benchmark::DoNotOptimize(counter.Wait().rotate);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      times[i].push_back(ms);
      total += ms;
    }
  }
  std::vector<double> worst;
  for (std::vector<double>& t : times) {
    std::sort(t.begin(), t.end());
    worst.push_back(t.empty() ? 0.0 : t[t.size() / 2]);
  }
  const auto slowest = std::max_element(worst.begin(), worst.end());
  std::vector<double> sorted = worst;
  std::sort(sorted.begin(), sorted.end());
  state.counters["levels"] = double(grids.size());
  state.counters["worst_ms"] = slowest == worst.end() ? 0.0 : *slowest;
  state.counters["p99_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() * 99 / 100];
  state.counters["mean_ms"] = total / double(std::max<std::size_t>(1, grids.size() * state.iterations()));
  state.counters["over_a_frame"] =
      double(std::count_if(worst.begin(), worst.end(), [](double ms) { return ms > 1000.0 / 60; }));
}
BENCHMARK(LiveCountOfShippedLevels)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
