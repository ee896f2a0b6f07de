/*
 * Checks which links may leave the game and what happens to them. LinkOpener is given a launcher
 * callback that records what it receives, so filtering, launching and logging can be seen without
 * starting a browser. The per-platform behaviour follows: a headless run just logs, and the
 * desktop turns market links into web addresses. AppTask is checked here too, for whether leaving
 * the game ends the run.
 */
#include "engine/platform/LinkOpener.h"

#include <gtest/gtest.h>

#include "engine/platform/AppTask.h"
#include "tests/engine/render/LogCapture.h"

namespace {

using engine::LinkOpener;

TEST(LinkOpener, OpensOnlyHttpHttpsAndMarketLinksAsOneArgument) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/page?a=1&b=2", true},
      {"HTTP://example.org", true},
      {"market://details?id=com.tessera.puzzle", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;end", false},
      {"https://", false},                      // nothing after the scheme
      {"https://example.org/a b", false},       // a space would split it for a careless opener
      {"https://example.org/\n--evil", false},  // control characters
      {"https://example.org/$(reboot)", true},  // no shell sees it: only the argument
      {"", false},
      {" https://example.org", false},
  };
  for (const Case& c : cases) {
    // A fresh list and opener for each case keep an earlier link from being counted as this one's.
    std::vector<std::string> launched;
    LinkOpener links([&launched](const std::string& url) {
      launched.push_back(url);
      return true;
    });
    engine::testing::LogCapture log;
    EXPECT_EQ(links.Open(c.url), c.opened) << c.url;
    if (c.opened) {
      // One entry equal to the input proves the link reached the launcher once and unaltered.
      EXPECT_EQ(launched, std::vector<std::string>{c.url});
      EXPECT_TRUE(log.Has("info", c.url)) << c.url;
    } else {
      // A refused link must leave no trace in either list, just a warning.
      EXPECT_TRUE(launched.empty()) << c.url;
      EXPECT_TRUE(links.Opened().empty());
      EXPECT_TRUE(log.Has("warning", "only http, https and market links")) << c.url;
    }
  }
}

TEST(LinkOpener, AHeadlessRunOnlyLogsAndASystemRefusalIsReported) {
  engine::testing::LogCapture log;
  auto headless = LinkOpener::ForPlatform(engine::PlatformKind::Headless);
  // Open reports success here though nothing is launched, so callers behave as they would on a
  // real platform.
  EXPECT_TRUE(headless->Open("market://details?id=com.tessera.puzzle"));
  EXPECT_EQ(headless->Opened(), std::vector<std::string>{"market://details?id=com.tessera.puzzle"});
  EXPECT_TRUE(log.Has("info", "not opened in a headless run"));

  // The link passes the filter, so the false result comes from the launcher.
  LinkOpener refusing([](const std::string&) { return false; });
  EXPECT_FALSE(refusing.Open("https://example.org"));
}

TEST(LinkOpener, TheDesktopOpensAMarketLinkAsTheStoresWebPage) {
  EXPECT_EQ(LinkOpener::ForDesktop("market://details?id=com.tessera.puzzle"),
            "https://play.google.com/store/apps/details?id=com.tessera.puzzle");
  EXPECT_EQ(LinkOpener::ForDesktop("https://example.org"), "https://example.org");
}

TEST(AppTask, LeavingEndsADesktopRunButNotAPhoneOne) {
  // MoveToBack turns into a quit request on desktop and headless, while on Android the run goes
  // on.
  for (auto [kind, ends] :
       {std::pair{engine::PlatformKind::Desktop, true}, std::pair{engine::PlatformKind::Headless, true},
        std::pair{engine::PlatformKind::Android, false}}) {
    engine::AppTask task(kind);
    EXPECT_FALSE(task.QuitRequested());
    task.MoveToBack();
    EXPECT_EQ(task.QuitRequested(), ends) << engine::PlatformKindName(kind);
  }
}

}  // namespace
