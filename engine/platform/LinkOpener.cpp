/*
 * Checks links against a short list of schemes and passes the accepted ones to a replaceable
 * launcher. Open checks first, then records, then launches, so a launcher sees only links that
 * passed. The desktop launcher rewrites store links just before SDL gets them, which leaves the
 * recorded link as the caller gave it.
 */
#include "engine/platform/LinkOpener.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           // Only the text is lowercased, so prefixes must be written in lower case.
           return p == std::tolower(static_cast<unsigned char>(t));
         });
}

constexpr std::string_view kSchemes[] = {"http://", "https://", "market://"};

}  // namespace

LinkOpener::LinkOpener(Launcher launcher) : launcher_(std::move(launcher)) {}

std::unique_ptr<LinkOpener> LinkOpener::ForPlatform(PlatformKind kind) {
  if (kind == PlatformKind::Headless) return std::make_unique<LinkOpener>();
  return std::make_unique<LinkOpener>([](const std::string& url) {
    const std::string target = ForDesktop(url);
    if (SDL_OpenURL(target.c_str()) != 0) {
      spdlog::warn("The system could not open {}: {}", target, SDL_GetError());
      return false;
    }
    return true;
  });
}

bool LinkOpener::IsAllowed(std::string_view url) {
  const auto scheme = std::find_if(std::begin(kSchemes), std::end(kSchemes),
                                   [url](std::string_view s) { return StartsWithNoCase(url, s); });
  // A bare scheme with nothing after it is refused too.
  if (scheme == std::end(kSchemes) || url.size() == scheme->size()) return false;
  return std::all_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted.
    return u > 0x20 && u != 0x7f;
  });
}

std::string LinkOpener::ForDesktop(const std::string& url) {
  constexpr std::string_view kDetails = "market://details?";
  if (!StartsWithNoCase(url, kDetails)) return url;
  return "https://play.google.com/store/apps/details?" + url.substr(kDetails.size());
}

bool LinkOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    spdlog::warn("Not opening '{}': only http, https and market links are opened", url);
    return false;
  }
  // Recorded before the launch, so a link the system then refuses still counts as opened.
  opened_.push_back(url);
  if (!launcher_) {
    spdlog::info("Link (not opened in a headless run): {}", url);
    return true;
  }
  spdlog::info("Opening link {}", url);
  return launcher_(url);
}

}  // namespace engine
