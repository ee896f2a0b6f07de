#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace engine {

// Reads an environment variable; returns nullopt when it is unset. Tests pass their own table.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

EnvLookup ProcessEnvironment();

// The directory that holds the save store, the download cache and the log file.
// Precedence: "--data-dir DIR" (or "--data-dir=DIR") on the command line, then TESSERA_DATA_DIR, then
// $XDG_DATA_HOME/tessera, then $HOME/.local/share/tessera. Empty values count as unset.
std::filesystem::path DataDirectoryFromArgs(std::span<const char* const> args, const EnvLookup& env);

// As above, and creates the directory. When it cannot be created the error is logged and a directory
// under the system's temporary folder is used instead, so the game can still run (without lasting saves).
std::filesystem::path ResolveDataDirectory(std::span<const char* const> args, const EnvLookup& env);
std::filesystem::path ResolveDataDirectory(int argc, const char* const* argv);

}  // namespace engine
