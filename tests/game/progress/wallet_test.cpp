/*
 * These tests drive the saved player record through day changes, shares, spending and damaged
 * saves, with the date set by the test. Most open a store file, take the `DataGameUser` of that
 * world, act on it, then compare the record in memory with the JSON text in the store. Taking the
 * instance is what loads, repairs and rewrites the record, so stored text must be in place, and
 * log capture running, before that call. `IsNewDay` has to be asked before the rollover, because
 * the rollover stamps today as the last login.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <functional>
#include <string>

#include "game/progress/DataGameUser.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/game/progress/ProgressTestSupport.h"
#include "tests/game/progress/StoreFixture.h"

namespace tessera {
namespace {

// Key of the record in the store. A record that could not be read in full also leaves its original
// text under this key plus ".unreadable".
constexpr const char* kUserKey = "DataGameUserSave";

// `dir` and `file` serve tests that open one save several times, while `caseDir` and `game` are
// replaced for each table row. `game` is declared after `caseDir`, so it is destroyed first and
// its store is gone before the directory that holds the file.
class WalletTest : public ::testing::Test {
 protected:
  // A world whose save file already holds `stored` as the player record.
  test::GameOnDisk& StartWith(const std::string& stored, engine::LocalDateTime now) {
    // The previous world must go before its directory is replaced on the next line, or its store
    // would still have a file open there.
    game.reset();
    // A new directory for each call keeps a record or an ".unreadable" copy of an earlier row from
    // reaching the next one.
    caseDir.emplace();
    const std::filesystem::path caseFile = *caseDir / "save.db";
    {
      // This world lives only for the inner block, so the file is closed before the real start
      // opens it. The text goes in through the key-value store, not through `DataGameUser`, so
      // even broken JSON lands unchanged.
      test::GameOnDisk before(caseFile);
      before.kv->Set(kUserKey, stored);
    }
    // The returned reference stays valid until the next `StartWith`, which destroys this world.
    game.emplace(caseFile, now);
    return *game;
  }

  engine::test::TempDirectory dir;
  std::filesystem::path file = dir / "save.db";
  std::optional<engine::test::TempDirectory> caseDir;
  std::optional<test::GameOnDisk> game;
};

// A first-run record carries yesterday's day number as its last login. On the 1st that is 1 - 1 =
// 0, which is no day of any month, and it must still count as a new day.
TEST_F(WalletTest, FirstRunOnTheFirstIsANewDayAndTheRolloverHandsOutLevelOne) {
  test::GameOnDisk first(file, test::Day(2024, 4, 1));
  DataGameUser& user = *DataGameUser::Instance(first.world);
  EXPECT_EQ(user.Object().Name(), "(singleton) DataGameUser");
  // Read before any rollover: creating the instance has already written the first-run record. The
  // whole text is compared, which pins member names, their order, and null for a daily level not
  // yet handed out.
  EXPECT_EQ(first.kv->Get(kUserKey),
            "{\"loginTime\":0,\"shareTime\":0,\"continuousLoginTimes\":0,\"shareTimes\":0,\"Hints\":5,"
            "\"Diamonds\":0,\"finishDailyTimes\":0,\"dailyEasyTask\":null,\"dailyNormalTask\":null,"
            "\"dailyHardTask\":null,\"loginDate\":\"\",\"shareDate\":\"\"}");
  EXPECT_TRUE(user.IsNewDay());
  EXPECT_TRUE(user.CanShare());

  user.RunDailyRollover();
  const DataGameUserSave& record = user.GetDataGameUser();
  EXPECT_EQ(record.loginTime, 1);
  EXPECT_EQ(record.continuousLoginTimes, 1);
  EXPECT_EQ(record.finishDailyTimes, 1);
  // The daily level number follows `finishDailyTimes`, which goes from 0 to 1 here, so all three
  // difficulties get level 1.
  const DataGameLevelSave levelOne(1, LevelState::unLock);
  EXPECT_EQ(record.dailyEasyTask, levelOne);
  EXPECT_EQ(record.dailyNormalTask, levelOne);
  EXPECT_EQ(record.dailyHardTask, levelOne);
  EXPECT_FALSE(user.IsNewDay());
  EXPECT_EQ(record.Diamonds, 10) << "streak day 1's reward comes with the day";
  EXPECT_EQ(record.loginDate, "2024-04-01");
  EXPECT_TRUE(first.kv->Get(kUserKey)->ends_with(
      "\"Diamonds\":10,\"finishDailyTimes\":1,\"dailyEasyTask\":{\"id\":1,\"levelState\":1},\"dailyNormalTask\":{"
      "\"id\":1,\"levelState\":1},\"dailyHardTask\":{\"id\":1,\"levelState\":1},\"loginDate\":\"2024-04-01\","
      "\"shareDate\":\"\"}"));
}

// These records have no `loginDate`, so the day of the month alone decides whether the last login
// was yesterday.
TEST_F(WalletTest, LoginStreak) {
  struct Case {
    int lastLogin;
    int streak;
    engine::LocalDateTime today;
    int expected;
  };
  // A last login of 14 before the 15th continues the streak, 3 + 1 = 4, while 13 restarts it at 1.
  // On the 1st of a month a last login of 2 cannot be yesterday, so 5 also becomes 1. A full week
  // of 7, or a streak outside the usable range, restarts at 1 too.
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
    // The login step is called on its own, without the rest of the rollover. It overwrites
    // `loginTime` with today, which is why the new-day check stands before it.
    user.SetUserLoginTime();
    EXPECT_EQ(user.GetDataGameUser().continuousLoginTimes, c.expected);
    EXPECT_EQ(user.GetDataGameUser().loginTime, c.today.day);
    // The closing comma makes the whole number match; without it an expected 1 would also be found
    // in 12.
    EXPECT_NE(g.kv->Get(kUserKey)->find("\"continuousLoginTimes\":" + std::to_string(c.expected) + ","),
              std::string::npos);
  }
}

// With a full date in the record the calendar decides. The 29th of February followed by the 1st of
// March now continues the streak, 3 + 1 = 4, where the day number alone gave 1. The 15th of August
// and the 15th of September are different days, and the gap breaks the streak.
TEST_F(WalletTest, FullDatesDecideNewDaysAndTheStreak) {
  struct Case {
    const char* lastDate;
    int streak;
    engine::LocalDateTime today;
    bool newDay;
    int expected;  // the streak after the rollover of a new day
  };
  const Case cases[] = {
      {"2024-02-28", 3, test::Day(2024, 2, 29), true, 4},   // into a leap day
      {"2024-02-29", 3, test::Day(2024, 3, 1), true, 4},    // out of it
      {"2024-05-30", 3, test::Day(2024, 6, 1), true, 1},    // the 31st was skipped
      {"2023-12-31", 2, test::Day(2024, 1, 1), true, 3},    // into a new year
      {"2023-12-31", 7, test::Day(2024, 1, 1), true, 1},    // the eighth day starts over
      {"2024-08-15", 3, test::Day(2024, 9, 15), true, 1},   // the same day of the next month
      {"2024-06-10", 3, test::Day(2024, 6, 10), false, 0},  // the same date
      {"2024-06-10", 3, test::Day(2024, 6, 8), false, 0},   // the clock moved back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lastDate) + " -> " + std::to_string(c.today.month) + "/" + std::to_string(c.today.day));
    // Year, month and two dashes fill the first eight characters, so "2024-02-28" leaves "28".
    // Deriving `loginTime` this way keeps it in agreement with `loginDate` in every row.
    const int lastDay = std::stoi(std::string(c.lastDate).substr(8));
    test::GameOnDisk& g = StartWith("{\"loginTime\":" + std::to_string(lastDay) + ",\"continuousLoginTimes\":" +
                                        std::to_string(c.streak) + ",\"loginDate\":\"" + c.lastDate + "\"}",
                                    c.today);
    DataGameUser& user = *DataGameUser::Instance(g.world);
    ASSERT_EQ(user.IsNewDay(), c.newDay);
    // Rows without a new day hold 0 as a filler for the expected streak, which is never compared.
    if (!c.newDay) continue;
    user.RunDailyRollover();
    EXPECT_EQ(user.GetDataGameUser().continuousLoginTimes, c.expected);
    EXPECT_EQ(user.GetDataGameUser().loginTime, c.today.day) << "the old member keeps its meaning";
  }
}

// The clock set back and forth between two dates, with a start on each: one new day, one reward.
TEST_F(WalletTest, AClockMovedBackAndForthGrantsTheNewDayOnce) {
  DataGameUserSave afterFirst;
  {
    test::GameOnDisk first(file, test::Day(2024, 6, 10));
    DataGameUser::Instance(first.world)->RunDailyRollover();
    // Copied by value, because the record it comes from dies with `first` at the end of this
    // block.
    afterFirst = DataGameUser::Instance(first.world)->GetDataGameUser();
  }
  int rollovers = 0;
  // Even starts fall on the 11th and odd ones on the 10th. Start 0 rolls over and shares; from
  // then on the 10th lies before the stored date and the 11th equals it, so seven starts grant
  // nothing.
  for (int start = 0; start < 8; ++start) {
    // The world is destroyed at the end of each pass, so every start reads what the one before it
    // left in the file.
    std::optional<test::GameOnDisk> g;
    g.emplace(file, start % 2 == 0 ? test::Day(2024, 6, 11) : test::Day(2024, 6, 10));
    DataGameUser& user = *DataGameUser::Instance(g->world);
    if (user.IsNewDay()) {
      user.RunDailyRollover();
      ++rollovers;
    }
    if (user.CanShare()) user.SetUserShareTime();
  }
  EXPECT_EQ(rollovers, 1);
  test::GameOnDisk last(file, test::Day(2024, 6, 10));
  const DataGameUserSave& record = DataGameUser::Instance(last.world)->GetDataGameUser();
  // Day 1 paid diamonds and day 2 pays 5 hints, so hints rise once by 5 while the diamonds stay as
  // they were after the first day.
  EXPECT_EQ(record.Hints, afterFirst.Hints + 5) << "streak day 2, once";
  EXPECT_EQ(record.Diamonds, afterFirst.Diamonds);
  EXPECT_EQ(record.finishDailyTimes, 2);
  EXPECT_EQ(record.shareTimes, 1) << "a share on the 11th, then none on the 10th nor again on the 11th";
}

// A save from a build that knew only the day of the month: today's rule decides once, then the date.
TEST_F(WalletTest, AnOldSaveKeepsTheDayOfTheMonthRuleOnce) {
  test::GameOnDisk& g = StartWith("{\"loginTime\":15,\"continuousLoginTimes\":4}", test::Day(2024, 9, 15));
  DataGameUser& user = *DataGameUser::Instance(g.world);
  EXPECT_FALSE(user.IsNewDay()) << "the same day of a later month is the same day by the old rule";
  // The clock moves under a running world, and the next question to the same instance already uses
  // the new date. 15 to 16 is consecutive, so the streak goes from 4 to 5.
  g.clock->Set(test::Day(2024, 9, 16));
  ASSERT_TRUE(user.IsNewDay());
  user.RunDailyRollover();
  EXPECT_EQ(user.GetDataGameUser().continuousLoginTimes, 5);
  EXPECT_EQ(user.GetDataGameUser().loginDate, "2024-09-16");
  // The stored day number is 16 as well, so the old rule would say no new day; the date written by
  // the rollover makes it one.
  g.clock->Set(test::Day(2024, 10, 16));
  EXPECT_TRUE(user.IsNewDay()) << "from now on the full date decides";
}

// The run goes from the 28th of January to the 4th of February, so it also crosses a month end.
// The 3rd of February is day 7 and the 4th is day 1 again.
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

// The counter runs from 1 to 200 and doubles as the daily level number: 199 becomes 200, and the
// next day gives 1 instead of 201.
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
  // The last second of the same date still refuses a share. One second later it is the 11th and
  // sharing opens again, in the same running world.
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

  // The first day's reward left 10 diamonds, so 10 + 60 - 50 = 20, and 5 hints less one leaves 4.
  // No separate save call follows before the stored text is read.
  user.AddUserDiamonds(60);
  user.AddUserDiamonds(-50);
  user.AddUserTipGifts(-1);
  user.FinishEasyDailyTaskState();
  EXPECT_EQ(easy->levelState, LevelState::isFinish);
  const std::string saved = g.kv->Get(kUserKey).value_or("");
  EXPECT_NE(saved.find("\"Hints\":4,\"Diamonds\":20,"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"dailyEasyTask\":{\"id\":1,\"levelState\":2}"), std::string::npos) << saved;

  g.clock->Advance(24 * 3600);
  user.RunDailyRollover();
  // The pointer was taken before this rollover. The new daily level must be written into the same
  // object, or screens that hold the record would show yesterday's finished level or read freed
  // memory.
  EXPECT_EQ(*easy, DataGameLevelSave(2, LevelState::unLock));
}

// One text breaks off in the middle and the other is valid JSON but no object. Neither yields any
// member, so the whole record starts over with 9 as last login, the day before the 10th, which
// leaves today's rollover still to come.
TEST_F(WalletTest, UnreadableRecordsStartOverAndKeepTheirText) {
  const std::string cases[] = {
      "{\"loginTime\":3,\"Hints\":",
      "[]",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    test::GameOnDisk& g = StartWith(text, test::Day(2024, 6, 10));
    // Created before the instance is taken, since the messages are logged while the record loads.
    test::LogCapture log;
    DataGameUser& user = *DataGameUser::Instance(g.world);
    EXPECT_EQ(user.GetDataGameUser(), DataGameUserSave(9, 5, 0));
    EXPECT_EQ(g.kv->Get("DataGameUserSave.unreadable"), text);
    EXPECT_EQ(log.Count(spdlog::level::err, "kept it as 'DataGameUserSave.unreadable'"), 1U);
    EXPECT_EQ(g.kv->Get(kUserKey), engine::ToJsonText(DataGameUserSave(9, 5, 0)));
  }
}

// One bad member costs only itself: it takes its first-run value, with a warning naming it, and the
// text as found is kept beside the repaired record.
TEST_F(WalletTest, ABadMemberTakesItsFirstRunValueAndTheRestIsKept) {
  // Rows append one member to this text. Where that repeats a name, the later value is the one
  // that counts, so a good value earlier in the text does not rescue a bad one.
  const std::string played =
      "\"loginTime\":9,\"shareTime\":8,\"shareTimes\":3,\"Hints\":12,\"Diamonds\":90,\"finishDailyTimes\":40";
  struct Case {
    std::string text;
    const char* warning;                            // names the bad member
    std::function<void(DataGameUserSave&)> expect;  // what differs from the played record
  };
  // An empty function marks rows where the repair changes nothing in the expected record: the
  // member's first-run value, such as no daily level, a streak of 0 or an empty date, is what the
  // played record has anyway.
  const Case cases[] = {
      {"{" + played + ",\"Diamonds\":\"lots\"}", "Diamonds:", [](DataGameUserSave& r) { r.Diamonds = 0; }},
      {"{" + played + ",\"Hints\":1e12}", "Hints:", [](DataGameUserSave& r) { r.Hints = 5; }},
      {"{" + played + ",\"dailyEasyTask\":[1]}", "dailyEasyTask:", [](DataGameUserSave&) {}},
      {"{" + played + ",\"fromANewerBuild\":\"\xc3\x28\"}", "text:", [](DataGameUserSave&) {}},
      {"{" + played + ",\"continuousLoginTimes\":" + std::to_string(INT_MAX) + "}", "continuousLoginTimes",
       [](DataGameUserSave&) {}},
      {"{" + played + ",\"loginDate\":\"2024-02-30\"}", "2024-02-30", [](DataGameUserSave&) {}},
      // Counts below 0 would pay when spent: each takes its first-run value.
      {"{" + played + ",\"Diamonds\":-50}", "Diamonds: -50 is below 0", [](DataGameUserSave& r) { r.Diamonds = 0; }},
      {"{" + played + ",\"Hints\":" + std::to_string(INT_MIN) + "}", "Hints: -2147483648 is below 0",
       [](DataGameUserSave& r) { r.Hints = 5; }},
      {"{" + played + ",\"shareTimes\":-1}", "shareTimes: -1", [](DataGameUserSave& r) { r.shareTimes = 0; }},
      {"{" + played + ",\"finishDailyTimes\":-7}", "finishDailyTimes: -7",
       [](DataGameUserSave& r) { r.finishDailyTimes = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::GameOnDisk& g = StartWith(c.text, test::Day(2024, 6, 10));
    test::LogCapture log;
    DataGameUser& user = *DataGameUser::Instance(g.world);
    DataGameUserSave expected(9, 12, 90);
    expected.shareTime = 8;
    expected.shareTimes = 3;
    expected.finishDailyTimes = 40;
    c.expect(expected);
    // Compared before the rollover below, which changes the day, the streak and the counter.
    EXPECT_EQ(user.GetDataGameUser(), expected);
    EXPECT_EQ(log.Count(spdlog::level::warn, c.warning), 1U);
    EXPECT_EQ(g.kv->Get("DataGameUserSave.unreadable"), c.text);
    EXPECT_EQ(g.kv->Get(kUserKey), engine::ToJsonText(expected));
    // The streak that was INT_MAX starts again at the next login instead of overflowing.
    user.RunDailyRollover();
    EXPECT_EQ(user.GetDataGameUser().continuousLoginTimes, 1);
  }
}

TEST_F(WalletTest, UnknownDailyStateCountsAsOpenAndFinishingAMissingTaskChangesNothing) {
  // The last login equals today's day number, so no new day is due and the repaired daily level is
  // looked at as loaded.
  const std::string text = "{\"loginTime\":10,\"dailyEasyTask\":{\"id\":4,\"levelState\":9}}";
  test::GameOnDisk& g = StartWith(text, test::Day(2024, 6, 10));
  test::LogCapture log;
  DataGameUser& user = *DataGameUser::Instance(g.world);
  EXPECT_EQ(user.GetDataGameUser().dailyEasyTask, DataGameLevelSave(4, LevelState::unLock));
  EXPECT_EQ(g.kv->Get("DataGameUserSave.unreadable"), text);

  // Taken after loading, because the repair has already rewritten the record and the original
  // `text` would no longer match.
  const std::string before = g.kv->Get(kUserKey).value_or("");
  user.FinishHardDailyTaskState();
  EXPECT_FALSE(user.GetDataGameUser().dailyHardTask.has_value());
  EXPECT_EQ(g.kv->Get(kUserKey), before);
  EXPECT_EQ(log.Count(spdlog::level::err, "dailyHardTask"), 1U);
}

// The disk fills up at the rollover: the day, its daily levels and its reward are one save, so the player
// gets all of them at the next start, once, and never a day without its reward.
TEST_F(WalletTest, ADiskFullAtTheRolloverLosesTheDayAndItsRewardTogether) {
  {
    test::GameOnDisk g(file, test::Day(2024, 6, 10));
    DataGameUser::Instance(g.world)->RunDailyRollover();
  }
  // The file size limit applies to a whole process, so a child takes it and the parent can write
  // again afterwards. The block above has closed the parent's store, so no open store is shared
  // across the fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG, as on a full disk
    test::GameOnDisk g(file, test::Day(2024, 6, 11));
    DataGameUser& user = *DataGameUser::Instance(g.world);
    std::error_code ec;
    // Capping file size at the log's present length makes any write that would extend it fail. If
    // the log does not exist the limit is 0. The limit comes after the record is loaded, since
    // opening the store may need to write.
    const auto wal = std::filesystem::file_size(file.string() + "-wal", ec);
    const rlimit limit{ec ? 0 : wal, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    if (!user.IsNewDay()) _exit(3);
    user.RunDailyRollover();
    // Hints are 5 + 5 = 10 in memory although the save failed. `_exit` skips destructors, so the
    // store is not closed in an orderly way, and the exit code tells the parent which step went
    // wrong.
    _exit(user.GetDataGameUser().Hints == 10 ? 0 : 4);  // the run itself goes on with its reward
  }
  int status = 0;
  waitpid(child, &status, 0);
  // An exit code has meaning only after a normal exit, so a child killed by a signal is caught
  // here first.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  test::GameOnDisk g(file, test::Day(2024, 6, 11));
  DataGameUser& user = *DataGameUser::Instance(g.world);
  EXPECT_EQ(user.GetDataGameUser().loginDate, "2024-06-10") << "the day did not reach the disk";
  EXPECT_EQ(user.GetDataGameUser().Hints, 5) << "nor did its reward";
  ASSERT_TRUE(user.IsNewDay());
  user.RunDailyRollover();
  EXPECT_EQ(user.GetDataGameUser().continuousLoginTimes, 2);
  EXPECT_EQ(user.GetDataGameUser().Hints, 10);
  // The failed attempt left no trace in the file: the counter goes from 1 to 2, not to 3.
  EXPECT_EQ(user.GetDataGameUser().finishDailyTimes, 2);
}

// This world gets a store but no clock. The date is asked for several times, yet the warning may
// appear just once.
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
