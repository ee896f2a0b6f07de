#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/platform/LocalClock.h"
#include "game/app/GameHost.h"

namespace tessera {

// The program's options, each value already checked whole: a number is all digits and in range, a
// date is a real calendar day, a level names an existing mode with numbers from 1.
struct CommandLine {
  bool help = false;
  bool headless = false;
  bool debug = false;
  bool drawFrames = false;
  bool announceFirstFrame = false;
  std::optional<std::string> dataDir;
  std::optional<std::string> assets;
  std::optional<std::string> scene;
  std::optional<std::string> script;
  std::optional<std::string> screenshot;
  std::optional<std::string> device;
  std::optional<std::uint64_t> seed;
  std::optional<engine::LocalDateTime> date;
  std::optional<int> frames;
  std::optional<LevelChoice> level;
  // The window's or the headless frame's size in pixels: any shape, a phone's 1080 2340 included.
  std::optional<std::pair<int, int>> size;

  static constexpr int kMaxFrames = 216000;  // an hour at 60 frames a second
  static constexpr int kMinSide = 90;
  static constexpr int kMaxSide = 8192;

  // Empty on success; otherwise one line that names the option and what is wrong with it.
  std::string error;
  bool Ok() const { return error.empty(); }

  // args[0] is the program.
  static CommandLine Parse(std::span<const char* const> args);
  // The options, one a line, for --help.
  static std::string Usage();
};

// "YYYY-MM-DD" naming a day that exists (2026-02-29 does not); nullopt otherwise.
std::optional<engine::LocalDateTime> ParseCalendarDate(std::string_view text);

}  // namespace tessera
