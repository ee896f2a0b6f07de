// The tessera program: the game in a desktop window, or headless for tests and tools.
//
//   tessera [--data-dir DIR] [--assets DIR] [--seed N] [--date YYYY-MM-DD] [--scene NAME] [--debug]
//           [--device FILE]   (the simulated phone: ads, analytics, share; also TESSERA_DEVICE)
//           [--frames N --screenshot FILE]   (a window that closes itself after N frames)
//   tessera --headless [--script FILE | --frames N] [--screenshot FILE] [--draw-frames] ...
//   tessera --level MODE CHAPTER LEVEL ...   opens the game screen on that level (normal, rotate, daily)
//   tessera --scene Editor ...               the level editor
//   tessera --help

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/driver/Runtime.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/World.h"
#include "game/app/GameHost.h"

namespace {

constexpr const char* kUsage = R"(Usage: tessera [options]
  --data-dir DIR             where the save store lives (also TESSERA_DATA_DIR)
  --assets DIR               the assets folder (also TESSERA_ASSETS)
  --level MODE CHAPTER LEVEL opens the game screen on one level: normal 3 12, rotate 1 5, daily 2 40
  --scene NAME               Game (the default), Editor (the level editor) or Demo (the widgets)
  --date YYYY-MM-DD          a fixed local day
  --seed N                   seeds the random generator
  --device FILE              the simulated phone: ads, analytics, share (also TESSERA_DEVICE)
  --debug                    debug log lines
  --headless                 no window: software rendering, silent audio, a fixed 60 Hz step
  --script FILE              headless: play a script
  --frames N                 run N frames (then save --screenshot FILE, if given)
  --screenshot FILE          save the last frame as PNG
  --help                     this text
)";

// The value after `flag`, if the flag is there.
const char* Value(std::span<const char* const> args, std::string_view flag) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == flag) return args[i + 1];
  }
  return nullptr;
}

bool Has(std::span<const char* const> args, std::string_view flag) {
  for (const char* a : args) {
    if (a == flag) return true;
  }
  return false;
}

// "YYYY-MM-DD" as midnight local time on a fixed clock; null when the text is not a date.
std::unique_ptr<engine::LocalClock> FixedDate(const char* text) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(text, "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return nullptr;
  auto clock = std::make_unique<engine::FixedLocalClock>();
  clock->Set({y, m, d, 12, 0, 0});
  return clock;
}

int ParseInt(const char* text, int fallback) {
  if (!text) return fallback;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  return end && *end == '\0' && v >= 0 && v < 100000000 ? static_cast<int>(v) : fallback;
}

// `--level MODE CHAPTER LEVEL`; nullopt (logged when malformed) otherwise.
std::optional<tessera::LevelChoice> LevelArgument(std::span<const char* const> args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (std::string_view(args[i]) != "--level") continue;
    const int chapter = i + 2 < args.size() ? ParseInt(args[i + 2], 0) : 0;
    const int level = i + 3 < args.size() ? ParseInt(args[i + 3], 0) : 0;
    if (chapter < 1 || level < 1) {
      spdlog::error("--level expects MODE CHAPTER LEVEL, as in --level normal 1 5; starting at home");
      return std::nullopt;
    }
    return tessera::LevelChoice{args[i + 1], chapter, level};
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> args(argv, static_cast<std::size_t>(argc));
  if (Has(args, "--help") || Has(args, "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const bool headless = engine::DetectPlatformKind(args) == engine::PlatformKind::Headless;
  const std::filesystem::path dataDir = engine::ResolveDataDirectory(argc, argv);
  engine::SetupLog({Has(args, "--debug"), headless ? std::nullopt : std::optional(dataDir / "tessera.log")});

  tessera::GameOptions options;
  options.runtime.headless = headless;
  options.runtime.drawHeadlessFrames = Has(args, "--draw-frames");
  options.dataDir = dataDir;
  options.assets = engine::AssetStore::Locate(argc, argv);
  if (const char* scene = Value(args, "--scene")) options.scene = scene;
  if (const char* seed = Value(args, "--seed")) options.seed = static_cast<std::uint64_t>(ParseInt(seed, 0));
  if (const char* date = Value(args, "--date")) {
    options.clock = FixedDate(date);
    if (!options.clock) spdlog::error("--date {}: expected YYYY-MM-DD; using the system clock", date);
  }

  options.level = LevelArgument(args);
  if (const char* device = Value(args, "--device")) {
    options.deviceFile = device;
  } else if (const char* env = std::getenv("TESSERA_DEVICE"); env && *env) {
    options.deviceFile = env;
  }

  engine::World world;
  if (!tessera::StartGame(world, std::move(options))) return 1;
  std::optional<std::filesystem::path> screenshot;
  if (const char* shot = Value(args, "--screenshot")) screenshot = shot;
  if (!headless) return engine::RunWindowLoop(world, ParseInt(Value(args, "--frames"), 0), screenshot);

  if (Has(args, "--announce-first-frame")) {
    // For the start-up benchmark: it times the launch up to this line.
    world.Step(1.0 / 60.0);
    std::fputs("first frame\n", stdout);
    std::fflush(stdout);
  }
  engine::HeadlessRun run;
  if (const char* script = Value(args, "--script")) run.script = script;
  run.frames = ParseInt(Value(args, "--frames"), 1);
  run.screenshot = screenshot;
  return engine::RunHeadless(world, run);
}
