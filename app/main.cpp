// The tessera program: the game in a desktop window, or headless for tests and tools.
//
//   tessera [--data-dir DIR] [--assets DIR] [--seed N] [--date YYYY-MM-DD] [--scene NAME] [--debug]
//           [--device FILE]   (the simulated phone: ads, analytics, share; also TESSERA_DEVICE)
//           [--frames N --screenshot FILE]   (a window that closes itself after N frames)
//   tessera --headless [--script FILE | --frames N] [--screenshot FILE] [--draw-frames] ...
//   tessera --level MODE CHAPTER LEVEL ...   opens the game screen on that level (normal, rotate, daily)
//   tessera --scene Editor ...               the level editor
//   tessera --help                            the options; a bad option or script line exits 2

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "app/CommandLine.h"
#include "engine/assets/AssetStore.h"
#include "engine/driver/Runtime.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/World.h"
#include "game/app/GameHost.h"

int main(int argc, char** argv) {
  const std::span<const char* const> args(argv, static_cast<std::size_t>(argc));
  const tessera::CommandLine cli = tessera::CommandLine::Parse(args);
  if (!cli.Ok()) {
    std::fprintf(stderr, "tessera: %s\nRun 'tessera --help' for the options.\n", cli.error.c_str());
    return 2;
  }
  if (cli.help) {
    std::fputs(tessera::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  const bool headless = engine::DetectPlatformKind(args) == engine::PlatformKind::Headless;
  const std::filesystem::path dataDir = engine::ResolveDataDirectory(argc, argv);
  engine::SetupLog({cli.debug, headless ? std::nullopt : std::optional(dataDir / "tessera.log")});

  tessera::GameOptions options;
  options.runtime.headless = headless;
  options.runtime.drawHeadlessFrames = cli.drawFrames;
  if (cli.size) std::tie(options.runtime.width, options.runtime.height) = *cli.size;
  options.dataDir = dataDir;
  options.assets = engine::AssetStore::Locate(argc, argv);
  if (cli.scene) options.scene = *cli.scene;
  options.seed = cli.seed;
  if (cli.date) options.clock = std::make_unique<engine::FixedLocalClock>(*cli.date);
  if (cli.device) {
    options.deviceFile = *cli.device;
  } else if (const char* env = std::getenv("TESSERA_DEVICE"); env && *env) {
    options.deviceFile = env;
  }

  engine::World world;
  if (!tessera::StartGame(world, std::move(options))) return 1;
  if (cli.level) {
    if (const std::string why = tessera::OpenLevelAtStart(world, *cli.level); !why.empty()) {
      std::fprintf(stderr, "tessera: --level %s %d %d: %s\n", cli.level->mode.c_str(), cli.level->chapter,
                   cli.level->level, why.c_str());
      return 2;
    }
  }
  std::optional<std::filesystem::path> screenshot;
  if (cli.screenshot) screenshot = *cli.screenshot;
  if (!headless) return engine::RunWindowLoop(world, cli.frames.value_or(0), screenshot);

  if (cli.announceFirstFrame) {
    // For the start-up benchmark: it times the launch up to this line.
    world.Step(1.0 / 60.0);
    std::fputs("first frame\n", stdout);
    std::fflush(stdout);
  }
  engine::HeadlessRun run;
  if (cli.script) run.script = *cli.script;
  run.frames = cli.frames.value_or(1);
  run.screenshot = screenshot;
  return engine::RunHeadless(world, run);
}
