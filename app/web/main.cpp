// The tessera page: the game in a browser. The page (web/tessera-pre.js) has mounted the save folder
// from IndexedDB at /data and passes the query's choices as arguments (the simulated phone's device
// file, a fixed day or seed).

#include <emscripten.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/CommandLine.h"
#include "engine/driver/BrowserLoop.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "game/app/GameHost.h"

namespace {

void FailPage(const std::string& why) {
  EM_ASM(
      {
        if (Module.tesseraFailed) Module.tesseraFailed(UTF8ToString($0));
      },
      why.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> args(argv, static_cast<std::size_t>(argc));
  const tessera::CommandLine cli = tessera::CommandLine::Parse(args);
  if (!cli.Ok()) {
    FailPage("The page's settings are not understood: " + cli.error);
    return 2;
  }
  engine::SetupLog({cli.debug, std::nullopt});

  tessera::GameOptions options;
  options.dataDir = "/data";
  options.assets = "/assets";
  if (cli.scene) options.scene = *cli.scene;
  options.seed = cli.seed;
  if (cli.date) options.clock = std::make_unique<engine::FixedLocalClock>(*cli.date);
  if (cli.device) options.deviceFile = *cli.device;

  // The page outlives main: the world lives as long as the page.
  static std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  if (!tessera::StartGame(*world, std::move(options))) {
    FailPage("The game's files could not be loaded.");
    return 1;
  }
  if (cli.level) {
    if (const std::string why = tessera::OpenLevelAtStart(*world, *cli.level); !why.empty()) {
      spdlog::error("level {} {} {}: {}", cli.level->mode, cli.level->chapter, cli.level->level, why);
    }
  }
  engine::RunBrowserLoop(*world);
  return 0;
}
