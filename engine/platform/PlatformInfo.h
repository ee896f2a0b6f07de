#pragma once

#include <span>
#include <string_view>

namespace engine {

// The app's identity on the store; the store link is "market://details?id=" + this.
inline constexpr std::string_view kPackageName = "com.tessera.puzzle";

enum class PlatformKind { Desktop, Android, Headless };

std::string_view PlatformKindName(PlatformKind kind);

// Android builds are always Android; elsewhere "--headless" on the command line selects the headless run.
PlatformKind DetectPlatformKind(std::span<const char* const> args);

}  // namespace engine
