// Every level of every chapter and daily resource, solved by the bot through real input, each win
// checked. Run: build/release/bench/levelbot/tessera_levelbot_all
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "game/level/DataLevelCsv.h"
#include "game/progress/DataGameUser.h"
#include "tests/e2e/LevelBot.h"

namespace {

using tessera::e2e::GameDriver;

TEST(AllLevels, EveryShippedLevelIsWonByRealInput) {
  const auto start = std::chrono::steady_clock::now();
  int won = 0;
  struct Mode {
    const char* name;
    int chapters;
    int levels;
  };
  for (const Mode& mode : {Mode{"normal", 11, 60}, Mode{"rotate", 10, 60}, Mode{"daily", 3, 200}}) {
    for (int chapter = 1; chapter <= mode.chapters; ++chapter) {
      GameDriver d;  // a fresh install per chapter
      ASSERT_TRUE(d.Started());
      for (int level = 1; level <= mode.levels; ++level) {
        ASSERT_TRUE(d.Open(mode.name, chapter, level)) << mode.name << " " << chapter << " " << level;
        const bool solved = tessera::e2e::SolveOpenLevel(d);
        EXPECT_TRUE(solved) << mode.name << " " << chapter << " " << level;
        if (!solved) {
          for (const tessera::UIBlockContainer* p : d.Pieces()) {
            std::printf("  piece %d turned %g settled %d\n", p->id, p->rotateSum, !p->Object().ActiveSelf());
          }
        }
        if (solved && tessera::e2e::FinishWin(d)) ++won;
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("won %d of 1860 levels in %.1f s\n", won, seconds);
  EXPECT_EQ(won, 1860);
}

}  // namespace
