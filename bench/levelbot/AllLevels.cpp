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

TEST(AllLevels, EveryShippedLevelIsWonByRealInput) {
  const auto start = std::chrono::steady_clock::now();
  int won = 0;
  int total = 0;
  for (const tessera::ChapterEntry& chapter : tessera::ChapterCatalog::All()) {
    const std::string mode(tessera::ChapterCatalog::ModeName(chapter.mode));
    GameDriver d;  // a fresh install per chapter
    ASSERT_TRUE(d.Started());
    for (int level = 1; level <= chapter.levels; ++level) {
      ++total;
      ASSERT_TRUE(d.Open(mode, chapter.number, level)) << mode << " " << chapter.number << " " << level;
      const bool solved = tessera::e2e::SolveOpenLevel(d);
      EXPECT_TRUE(solved) << mode << " " << chapter.number << " " << level;
      if (!solved) {
        for (const tessera::UIBlockContainer* p : d.Pieces()) {
          std::printf("  piece %d turned %g settled %d\n", p->id, p->rotateSum, !p->Object().ActiveSelf());
        }
      }
      if (solved && tessera::e2e::FinishWin(d)) ++won;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("won %d of %d levels in %.1f s\n", won, total, seconds);
  EXPECT_EQ(won, total);
}

}  // namespace
