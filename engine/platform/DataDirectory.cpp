/*
 * Picks the one directory the program writes to and makes sure it exists. The command-line flag is
 * tried first, then three environment variables, then a folder under the working directory. The
 * choice is made absolute before the directory is created, and a failure there switches to the
 * system's temporary folder. The environment is read through a passed-in lookup, so the choice can
 * be exercised without touching the real process.
 */
#include "engine/platform/DataDirectory.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kFlag = "--data-dir";
constexpr std::string_view kFolderName = "tessera";

// Turns a present but empty value into nullopt, so an exported but blank variable falls through to
// the next source.
std::optional<std::string> NonEmpty(std::optional<std::string> value) {
  if (value && value->empty()) return std::nullopt;
  return value;
}

std::optional<std::string> FlagValue(std::span<const char* const> args) {
  std::optional<std::string> found;
  // Skips args[0], the program. A later flag wins over an earlier one, as shells users expect.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == nullptr) break;
    const std::string_view arg = args[i];
    if (arg == kFlag) {
      // A missing or empty next argument leaves an earlier valid value in place; when there is
      // one, ++i consumes it so it isn't read as a flag itself.
      if (i + 1 < args.size() && args[i + 1] != nullptr && args[i + 1][0] != '\0') {
        found = args[++i];
      } else {
        spdlog::error("--data-dir needs a directory; ignoring it");
      }
    } else if (arg.starts_with(kFlag) && arg.size() > kFlag.size() && arg[kFlag.size()] == '=') {
      const std::string_view value = arg.substr(kFlag.size() + 1);
      if (value.empty()) {
        spdlog::error("--data-dir= needs a directory; ignoring it");
      } else {
        found = std::string(value);
      }
    }
  }
  return found;
}

bool EnsureDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::error_code statError;
  // The verdict comes from this check, not from create_directories, which also returns false when
  // the directory already exists.
  if (std::filesystem::is_directory(dir, statError)) return true;
  // Keeps the creation error when there is one, as it says more than the failed check.
  if (!ec) ec = statError;
  spdlog::error("Cannot create the data directory '{}': {}", dir.string(),
                ec ? ec.message() : std::string("not a directory"));
  return false;
}

}  // namespace

EnvLookup ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::filesystem::path DataDirectoryFromArgs(std::span<const char* const> args, const EnvLookup& env) {
  if (auto flag = FlagValue(args)) return *flag;
  if (auto dir = NonEmpty(env("TESSERA_DATA_DIR"))) return *dir;
  if (auto xdg = NonEmpty(env("XDG_DATA_HOME"))) return std::filesystem::path(*xdg) / kFolderName;
  if (auto home = NonEmpty(env("HOME"))) return std::filesystem::path(*home) / ".local" / "share" / kFolderName;
  return std::filesystem::path(".") / kFolderName;
}

// Absolute, so that paths built on it (file:// links to cached pictures among them) mean the same
// whatever the working folder is when they are used.
std::filesystem::path Absolute(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  // lexically_normal works on the text alone: "/a/b/../c" becomes "/a/c" without looking at the
  // disk or resolving symlinks.
  return ec ? dir : absolute.lexically_normal();
}

std::filesystem::path ResolveDataDirectory(std::span<const char* const> args, const EnvLookup& env) {
  const std::filesystem::path wanted = Absolute(DataDirectoryFromArgs(args, env));
  if (EnsureDirectory(wanted)) return wanted;
  std::error_code ec;
  std::filesystem::path fallback = std::filesystem::temp_directory_path(ec);
  if (ec) fallback = ".";
  fallback /= kFolderName;
  spdlog::error("Using '{}' as the data directory instead; progress will not outlive this machine's temp files",
                fallback.string());
  EnsureDirectory(fallback);
  return fallback;
}

std::filesystem::path ResolveDataDirectory(int argc, const char* const* argv) {
  // A zero or negative argc gives an empty span, so argv isn't read.
  const std::span<const char* const> args(argv, argc > 0 ? static_cast<std::size_t>(argc) : 0U);
  return ResolveDataDirectory(args, ProcessEnvironment());
}

}  // namespace engine
