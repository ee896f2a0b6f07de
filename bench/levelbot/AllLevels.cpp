// Every level of every chapter and daily resource, solved by the bot through real input, each win
// checked. Run: build/release/bench/levelbot/tessera_levelbot_all
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "game/level/DataLevelCsv.h"
#include "game/progress/DataGameUser.h"
#include "game/rules/ChapterCatalog.h"
#include "tests/e2e/LevelBot.h"

namespace {

using tessera::e2e::GameDriver;

// A level the bot can't solve is recorded and the run goes on, while a driver that doesn't start
// or a level that doesn't open ends the whole test at once, before the totals are printed. The
// levels of a chapter share one driver, so each is played after the ones before it.
TEST(AllLevels, EveryShippedLevelIsWonByRealInput) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
  double opening = 0, playing = 0, finishing = 0;  // where the time goes
  int won = 0;
  int total = 0;
  for (const tessera::ChapterEntry& chapter : tessera::ChapterCatalog::All()) {
    const std::string mode(tessera::ChapterCatalog::ModeName(chapter.mode));
    GameDriver d;  // a fresh install per chapter
    ASSERT_TRUE(d.Started());
    for (int level = 1; level <= chapter.levels; ++level) {
      ++total;
      auto t = Clock::now();
      ASSERT_TRUE(d.Open(mode, chapter.number, level)) << mode << " " << chapter.number << " " << level;
      opening += since(t);
      t = Clock::now();
      const bool solved = tessera::e2e::SolveOpenLevel(d);
      playing += since(t);
      EXPECT_TRUE(solved) << mode << " " << chapter.number << " " << level;
      if (!solved) {
        for (const tessera::UIBlockContainer* p : d.Pieces()) {
          // Settled means the piece's own object is no longer active, so the pieces printed with 0
          // are the ones still to place.
          std::printf("  piece %d turned %g settled %d\n", p->id, p->rotateSum, !p->Object().ActiveSelf());
        }
      }
      t = Clock::now();
      // FinishWin runs only on a solved level, and a win needs both, so a level that is solved but
      // not finished fails the last check of won against total.
      if (solved && tessera::e2e::FinishWin(d)) ++won;
      finishing += since(t);
    }
  }
  const double seconds = since(start);
  std::printf("won %d of %d levels in %.1f s: %.0f levels a second\n", won, total, seconds, total / seconds);
  std::printf("opening %.1f s, placing the pieces %.1f s, the win to the result dialog %.1f s\n", opening, playing,
              finishing);
  EXPECT_EQ(won, total);
}

}  // namespace
