#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PlatformInfo.h"

namespace engine {

// Opens a link outside the app: a web page or the store page. Only http, https and market links are
// accepted, and the link reaches the system as one argument, never through a shell. Every link opened
// or refused is logged. A world service, and the game's one way to open a link: the rating prompt, the
// store page and the promotions all come through it.
class LinkOpener {
 public:
  // Hands a checked link to the system; false when the system refused it.
  using Launcher = std::function<bool(const std::string& url)>;

  // Without a launcher links are only logged, as in a headless run.
  explicit LinkOpener(Launcher launcher = {});
  // The desktop's default handler through SDL; headless runs only log.
  static std::unique_ptr<LinkOpener> ForPlatform(PlatformKind kind);
  // A phone's own activity takes over from the desktop's browser: checked links go to it instead.
  void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

  // True when the link was accepted and handed over (or, without a launcher, logged).
  bool Open(const std::string& url);
  // http://, https:// or market:// (any case) followed by printable text without spaces.
  static bool IsAllowed(std::string_view url);
  // The desktop has no store app: a market details link becomes the store's web page.
  static std::string ForDesktop(const std::string& url);

  // The accepted links, oldest first.
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  Launcher launcher_;
  std::vector<std::string> opened_;
};

}  // namespace engine
