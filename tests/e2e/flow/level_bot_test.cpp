#include <gtest/gtest.h>

#include "../LevelBot.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"

namespace {

using tessera::LevelState;
using tessera::e2e::GameDriver;

// Every level of one chapter, played to the win through real input; each win is recorded and opens
// the next level.
void PlayChapter(const std::string& mode, int chapter, const std::string& name) {
  GameDriver d;
  ASSERT_TRUE(d.Started());
  auto* progress = tessera::DataGameProgress::Instance(d.World());
  for (int level = 1; level <= 60; ++level) {
    ASSERT_TRUE(d.Open(mode, chapter, level)) << level;
    ASSERT_TRUE(tessera::e2e::SolveOpenLevel(d)) << name << " level " << level;
    ASSERT_TRUE(tessera::e2e::FinishWin(d)) << name << " level " << level;
    EXPECT_EQ(progress->GetGameLevelData(name, level)->levelState, LevelState::isFinish) << level;
    if (level < 60) {
      EXPECT_EQ(progress->GetGameLevelData(name, level + 1)->levelState, LevelState::unLock) << level;
    }
  }
}

TEST(LevelBot, PlaysEveryLevelOfTheFirstNormalChapter) { PlayChapter("normal", 1, "Beginner"); }

TEST(LevelBot, PlaysEveryLevelOfTheFirstRotateChapter) { PlayChapter("rotate", 1, "R Novice"); }

TEST(LevelBot, PlaysEveryLevelOfTheEasyDailyResource) {
  GameDriver d;
  ASSERT_TRUE(d.Started());
  auto* user = tessera::DataGameUser::Instance(d.World());
  for (int level = 1; level <= 200; ++level) {
    // The level of the day, as the daily rollover hands it out.
    user->SetUserEasyDailyTask(tessera::DataGameLevelSave(level, LevelState::unLock));
    ASSERT_TRUE(d.Open("daily", 1, level)) << level;
    ASSERT_TRUE(tessera::e2e::SolveOpenLevel(d)) << "daily level " << level;
    ASSERT_TRUE(tessera::e2e::FinishWin(d)) << "daily level " << level;
    EXPECT_EQ(user->GetDataGameUser().dailyEasyTask->levelState, LevelState::isFinish) << level;
  }
}

}  // namespace
