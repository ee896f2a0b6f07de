/*
 * Checks the settings and statistics services, which each keep one JSON record under a key of
 * their own. A record is loaded when Instance first creates the service, so a test must put its
 * text into the store before that call. From then on each setter or counter changes the value in
 * memory and writes the whole record back at once, which the tests confirm by comparing the raw
 * text.
 */
#include "game/progress/DataSetting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "game/progress/DataStatistics.h"
#include "game/progress/GameSaveData.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/game/progress/ProgressTestSupport.h"

namespace tessera {
namespace {

// Carries the database path to the child process; its absence tells the child test that it was
// started on its own.
constexpr const char* kChildStoreEnv = "TESSERA_TEST_CHILD_STORE";

// A world with an in-memory store that a test may fill before the services start.
struct Game {
  // The store is handed to the world, and the pointer kept here lets a test read and write raw
  // text beneath the services.
  Game() { kv = world.Provide(engine::KeyValueStore::OpenInMemory()); }
  engine::World world;
  engine::KeyValueStore* kv = nullptr;
};

TEST(DataSetting, FreshInstallHasBothSwitchesOnAndSavesThem) {
  Game game;
  DataSetting& settings = *DataSetting::Instance(game.world);
  EXPECT_TRUE(settings.GetGameSound());
  EXPECT_TRUE(settings.GetGameMusic());
  // No setter has run, so creating the service is what wrote the defaults.
  EXPECT_EQ(game.kv->Get("DataSettingSave"), "{\"sound\":true,\"music\":true}");
  EXPECT_EQ(settings.Object().Name(), "(singleton) DataSetting");
}

TEST(DataSetting, LoadedRecordIsUsedAndNotWrittenAgain) {
  Game game;
  const std::string stored = "{ \"music\" : false }";  // sound missing: the constructor's true
  game.kv->Set("DataSettingSave", stored);
  DataSetting& settings = *DataSetting::Instance(game.world);
  EXPECT_TRUE(settings.GetGameSound());
  EXPECT_FALSE(settings.GetGameMusic());
  // The stored text has extra spaces and lacks a member, so even a save of unchanged values would
  // show up as different text.
  EXPECT_EQ(game.kv->Get("DataSettingSave"), stored);
}

// Text that is no record starts over with both switches on; one bad switch takes only its own default.
// Either way the text as found is kept aside.
TEST(DataSetting, BadTextIsKeptAsideAndOnlyWhatDoesNotReadTakesItsDefault) {
  struct Case {
    std::string text;
    bool sound, music;
    const char* logged;  // the line that says what happened
    const char* storedAfterLoad;
  };
  // The first text is cut off before its closing brace, so both switches fall back and the
  // defaults are written at once. In the second only "sound" fails: "music" keeps its false, and
  // the record stays as found until something is set.
  const Case cases[] = {
      {"{\"sound\":false,\"music\":false", true, true, "[DataSetting]", "{\"sound\":true,\"music\":true}"},
      {"{\"sound\":\"off\",\"music\":false}", true, false,
       "'DataSettingSave', sound:", "{\"sound\":\"off\",\"music\":false}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Game game;
    game.kv->Set("DataSettingSave", c.text);
    // Loading happens inside Instance, so the capture has to be in place before it.
    test::LogCapture log;
    DataSetting& settings = *DataSetting::Instance(game.world);
    EXPECT_EQ(settings.GetGameSound(), c.sound);
    EXPECT_EQ(settings.GetGameMusic(), c.music);
    EXPECT_EQ(log.Count(c.logged), 1U);
    EXPECT_EQ(game.kv->Get("DataSettingSave.unreadable"), c.text);
    EXPECT_EQ(game.kv->Get("DataSettingSave"), c.storedAfterLoad);
    // Both cases have sound on by now, so this is a real change. It writes the whole record, which
    // replaces the bad text with a valid one and carries the music value along.
    settings.SetGameSound(false);
    EXPECT_EQ(game.kv->Get("DataSettingSave"),
              std::string("{\"sound\":false,\"music\":") + (c.music ? "true}" : "false}"));
  }
}

TEST(DataSetting, SoundSwitchedOffSurvivesANewProcess) {
  engine::test::TempDirectory dir;
  const auto file = dir / "save.db";
  {
    // The inner scope destroys the world before the child starts, so the child reads what reached
    // the file and not what this process still holds.
    engine::World world;
    world.Provide(engine::KeyValueStore::Open(file));
    DataSetting::Instance(world)->SetGameSound(false);
  }
  EXPECT_EQ(test::RunTestInNewProcess("DataSettingChild.ReadsTheSwitches", kChildStoreEnv, file.string()), 0);
}

TEST(DataSettingChild, ReadsTheSwitches) {
  const char* file = std::getenv(kChildStoreEnv);
  if (file == nullptr) GTEST_SKIP() << "runs as the new process of DataSetting.SoundSwitchedOffSurvivesANewProcess";
  engine::World world;
  world.Provide(engine::KeyValueStore::Open(file));
  DataSetting& settings = *DataSetting::Instance(world);
  EXPECT_FALSE(settings.GetGameSound());
  // Music was never set by the parent; it is on because the record holds both switches.
  EXPECT_TRUE(settings.GetGameMusic());
}

TEST(DataStatistics, CountsStartsWinsAndRating) {
  Game game;
  DataStatistics& stats = *DataStatistics::Instance(game.world);
  EXPECT_EQ(game.kv->Get("DataStatistics"), "{\"isRated\":false,\"playtimes\":0,\"wintimes\":0}");
  EXPECT_TRUE(stats.IsFirstPlay());
  // Being the first play means that no start has been counted yet, so it ends with the first
  // StartBattle.
  for (int i = 0; i < 3; ++i) stats.StartBattle("normal1");
  EXPECT_FALSE(stats.IsFirstPlay());
  EXPECT_FALSE(stats.IsFirstWin());
  stats.WinBattle("rotate2");
  // The first win is asked about after it is counted: true at exactly one win, false at none and
  // again at two. The names passed in make no difference to the totals.
  EXPECT_TRUE(stats.IsFirstWin());
  stats.WinBattle("daily");
  EXPECT_FALSE(stats.IsFirstWin());
  stats.SetRated();
  EXPECT_EQ(stats.playTimes(), 3);
  EXPECT_EQ(stats.winTimes(), 2);
  EXPECT_TRUE(stats.isRated());
  // Every change is written through at once.
  EXPECT_EQ(game.kv->Get("DataStatistics"), "{\"isRated\":true,\"playtimes\":3,\"wintimes\":2}");
}

TEST(DataStatistics, UnreadableTextGivesZerosAndABadMemberOnlyItsOwn) {
  struct Case {
    const char* text;
    DataStatisticsSave expected;
    bool wholeUnreadable;
  };
  // Three texts are no record at all: cut-off JSON, a list, and bytes that are not JSON. In the
  // last, only the quoted "7" fails and becomes 0, while isRated and wintimes keep their values.
  const Case cases[] = {
      {"{\"playtimes\":", {}, true},
      {"[1,2,3]", {}, true},
      {"\x01\x02", {}, true},
      {"{\"isRated\":true,\"playtimes\":\"7\",\"wintimes\":2}", {true, 0, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Game game;
    game.kv->Set("DataStatistics", c.text);
    test::LogCapture log;
    DataStatistics& stats = *DataStatistics::Instance(game.world);
    EXPECT_EQ(stats.dataSave, c.expected);
    // Exactly one of the two log lines appears: an error for a lost record, a warning for a single
    // member.
    EXPECT_EQ(log.Count(spdlog::level::err, "InitData exception = "), c.wholeUnreadable ? 1U : 0U);
    EXPECT_EQ(log.Count(spdlog::level::warn, "'DataStatistics', playtimes:"), c.wholeUnreadable ? 0U : 1U);
    EXPECT_EQ(game.kv->Get("DataStatistics.unreadable"), c.text);
    if (c.wholeUnreadable) {
      EXPECT_EQ(game.kv->Get("DataStatistics"), "{\"isRated\":false,\"playtimes\":0,\"wintimes\":0}");
    }
  }
}

TEST(DataStatistics, CountersStopAtTheTopInsteadOfWrapping) {
  Game game;
  game.kv->Set("DataStatistics", "{\"isRated\":false,\"playtimes\":" + std::to_string(INT_MAX) + ",\"wintimes\":0}");
  DataStatistics& stats = *DataStatistics::Instance(game.world);
  // One more start would overflow the int, which is undefined behaviour in C++, so the count has
  // to stay at INT_MAX.
  stats.StartBattle("normal1");
  EXPECT_EQ(stats.playTimes(), INT_MAX);
}

TEST(ProgressServices, AfterTheWorldEndsTheyAreNotRecreated) {
  Game game;
  DataSetting* settings = DataSetting::Instance(game.world);
  // The settings service was created first and keeps running, while the save service it writes
  // through is destroyed.
  game.world.Destroy(&GameSaveData::Instance(game.world)->Object());
  // The settings store outlives the save store here; its saves must fail softly.
  test::LogCapture log;
  settings->SetGameMusic(false);
  // The switch still changes in memory although the save was dropped with one warning.
  EXPECT_FALSE(settings->GetGameMusic());
  EXPECT_EQ(log.Count(spdlog::level::warn, "'GameSaveData' already destroyed"), 1U);
  // The failed save must not have brought a new GameSaveData to life in its place.
  EXPECT_TRUE(game.world.FindObjectsOfType<GameSaveData>(true).empty());
}

}  // namespace
}  // namespace tessera
