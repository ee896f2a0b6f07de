#pragma once

#include <filesystem>
#include <optional>

namespace engine {

struct LogOptions {
  bool debug = false;                         // debug lines are for developers chasing a fault
  std::optional<std::filesystem::path> file;  // usually DataDirectory / "tessera.log"
};

// Installs the default spdlog logger: console (stderr) plus, when asked, a file that is appended to.
// Every log line of the engine and the game goes through spdlog's default logger. A file that cannot be
// opened is reported on the console and skipped.
void SetupLog(const LogOptions& options);

}  // namespace engine
