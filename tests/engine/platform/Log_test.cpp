/*
 * Checks that the debug switch decides what reaches the log file, and that logging survives a file
 * it cannot open. SetupLog is called several times in one process, so the checks also depend on a
 * later call replacing the earlier settings.
 */
#include "engine/platform/Log.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <random>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(Log, FileGetsInfoAndDebugOnlyWhenAsked) {
  const fs::path dir = fs::temp_directory_path() / ("tessera-log-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  const fs::path file = dir / "tessera.log";

  SetupLog({.debug = false, .file = file});
  spdlog::debug("hidden debug line");
  spdlog::info("visible info line");
  spdlog::default_logger()->flush();
  // The same file is opened a second time, and the first info line must still be there afterwards.
  SetupLog({.debug = true, .file = file});
  spdlog::debug("shown debug line");
  spdlog::default_logger()->flush();

  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  EXPECT_EQ(text.str().find("hidden debug line"), std::string::npos);
  EXPECT_NE(text.str().find("visible info line"), std::string::npos);
  EXPECT_NE(text.str().find("shown debug line"), std::string::npos);

  // A log file that cannot be opened must not stop the game.
  SetupLog({.debug = false, .file = dir / "tessera.log" / "nested.log"});
  spdlog::info("still logging");
  // Default options replace the ones that name the folder about to be removed.
  SetupLog({});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
