// CPU that a window costs while nothing moves: the game on its home screen after the opening animation,
// and a bare SDL program that only waits for events, each on its own virtual display (Xvfb), measured
// from the process's own user and system time over a fixed stretch.
//   tessera_bench_idle [PROGRAM]   PROGRAM: another build of tessera to measure instead of this one's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const char* gProgram = TESSERA_PROGRAM;

pid_t Spawn(const std::vector<std::string>& args, const char* display) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// User plus system seconds the process has used so far.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Share of one core the program uses from `settle` after its start for `span`.
void IdleCpu(benchmark::State& state, std::vector<std::string> args, std::chrono::seconds settle) {
  const char* display = ":87";
  const pid_t xvfb = Spawn({"/usr/bin/Xvfb", display, "-screen", "0", "720x1280x24", "-nolisten", "tcp"}, display);
  std::this_thread::sleep_for(1s);
  const auto data = std::filesystem::temp_directory_path() / ("tessera-idle-" + std::to_string(getpid()));
  if (args.size() == 1 && args[0] == gProgram) {
    args.insert(args.end(), {"--data-dir", data.string(), "--date", "2026-12-23"});
  }
  double share = 0;
  for (auto _ : state) {
    const pid_t program = Spawn(args, display);
    std::this_thread::sleep_for(settle);
    const double before = CpuSeconds(program);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(10s);
    const double used = CpuSeconds(program) - before;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Stop(program);
    if (before < 0) {
      state.SkipWithError("the program did not run");
      break;
    }
    share = used / wall;
    state.SetIterationTime(wall);
  }
  state.counters["core_percent"] = share * 100;
  Stop(xvfb);
  std::filesystem::remove_all(data);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1) gProgram = argv[1];
  // The home screen opens with an animation and, on a new day, the daily-login dialog: 4 s covers both.
  benchmark::RegisterBenchmark("IdleCpu/home_screen", IdleCpu, std::vector<std::string>{gProgram}, 4s)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("IdleCpu/bare_sdl_waiting", IdleCpu, std::vector<std::string>{TESSERA_BARE_SDL}, 2s)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
