// Cold start of the whole program, headless, with the real assets: from launch until the first frame
// that shows the home screen with its buttons drawn (frame 2: the first draws only the background while
// home fades in), which the program announces on its output. Beside it, in the same run, a bare SDL
// program that opens a 720 x 1280 software renderer, draws once and says so. Peak memory is that of the
// whole run.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Run {
  double seconds = 0;
  long peakKiB = 0;
  bool ok = false;
};

Run Launch(const std::filesystem::path& dataDir, bool firstRun, bool bare = false) {
  if (firstRun) std::filesystem::remove_all(dataDir);
  const std::string dir = dataDir.string();
  int out[2];
  if (pipe(out) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (bare) execl(TESSERA_BARE_SDL, TESSERA_BARE_SDL, static_cast<char*>(nullptr));
    execl(TESSERA_PROGRAM, TESSERA_PROGRAM, "--headless", "--frames", "0", "--draw-frames", "--announce-first-frame",
          "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  Run r;
  char buffer[64];
  const ssize_t got = read(out[0], buffer, sizeof buffer);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  r.peakKiB = usage.ru_maxrss;
  r.ok = got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

void ColdStart(benchmark::State& state, bool firstRun) {
  const auto dataDir = std::filesystem::temp_directory_path() / ("tessera-coldstart-" + std::to_string(getpid()));
  long peak = 0;
  if (!firstRun) Launch(dataDir, true);  // the save store a returning player has
  for (auto _ : state) {
    const Run r = Launch(dataDir, firstRun);
    if (!r.ok) {
      state.SkipWithError("the program failed");
      break;
    }
    state.SetIterationTime(r.seconds);
    peak = std::max(peak, r.peakKiB);
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
  std::filesystem::remove_all(dataDir);
}

// A fresh install builds and saves every record; later starts read them.
BENCHMARK_CAPTURE(ColdStart, first_install, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(ColdStart, returning_player, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BareSdl(benchmark::State& state) {
  long peak = 0;
  for (auto _ : state) {
    const Run r = Launch({}, false, true);
    if (!r.ok) {
      state.SkipWithError("the bare program failed");
      break;
    }
    state.SetIterationTime(r.seconds);
    peak = std::max(peak, r.peakKiB);
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
