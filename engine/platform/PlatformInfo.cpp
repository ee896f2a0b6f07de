/*
 * Names the platform kinds and picks the one for this run, at compile time on Android and from the
 * arguments elsewhere.
 */
#include "engine/platform/PlatformInfo.h"

namespace engine {

std::string_view PlatformKindName(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::Desktop:
      return "desktop";
    case PlatformKind::Android:
      return "android";
    case PlatformKind::Headless:
      return "headless";
  }
  // Reached only by a value outside the enumerators.
  return "desktop";
}

PlatformKind DetectPlatformKind([[maybe_unused]] std::span<const char* const> args) {
#if defined(__ANDROID__)
  return PlatformKind::Android;
#else
  // Starts after the program name.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] != nullptr && std::string_view(args[i]) == "--headless") return PlatformKind::Headless;
  }
  return PlatformKind::Desktop;
#endif
}

}  // namespace engine
