#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/LocalClock.h"
#include "game/app/GameHost.h"

namespace tessera {

// The program's options, each value already checked whole: a number is all digits and in range, a
// date is a real calendar day, a level names an existing mode with numbers from 1, a scene is one the
// game has, a device file is a regular JSON file of a sensible size, a screenshot goes to a regular or
// a new file, the data and assets folders are names the system can take and not files.
// TESSERA_DATA_DIR, TESSERA_ASSETS and TESSERA_DEVICE stand in for their options and are checked alike.
struct CommandLine {
  bool help = false;
  bool headless = false;
  bool debug = false;
  bool drawFrames = false;
  bool announceFirstFrame = false;
  std::optional<std::string> dataDir;
  std::string dataDirSource;  // "--data-dir" or "TESSERA_DATA_DIR", for messages
  std::optional<std::string> assets;
  std::optional<std::string> scene;
  std::optional<std::string> script;
  std::optional<std::string> screenshot;
  std::optional<std::string> device;
  std::optional<std::uint64_t> seed;
  std::optional<engine::LocalDateTime> date;
  std::optional<int> frames;
  std::optional<LevelChoice> level;

  static constexpr int kMaxFrames = 216000;  // an hour at 60 frames a second
  // Room is left in a path for the longest file name the folder may get.
  static constexpr std::size_t kMaxNameLength = 255;
  static constexpr std::size_t kMaxDataDirLength = 4096 - kMaxNameLength - 1;
  static constexpr std::size_t kMaxDeviceFileBytes = 1 << 20;

  // Empty on success; otherwise one line that names the option and what is wrong with it.
  std::string error;
  bool Ok() const { return error.empty(); }

  // args[0] is the program.
  static CommandLine Parse(std::span<const char* const> args,
                           const engine::EnvLookup& env = engine::ProcessEnvironment());
  // Creates the data folder that was asked for; empty when it is there, else one line saying why not.
  std::string MakeDataDir() const;
  // The options, one a line, for --help.
  static std::string Usage();

 private:
  static CommandLine ParseArguments(std::span<const char* const> args);
};

// "YYYY-MM-DD" naming a day that exists (2026-02-29 does not); nullopt otherwise.
std::optional<engine::LocalDateTime> ParseCalendarDate(std::string_view text);

}  // namespace tessera
