// The tessera program: the game in a desktop window, or headless for tests and tools.
//
//   tessera [--data-dir DIR] [--assets DIR] [--seed N] [--date YYYY-MM-DD] [--scene NAME] [--debug]
//           [--device FILE]   (the simulated phone: ads, analytics, share; also TESSERA_DEVICE)
//           [--frames N --screenshot FILE]   (a window that closes itself after N frames)
//   tessera --headless [--script FILE | --frames N] [--screenshot FILE] [--draw-frames] ...
//   tessera --script FILE ...                plays the script in the window, at the frame rate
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
#include <vector>

#include "app/CommandLine.h"
#include "engine/assets/AssetStore.h"
#include "engine/driver/Runtime.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/app/GameHost.h"

int main(int argc, char** argv) {
  const std::span<const char* const> args(argv, static_cast<std::size_t>(argc));
  const tessera::CommandLine cli = tessera::CommandLine::Parse(args);
  if (!cli.Ok()) {
    std::fprintf(stderr, "tessera: %s\n", cli.error.c_str());
    return 2;
  }
  if (cli.help) {
    std::fputs(tessera::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  // Everything below reads the checked options, never argv again: "--data-dir --headless" must not
  // count as --headless, nor "--assets=DIR" be missed.
  if (const std::string why = cli.MakeDataDir(); !why.empty()) {
    std::fprintf(stderr, "tessera: %s\n", why.c_str());
    return 2;
  }
  const bool headless = cli.headless;
  std::vector<const char*> dataDirArgs = {args[0]};
  if (cli.dataDir) dataDirArgs.insert(dataDirArgs.end(), {"--data-dir", cli.dataDir->c_str()});
  const std::filesystem::path dataDir = engine::ResolveDataDirectory(dataDirArgs, engine::ProcessEnvironment());
  engine::SetupLog({cli.debug, headless ? std::nullopt : std::optional(dataDir / "tessera.log")});

  tessera::GameOptions options;
  options.runtime.headless = headless;
  options.runtime.drawHeadlessFrames = cli.drawFrames;
  options.dataDir = dataDir;
  options.assets = cli.assets ? std::filesystem::path(*cli.assets) : engine::AssetStore::Locate();
  if (cli.scene) options.scene = *cli.scene;
  options.seed = cli.seed;
  if (cli.date) options.clock = std::make_unique<engine::FixedLocalClock>(*cli.date);
  if (cli.device) options.deviceFile = *cli.device;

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
  engine::HeadlessRun run;
  if (cli.script) run.script = *cli.script;
  run.frames = cli.frames.value_or(1);
  run.screenshot = screenshot;
  if (!headless) {
    return cli.script ? engine::RunWindowScript(world, run)
                      : engine::RunWindowLoop(world, cli.frames.value_or(0), screenshot);
  }

  if (cli.announceFirstFrame) {
    // For the start-up benchmark, which times the launch up to this line: the first frame that shows the
    // opening screen, its buttons drawn (the first frame draws only the background while it fades in).
    int frame = 0;
    const engine::Renderer* renderer = world.Service<engine::Renderer>();
    while (frame < 120) {
      world.Step(1.0 / 60.0);
      ++frame;
      const bool buttons = !world.FindObjectsOfType<engine::Button>().empty();
      if (buttons && renderer && !renderer->LastFrameStats().skipped && renderer->LastFrameStats().graphics > 1) break;
    }
    std::fprintf(stdout, "first frame that shows the screen: %d\n", frame);
    std::fflush(stdout);
  }
  return engine::RunHeadless(world, run);
}
