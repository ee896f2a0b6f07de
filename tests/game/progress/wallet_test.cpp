#include <gtest/gtest.h>

#include <string>

#include "game/progress/DataGameUser.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/game/progress/ProgressTestSupport.h"
#include "tests/game/progress/StoreFixture.h"

namespace tessera {
namespace {

constexpr const char* kUserKey = "DataGameUserSave";

class WalletTest : public ::testing::Test {
 protected:
  // A world whose save file already holds `stored` as the player record.
  test::GameOnDisk& StartWith(const std::string& stored, engine::LocalDateTime now) {
    game.reset();
    caseDir.emplace();
    const std::filesystem::path caseFile = *caseDir / "save.db";
    {
      test::GameOnDisk before(caseFile);
      before.kv->Set(kUserKey, stored);
    }
    game.emplace(caseFile, now);
    return *game;
  }

  engine::test::TempDirectory dir;
  std::filesystem::path file = dir / "save.db";
  std::optional<engine::test::TempDirectory> caseDir;
  std::optional<test::GameOnDisk> game;
};

TEST_F(WalletTest, FirstRunOnTheFirstIsANewDayAndTheRolloverHandsOutLevelOne) {
  test::GameOnDisk first(file, test::Day(2024, 4, 1));
  DataGameUser& user = *DataGameUser::Instance(first.world);
  EXPECT_EQ(user.Object().Name(), "(singleton) DataGameUser");
  EXPECT_EQ(first.kv->Get(kUserKey),
            "{\"loginTime\":0,\"shareTime\":0,\"continuousLoginTimes\":0,\"shareTimes\":0,\"Hints\":5,"
            "\"Diamonds\":0,\"finishDailyTimes\":0,\"dailyEasyTask\":null,\"dailyNormalTask\":null,"
            "\"dailyHardTask\":null}");
  EXPECT_TRUE(user.IsNewDay());
  EXPECT_TRUE(user.CanShare());

  user.RunDailyRollover();
  const DataGameUserSave& record = user.GetDataGameUser();
  EXPECT_EQ(record.loginTime, 1);
  EXPECT_EQ(record.continuousLoginTimes, 1);
  EXPECT_EQ(record.finishDailyTimes, 1);
  const DataGameLevelSave levelOne(1, LevelState::unLock);
  EXPECT_EQ(record.dailyEasyTask, levelOne);
  EXPECT_EQ(record.dailyNormalTask, levelOne);
  EXPECT_EQ(record.dailyHardTask, levelOne);
  EXPECT_FALSE(user.IsNewDay());
  EXPECT_TRUE(first.kv->Get(kUserKey)->ends_with(
      "\"finishDailyTimes\":1,\"dailyEasyTask\":{\"id\":1,\"levelState\":1},\"dailyNormalTask\":{\"id\":1,"
      "\"levelState\":1},\"dailyHardTask\":{\"id\":1,\"levelState\":1}}"));
}

TEST_F(WalletTest, LoginStreak) {
  struct Case {
    int lastLogin;
    int streak;
    engine::LocalDateTime today;
    int expected;
  };
  const Case cases[] = {
      {31, 3, test::Day(2024, 8, 1), 4},  // after a month of 31 days
      {30, 3, test::Day(2024, 7, 1), 4},  // of 30 days
      {29, 3, test::Day(2024, 3, 1), 1},  // a leap February does not count
      {28, 3, test::Day(2023, 3, 1), 4},  // of 28 days
      {14, 3, test::Day(2024, 5, 15), 4},
      {13, 3, test::Day(2024, 5, 15), 1},  // a day missed
      {14, 7, test::Day(2024, 5, 15), 1},  // the eighth day starts over
      {14, 0, test::Day(2024, 5, 15), 1},  // the very first login
      {2, 5, test::Day(2024, 5, 1), 1},
      {14, 2147483647, test::Day(2024, 5, 15), 1},  // stored at INT_MAX: no overflow
      {14, -5, test::Day(2024, 5, 15), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("last " + std::to_string(c.lastLogin) + ", streak " + std::to_string(c.streak) + ", today " +
                 std::to_string(c.today.day));
    test::GameOnDisk& g = StartWith(
        "{\"loginTime\":" + std::to_string(c.lastLogin) + ",\"continuousLoginTimes\":" + std::to_string(c.streak) + "}",
        c.today);
    DataGameUser& user = *DataGameUser::Instance(g.world);
    ASSERT_TRUE(user.IsNewDay());
    user.SetUserLoginTime();
    EXPECT_EQ(user.GetDataGameUser().continuousLoginTimes, c.expected);
    EXPECT_EQ(user.GetDataGameUser().loginTime, c.today.day);
    EXPECT_NE(g.kv->Get(kUserKey)->find("\"continuousLoginTimes\":" + std::to_string(c.expected) + ","),
              std::string::npos);
  }
}

TEST_F(WalletTest, SameDayOfALaterMonthIsNotANewDay) {
  test::GameOnDisk& g = StartWith("{\"loginTime\":15,\"continuousLoginTimes\":4}", test::Day(2024, 9, 15));
  EXPECT_FALSE(DataGameUser::Instance(g.world)->IsNewDay());
}

TEST_F(WalletTest, EightConsecutiveDaysRunTheStreakOneToSevenThenOne) {
  test::GameOnDisk g(file, test::Day(2024, 1, 28));
  DataGameUser& user = *DataGameUser::Instance(g.world);
  for (int expected : {1, 2, 3, 4, 5, 6, 7, 1}) {
    ASSERT_TRUE(user.IsNewDay());
    user.RunDailyRollover();
    EXPECT_EQ(user.GetDataGameUser().continuousLoginTimes, expected) << "on " << g.clock->Now().day;
    g.clock->Advance(24 * 3600);
  }
}

TEST_F(WalletTest, DailyCounterWrapsFrom200ToOne) {
  test::GameOnDisk& g = StartWith("{\"loginTime\":9,\"finishDailyTimes\":199}", test::Day(2024, 6, 10));
  DataGameUser& user = *DataGameUser::Instance(g.world);
  user.RunDailyRollover();
  EXPECT_EQ(user.GetDataGameUser().finishDailyTimes, 200);
  EXPECT_EQ(user.GetDataGameUser().dailyHardTask->id, 200);
  g.clock->Advance(24 * 3600);
  user.RunDailyRollover();
  EXPECT_EQ(user.GetDataGameUser().finishDailyTimes, 1);
  EXPECT_EQ(user.GetDataGameUser().dailyEasyTask, DataGameLevelSave(1, LevelState::unLock));
}

TEST_F(WalletTest, ShareIsRewardedOncePerDayOfTheMonth) {
  test::GameOnDisk g(file, test::Day(2024, 6, 10, 0));
  DataGameUser& user = *DataGameUser::Instance(g.world);
  ASSERT_TRUE(user.CanShare());
  user.SetUserShareTime();
  EXPECT_EQ(user.GetDataGameUser().shareTimes, 1);
  EXPECT_EQ(user.GetDataGameUser().shareTime, 10);
  g.clock->Set({2024, 6, 10, 23, 59, 59});
  EXPECT_FALSE(user.CanShare());
  g.clock->Advance(1);
  EXPECT_TRUE(user.CanShare());
  user.SetUserShareTime();
  EXPECT_EQ(user.GetDataGameUser().shareTimes, 2);
}

TEST_F(WalletTest, SpendingAndDailyWinsAreSavedAtOnceAndSeenThroughHeldRecords) {
  test::GameOnDisk g(file, test::Day(2024, 6, 10));
  DataGameUser& user = *DataGameUser::Instance(g.world);
  user.RunDailyRollover();
  // The daily screen and the game screen hold the daily level records.
  const DataGameLevelSave* easy = &*user.GetDataGameUser().dailyEasyTask;

  user.AddUserDiamonds(60);
  user.AddUserDiamonds(-50);
  user.AddUserTipGifts(-1);
  user.FinishEasyDailyTaskState();
  EXPECT_EQ(easy->levelState, LevelState::isFinish);
  const std::string saved = g.kv->Get(kUserKey).value_or("");
  EXPECT_NE(saved.find("\"Hints\":4,\"Diamonds\":10,"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"dailyEasyTask\":{\"id\":1,\"levelState\":2}"), std::string::npos) << saved;

  g.clock->Advance(24 * 3600);
  user.RunDailyRollover();
  EXPECT_EQ(*easy, DataGameLevelSave(2, LevelState::unLock));
}

TEST_F(WalletTest, BadStoredRecords) {
  const std::string cases[] = {
      "{\"loginTime\":3,\"Hints\":",
      "{\"Hints\":\"lots\",\"Diamonds\":90}",
      "{\"Diamonds\":90,\"dailyEasyTask\":[1]}",
      "[]",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    test::GameOnDisk& g = StartWith(text, test::Day(2024, 6, 10));
    test::LogCapture log;
    DataGameUser& user = *DataGameUser::Instance(g.world);
    EXPECT_EQ(user.GetDataGameUser(), DataGameUserSave(9, 5, 0));
    EXPECT_EQ(g.kv->Get("DataGameUserSave.unreadable"), text);
    EXPECT_EQ(log.Count(spdlog::level::err, "kept it as 'DataGameUserSave.unreadable'"), 1U);
    EXPECT_EQ(g.kv->Get(kUserKey), engine::ToJsonText(DataGameUserSave(9, 5, 0)));
  }
}

TEST_F(WalletTest, UnknownDailyStateCountsAsOpenAndFinishingAMissingTaskChangesNothing) {
  const std::string text = "{\"loginTime\":10,\"dailyEasyTask\":{\"id\":4,\"levelState\":9}}";
  test::GameOnDisk& g = StartWith(text, test::Day(2024, 6, 10));
  test::LogCapture log;
  DataGameUser& user = *DataGameUser::Instance(g.world);
  EXPECT_EQ(user.GetDataGameUser().dailyEasyTask, DataGameLevelSave(4, LevelState::unLock));
  EXPECT_EQ(g.kv->Get("DataGameUserSave.unreadable"), text);

  const std::string before = g.kv->Get(kUserKey).value_or("");
  user.FinishHardDailyTaskState();
  EXPECT_FALSE(user.GetDataGameUser().dailyHardTask.has_value());
  EXPECT_EQ(g.kv->Get(kUserKey), before);
  EXPECT_EQ(log.Count(spdlog::level::err, "dailyHardTask"), 1U);
}

TEST(WalletWithoutClock, FallsBackToTheSystemClockWithAWarning) {
  engine::World world;
  world.Provide(engine::KeyValueStore::OpenInMemory());
  test::LogCapture log;
  DataGameUser& user = *DataGameUser::Instance(world);
  EXPECT_TRUE(user.IsNewDay());
  user.RunDailyRollover();
  EXPECT_FALSE(user.IsNewDay());
  EXPECT_EQ(log.Count(spdlog::level::warn, "No local clock"), 1U);
}

}  // namespace
}  // namespace tessera
