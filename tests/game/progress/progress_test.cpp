/*
 * Runs the chapter lists and the user record against a SQLite save file and checks the values in
 * memory as well as the stored text. Typically one GameOnDisk seeds a key and closes, a second
 * opens the same file, and the first Instance call loads the lists, which are compared with the
 * built-in tables plus hand-made changes. Seeding must therefore come before that first call. For
 * damaged input the tests look at the resulting list, the log and the original text kept under the
 * key plus ".unreadable". The last two tests are a pair: one process saves, another reads.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/game/progress/ProgressTestSupport.h"
#include "tests/game/progress/StoreFixture.h"

namespace tessera {
namespace {

// The tests read and write these keys directly, so the spelling must match what DataGameProgress
// uses; otherwise a seeded list would be ignored and the first-run table loaded in its place.
constexpr const char* kNormalKey = "NormalDataGameModeSaveName";
constexpr const char* kRotateKey = "RotateDataGameModeSaveName";
// Both switch and argument for the restart test: when unset the child test skips, when set it
// holds the path of the save file to read.
constexpr const char* kRestartEnv = "TESSERA_TEST_PROGRESS_RESTART_DB";

class ProgressTest : public ::testing::Test {
 protected:
  // Must stay declared above `file`: members are initialized in declaration order, and the path is
  // built from this directory.
  engine::test::TempDirectory dir;
  std::filesystem::path file = dir / "save.db";
};

// Holds just what differs from chapter to chapter. The rest follows from the position: row i has
// id i + 1 and 60 levels.
struct ChapterRow {
  const char* name;
  int toUnlock;
  bool isLock;
};

TEST_F(ProgressTest, FirstRunWritesBothTablesWithTheFirstChaptersOpen) {
  const std::vector<ChapterRow> normal = {
      {"Beginner", 0, false},    {"Steady", 0, false},      {"Proceed", 0, false},      {"Colorful", 60, true},
      {"Proficient", 120, true}, {"Champion", 180, true},   {"Honor", 240, true},       {"Leader", 300, true},
      {"knight", 360, true},     {"Steady Pro", 420, true}, {"Colorful Pro", 480, true}};
  const std::vector<ChapterRow> rotate = {{"R Novice", 0, false},  {"R Steady", 50, true},     {"R Colorful", 60, true},
                                          {"R Rainbow", 70, true}, {"R Proficient", 80, true}, {"R Champion", 90, true},
                                          {"R Honor", 100, true},  {"R Leader", 110, true},    {"R knight", 120, true},
                                          {"R King", 130, true}};

  test::GameOnDisk game(file);
  DataGameProgress& progress = *DataGameProgress::Instance(game.world);
  EXPECT_EQ(progress.Object().Name(), "(singleton) DataGameProgress");

  // A failed ASSERT leaves only this lambda, which is enough to keep list[i] and rows[i] in range.
  // The lambda has to return void for ASSERT to compile.
  const auto check = [](const std::vector<DataGameModeSave>& list, const std::vector<ChapterRow>& rows) {
    ASSERT_EQ(list.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const DataGameModeSave& chapter = list[i];
      SCOPED_TRACE(chapter.gameModeName);
      EXPECT_EQ(chapter.id, static_cast<int>(i) + 1);
      EXPECT_EQ(chapter.gameModeName, rows[i].name);
      EXPECT_EQ(chapter.gameToUnLock, rows[i].toUnlock);
      EXPECT_EQ(chapter.isLock, rows[i].isLock);
      EXPECT_EQ(chapter.levelNum, 60);
      ASSERT_EQ(chapter.levels.size(), 60U);
      // Level ids count from 1 and the vector from 0, so level 60 sits at index 59. Level 1 is
      // open even in a locked chapter, so unlocking the chapter is enough to make it playable.
      for (int k = 1; k <= 60; ++k) {
        EXPECT_EQ(chapter.levels[k - 1].id, k);
        EXPECT_EQ(chapter.levels[k - 1].levelState, k == 1 ? LevelState::unLock : LevelState::isLock) << k;
      }
    }
  };
  check(progress.normalDataGameModeSave(), normal);
  check(progress.rotateDataGameModeSave(), rotate);
  EXPECT_EQ(progress.normalDataGameModeSave()[8].gameDesc, "block 6 to 10 levels");
  EXPECT_EQ(progress.rotateDataGameModeSave()[1].gameDesc, "block 5 to 6 levels");

  // The stored form: member names and order, states as numbers, compact.
  const std::string stored = game.kv->Get(kNormalKey).value_or("");
  // rfind with position 0 tests for a prefix, as it can match only at the start. The text also
  // pins the numbers behind the states: 1 for the open first level, 0 for a locked one. Changing
  // either the member order or these numbers changes the format of existing saves.
  EXPECT_EQ(stored.rfind("[{\"id\":1,\"gameModeName\":\"Beginner\",\"gameDesc\":\"block 3 to 5 levels\","
                         "\"gameToUnLock\":0,\"isLock\":false,\"levels\":[{\"id\":1,\"levelState\":1},"
                         "{\"id\":2,\"levelState\":0},",
                         0),
            0U)
      << stored.substr(0, 200);
  EXPECT_TRUE(stored.ends_with("{\"id\":60,\"levelState\":0}],\"levelNum\":60}]"));
  EXPECT_EQ(game.kv->Get(kRotateKey), engine::ToJsonText(DataGameProgress::RotateChapterTable()));
}

TEST_F(ProgressTest, StoredNormalListStaysAndAMissingRotateListIsBuilt) {
  std::vector<DataGameModeSave> normal = DataGameProgress::NormalChapterTable();
  // These edits differ from the first-run table, so a list that was rebuilt instead of loaded
  // could not compare equal.
  normal[0].levels[0].levelState = LevelState::isFinish;
  normal[0].levels[1].levelState = LevelState::unLock;
  normal[3].isLock = false;
  normal[5].gameModeName = "Renamed";  // what a stored chapter says wins over the table
  const std::string storedText = engine::ToJsonText(normal);
  {
    // DataGameProgress is not requested in this block, so the rotate key stays absent and the
    // second game meets one stored and one missing list. The block's end closes the store before
    // the file is opened again.
    test::GameOnDisk game(file);
    game.kv->Set(kNormalKey, storedText);
  }
  test::GameOnDisk game(file);
  DataGameProgress& progress = *DataGameProgress::Instance(game.world);
  EXPECT_EQ(progress.normalDataGameModeSave(), normal);
  EXPECT_EQ(progress.rotateDataGameModeSave(), DataGameProgress::RotateChapterTable());
  // Loading a good list leaves its text unchanged byte for byte, even though the missing rotate
  // list is saved during the same start.
  EXPECT_EQ(game.kv->Get(kNormalKey), storedText);
  EXPECT_EQ(game.kv->Get(kRotateKey), engine::ToJsonText(DataGameProgress::RotateChapterTable()));
  // Lookup goes by the stored name, so the sixth chapter no longer answers to the table's name for
  // it.
  EXPECT_EQ(progress.GetGameModeData("Champion"), nullptr);
  EXPECT_NE(progress.GetGameModeData("Renamed"), nullptr);
}

TEST_F(ProgressTest, LookupsByNameAndLevel) {
  test::GameOnDisk game(file);
  DataGameProgress& progress = *DataGameProgress::Instance(game.world);
  const auto& normal = progress.normalDataGameModeSave();
  const auto& rotate = progress.rotateDataGameModeSave();

  // `expected` is an address inside the live lists, so a lookup that returned a pointer to an
  // equal copy would fail.
  struct Case {
    const char* name;
    int level;
    const DataGameLevelSave* expected;
  };
  // Level n is found at index n - 1: level 60 of "Colorful Pro" is normal[10].levels[59]. Levels
  // 0, 61 and INT_MAX lie outside 1 to 60 and give null, as do unknown names; "beginner" shows
  // that case matters.
  const Case cases[] = {
      {"Beginner", 1, &normal[0].levels[0]},
      {"Colorful Pro", 60, &normal[10].levels[59]},
      {"R King", 2, &rotate[9].levels[1]},
      {"Beginner", 61, nullptr},
      {"Beginner", 0, nullptr},
      {"Beginner", INT_MAX, nullptr},
      {"DailyEasy", 1, nullptr},
      {"beginner", 1, nullptr},
      {"", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.level));
    EXPECT_EQ(progress.GetGameLevelData(c.name, c.level), c.expected);
  }
  EXPECT_EQ(progress.GetGameModeData("R Novice"), &rotate[0]);
  EXPECT_EQ(progress.GetGameModeData("DailyEasy"), nullptr);
  EXPECT_EQ(progress.GetDataGameModeList("normal"), &normal);
  EXPECT_EQ(progress.GetDataGameModeList("rotate"), &rotate);
  EXPECT_EQ(progress.GetDataGameModeList("daily"), nullptr);

  const std::vector<const DataGameModeSave*> all = progress.GetAllDataGameModeList();
  // 11 normal chapters followed by 10 rotate chapters make 21, so index 11 is the first rotate
  // chapter.
  ASSERT_EQ(all.size(), 21U);
  EXPECT_EQ(all.front(), &normal.front());
  EXPECT_EQ(all[11], &rotate.front());
  EXPECT_EQ(all.back(), &rotate.back());
}

TEST_F(ProgressTest, WinningMarksTheLevelAndOpensTheNextThroughHeldPointers) {
  test::GameOnDisk game(file);
  DataGameProgress& progress = *DataGameProgress::Instance(game.world);
  // What a menu item and the screen controller hold on to.
  const DataGameModeSave* chapter = progress.GetGameModeData("R Novice");
  // The checks below read through these pointers after the changes, so updates have to be made in
  // place. Replacing or growing the vectors would leave such pointers dangling.
  const DataGameLevelSave* level2 = progress.GetGameLevelData("R Novice", 2);

  progress.SetGameModeLevelState("R Novice", 1, LevelState::isFinish);
  // A win takes two calls: the one above changes level 1 alone, and this one opens level 2.
  progress.OpenNextLevel("R Novice", 1);
  EXPECT_EQ(chapter->levels[0].levelState, LevelState::isFinish);
  EXPECT_EQ(level2->levelState, LevelState::unLock);

  // Winning level 1 again keeps level 2 as it is, even once finished.
  progress.SetGameModeLevelState("R Novice", 2, LevelState::isFinish);
  progress.OpenNextLevel("R Novice", 1);
  EXPECT_EQ(level2->levelState, LevelState::isFinish);

  progress.OpenGameMode("R Steady");
  EXPECT_FALSE(progress.GetGameModeData("R Steady")->isLock);
  EXPECT_EQ(progress.GetGameModeData("R Novice"), chapter);

  std::vector<DataGameModeSave> rotate = DataGameProgress::RotateChapterTable();
  rotate[0].levels[0].levelState = LevelState::isFinish;
  rotate[0].levels[1].levelState = LevelState::isFinish;
  rotate[1].isLock = false;
  // The stored text must hold the sum of the calls above: two finished levels and the opened
  // second chapter. The normal list still equals its table, so rotate play changes nothing there.
  EXPECT_EQ(game.kv->Get(kRotateKey), engine::ToJsonText(rotate));
  EXPECT_EQ(game.kv->Get(kNormalKey), engine::ToJsonText(DataGameProgress::NormalChapterTable()));
}

TEST_F(ProgressTest, WhichOperationsSave) {
  // `saves` stands for both lists at once: a saving call writes both keys, even when it changes a
  // chapter in just one of them.
  struct Case {
    const char* what;
    std::function<void(DataGameProgress&)> run;
    bool saves;
  };
  // OpenGameMode saves even if the chapter is already open or unknown; the other calls save only
  // when their target exists. From level 59 the next level is 60, the last one, but from 60 it
  // would be 61, so nothing is written. INT_MAX + 1 does not fit an int, so the range has to be
  // checked before adding.
  const Case cases[] = {
      {"next level after the last", [](DataGameProgress& p) { p.OpenNextLevel("Beginner", 60); }, false},
      {"next level past the end", [](DataGameProgress& p) { p.OpenNextLevel("Beginner", INT_MAX); }, false},
      {"next level of a daily chapter", [](DataGameProgress& p) { p.OpenNextLevel("DailyEasy", 1); }, false},
      {"state of an unknown chapter",
       [](DataGameProgress& p) { p.SetGameModeLevelState("DailyEasy", 1, LevelState::isFinish); }, false},
      {"state of a level that does not exist",
       [](DataGameProgress& p) { p.SetGameModeLevelState("Beginner", 61, LevelState::isFinish); }, false},
      {"rename of an unknown chapter", [](DataGameProgress& p) { p.ReplaceGameModeName("Nobody", "X"); }, false},
      {"open an open chapter", [](DataGameProgress& p) { p.OpenGameMode("Beginner"); }, true},
      {"open an unknown chapter", [](DataGameProgress& p) { p.OpenGameMode("DailyHard"); }, true},
      {"next level", [](DataGameProgress& p) { p.OpenNextLevel("Beginner", 59); }, true},
      {"rename", [](DataGameProgress& p) { p.ReplaceGameModeName("Beginner", "First"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::test::TempDirectory caseDir;
    test::GameOnDisk game(caseDir / "save.db");
    // The lists must be loaded before the markers go in. In the other order the markers would be
    // read as damaged lists and replaced during loading, before the operation ran.
    DataGameProgress& progress = *DataGameProgress::Instance(game.world);
    // Markers show whether a list was written again.
    game.kv->Set(kNormalKey, "normal marker");
    game.kv->Set(kRotateKey, "rotate marker");
    c.run(progress);
    EXPECT_EQ(game.kv->Get(kNormalKey) != "normal marker", c.saves);
    EXPECT_EQ(game.kv->Get(kRotateKey) != "rotate marker", c.saves);
  }
}

TEST_F(ProgressTest, UnreadableListIsKeptAsideAndOnlyThatListStartsOver) {
  std::vector<DataGameModeSave> played = DataGameProgress::NormalChapterTable();
  played[0].levels[0].levelState = LevelState::isFinish;
  played[0].levels[1].levelState = LevelState::unLock;
  std::vector<DataGameModeSave> playedRotate = DataGameProgress::RotateChapterTable();
  playedRotate[0].levels[0].levelState = LevelState::isFinish;

  // `text` goes under `badKey` and the other key gets a played list, which shows that damage to
  // one list costs nothing in the other.
  struct Case {
    const char* badKey;
    std::string text;
  };
  // None of these parses as a JSON array, so there are no chapters to repair one by one and the
  // whole list falls back to the table. Arrays with damaged entries are handled differently, as
  // the next test shows.
  const Case cases[] = {
      {kNormalKey, engine::ToJsonText(played).substr(0, 500)},  // cut short
      {kNormalKey, "{\"id\":1}"},
      {kRotateKey, "\"a string\""},
      {kRotateKey, "\xff\xfe garbage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.badKey) + ": " + c.text.substr(0, 60));
    engine::test::TempDirectory caseDir;
    // The std::string makes this compare characters; two plain const char* would compare
    // addresses.
    const bool normalBad = std::string(c.badKey) == kNormalKey;
    {
      test::GameOnDisk before(caseDir / "save.db");
      before.kv->Set(kNormalKey, normalBad ? c.text : engine::ToJsonText(played));
      before.kv->Set(kRotateKey, normalBad ? engine::ToJsonText(playedRotate) : c.text);
    }
    test::GameOnDisk game(caseDir / "save.db");
    // Has to start before the Instance call, since the lists are loaded, and the errors logged,
    // inside it.
    test::LogCapture log;
    DataGameProgress& progress = *DataGameProgress::Instance(game.world);
    const std::string recoveryKey = std::string(c.badKey) + ".unreadable";
    EXPECT_EQ(game.kv->Get(recoveryKey), c.text);
    EXPECT_EQ(log.Count(spdlog::level::err, "kept it as '" + recoveryKey + "'"), 1U);
    if (normalBad) {
      EXPECT_EQ(progress.normalDataGameModeSave(), DataGameProgress::NormalChapterTable());
      EXPECT_EQ(progress.rotateDataGameModeSave(), playedRotate);
    } else {
      EXPECT_EQ(progress.normalDataGameModeSave(), played);
      EXPECT_EQ(progress.rotateDataGameModeSave(), DataGameProgress::RotateChapterTable());
    }
    // The first-run list now stands under the key; the recovery copy outlives later saves.
    progress.OpenGameMode("Colorful");
    EXPECT_EQ(game.kv->Get(recoveryKey), c.text);
  }
}

// A damaged list is repaired chapter by chapter against the table: the player keeps every chapter and
// level that reads, and nothing is granted that was not won or bought.
TEST_F(ProgressTest, ADamagedListIsRepairedChapterByChapter) {
  // The baseline save, with progress in three chapters so that a loss shows: levels 1 to 30 of "R
  // Novice" are won and 31 is open, "R Steady" is unlocked, and level 1 of "R Colorful" is won.
  std::vector<DataGameModeSave> played = DataGameProgress::RotateChapterTable();
  for (int k = 0; k < 30; ++k) played[0].levels[std::size_t(k)].levelState = LevelState::isFinish;
  played[0].levels[30].levelState = LevelState::unLock;
  played[1].isLock = false;  // bought
  played[2].levels[0].levelState = LevelState::isFinish;
  const engine::Json good = engine::Json::parse(engine::ToJsonText(played));
  // Damages a fresh copy of the good list for each case, so one case's damage never carries over
  // into another.
  const auto text = [&](const std::function<void(engine::Json&)>& damage) {
    engine::Json j = good;
    damage(j);
    return j.dump();
  };

  struct Case {
    const char* what;
    std::string stored;
    const char* warning;
    std::function<void(std::vector<DataGameModeSave>&)> expect;  // how the result differs from `played`
  };
  // An unreadable field falls back on its own: a price to the table's value, a lock or level state
  // to locked, even if the chapter was bought or the level won. A chapter whose id is unusable is
  // identified by its name, and failing that by its place in the list. An empty `expect` means
  // that the repair brings back everything in `played`.
  const Case cases[] = {
      {"the empty list", "[]", "were missing; added as on a first run",
       [](std::vector<DataGameModeSave>& l) { l = DataGameProgress::RotateChapterTable(); }},
      {"a chapter lost", text([](engine::Json& j) { j.erase(3); }), "'R Rainbow' were missing",
       [](std::vector<DataGameModeSave>&) {}},
      {"a price that is a string", text([](engine::Json& j) { j[2]["gameToUnLock"] = "free"; }),
       "[2].gameToUnLock:", [](std::vector<DataGameModeSave>&) {}},  // the table's 60 diamonds, not 0
      {"a lock that is a number", text([](engine::Json& j) { j[1]["isLock"] = 0; }),
       "[1].isLock:", [](std::vector<DataGameModeSave>& l) { l[1].isLock = true; }},
      {"one level's state damaged", text([](engine::Json& j) { j[0]["levels"][4]["levelState"] = "won"; }),
       "[0].levels[4].levelState:",
       [](std::vector<DataGameModeSave>& l) { l[0].levels[4].levelState = LevelState::isLock; }},
      {"the levels cut short", text([](engine::Json& j) {
         engine::Json& levels = j[0]["levels"];
         // Removes indexes 30 to 59, which are levels 31 to 60. The 30 levels left are all won, so
         // 31 comes back open and 32 to 60 locked, exactly as in `played`.
         levels.erase(levels.begin() + 30, levels.end());
       }),
       "30 levels of 'R Novice' were missing", [](std::vector<DataGameModeSave>&) {}},  // 31 opens after 30
      {"a chapter that is not an object", text([](engine::Json& j) { j[5] = 5; }), "[5]: a chapter without",
       [](std::vector<DataGameModeSave>&) {}},
      {"an id of a newer build", text([](engine::Json& j) {
         // The table ends at id 10, so this entry is left out of the result and the list still has
         // ten chapters. The full text survives in the recovery copy.
         j.push_back({{"id", 11}, {"gameModeName", "R Next"}});
       }),
       "chapter id 11 is not one of this build's", [](std::vector<DataGameModeSave>&) {}},
      {"a chapter twice", text([](engine::Json& j) {
         j.push_back(j[0]);
         // Makes the copy differ from the original, so the result tells which of the two was kept:
         // the first, still unlocked.
         j.back()["isLock"] = true;
       }),
       "a second chapter with id 1", [](std::vector<DataGameModeSave>&) {}},
      {"an empty name", text([](engine::Json& j) { j[2]["gameModeName"] = ""; }),
       "[2].gameModeName:", [](std::vector<DataGameModeSave>&) {}},
      // A damaged id costs nothing else: the 30 levels won in R Novice stay won.
      {"an id that is a text", text([](engine::Json& j) { j[0]["id"] = "1"; }),
       "[0].id: not a chapter number; taken as 'R Novice' by its name", [](std::vector<DataGameModeSave>&) {}},
      {"an id gone and the name damaged", text([](engine::Json& j) {
         j[0].erase("id");
         // With no id and a name that is not text, only the position is left: index 0 stands for
         // "R Novice".
         j[0]["gameModeName"] = 7;
       }),
       "taken as 'R Novice' by its place in the list", [](std::vector<DataGameModeSave>&) {}},
      {"an unknown id, the chapter known by its name", text([](engine::Json& j) { j[2]["id"] = 1.5; }),
       "taken as 'R Colorful' by its name", [](std::vector<DataGameModeSave>&) {}},
      {"a damaged id never takes a good chapter's place", text([](engine::Json& j) {
         j[1]["id"] = "x";
         // The name now points to "R Novice", but the entry at index 0 holds that chapter with a
         // valid id. The name is therefore passed over, and index 1 gives "R Steady".
         j[1]["gameModeName"] = "R Novice";
       }),
       "taken as 'R Steady' by its place in the list", [](std::vector<DataGameModeSave>&) {}},
      {"a negative price", text([](engine::Json& j) { j[1]["gameToUnLock"] = -50; }),
       "[1].gameToUnLock: -50 is below 0; the chapter's own 50", [](std::vector<DataGameModeSave>&) {}},
      {"the smallest price an int holds", text([](engine::Json& j) { j[1]["gameToUnLock"] = INT_MIN; }),
       "[1].gameToUnLock: -2147483648 is below 0", [](std::vector<DataGameModeSave>&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::test::TempDirectory caseDir;
    {
      test::GameOnDisk before(caseDir / "save.db");
      before.kv->Set(kRotateKey, c.stored);
    }
    test::GameOnDisk game(caseDir / "save.db");
    test::LogCapture log;
    DataGameProgress& progress = *DataGameProgress::Instance(game.world);
    // Starts from the undamaged list; `expect` then applies just the difference this damage is
    // meant to cause.
    std::vector<DataGameModeSave> expected = played;
    c.expect(expected);
    EXPECT_EQ(progress.rotateDataGameModeSave(), expected);
    EXPECT_EQ(log.Count(spdlog::level::warn, c.warning), 1U);
    // The text as found stays beside the repaired list, which is saved at once.
    EXPECT_EQ(game.kv->Get(std::string(kRotateKey) + ".unreadable"), c.stored);
    EXPECT_EQ(game.kv->Get(kRotateKey), engine::ToJsonText(expected));
    EXPECT_EQ(progress.normalDataGameModeSave(), DataGameProgress::NormalChapterTable());
  }
}

TEST_F(ProgressTest, UnknownLevelStateCountsAsLockedAndTheOriginalTextIsKept) {
  std::vector<DataGameModeSave> normal = DataGameProgress::NormalChapterTable();
  normal[0].levels[0].levelState = LevelState::isFinish;
  // ToJsonText writes states as numbers, so the 7 reaches the stored text and the loader has to
  // deal with it.
  normal[0].levels[1].levelState = static_cast<LevelState>(7);
  const std::string text = engine::ToJsonText(normal);
  {
    test::GameOnDisk before(file);
    before.kv->Set(kNormalKey, text);
  }
  test::GameOnDisk game(file);
  test::LogCapture log;
  DataGameProgress& progress = *DataGameProgress::Instance(game.world);
  EXPECT_EQ(progress.GetGameLevelData("Beginner", 1)->levelState, LevelState::isFinish);
  // Level 2 stays locked although level 1 is finished: an unknown state is not turned into an open
  // level. Contrast the levels cut short in the test above, where the first missing level opens
  // after a finished one. The OpenNextLevel call below is what opens this one.
  EXPECT_EQ(progress.GetGameLevelData("Beginner", 2)->levelState, LevelState::isLock);
  EXPECT_EQ(log.Count(spdlog::level::warn, "level 2 has the unknown state 7"), 1U);
  progress.OpenNextLevel("Beginner", 1);
  EXPECT_EQ(progress.GetGameLevelData("Beginner", 2)->levelState, LevelState::unLock);
  EXPECT_EQ(game.kv->Get(std::string(kNormalKey) + ".unreadable"), text);
}

// The save file is damaged while the game runs, so the lists can be neither read nor copied aside: the
// game goes on with the first-run chapters but must not write them over whatever is left on disk.
TEST_F(ProgressTest, ListsThatCannotBeKeptAsideAreNotOverwritten) {
  {
    test::GameOnDisk before(file);
    DataGameProgress::Instance(before.world)->SetGameModeLevelState("Beginner", 1, LevelState::isFinish);
  }
  // Opened before the damage is done, so opening succeeds and the trouble appears only when the
  // lists are read.
  test::GameOnDisk game(file);
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites bytes 4096 to 12287 and leaves the start of the file, with SQLite's header, as it
    // was. The end of the block closes the stream, so the bytes are written out before SQLite
    // looks at the file.
    f.seekp(4096);
    f << std::string(8192, '\x77');
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  sqlite3_exec(other, "CREATE TABLE other(x)", nullptr, nullptr, nullptr);  // makes the game's connection re-read
  sqlite3_close(other);

  test::LogCapture log;
  DataGameProgress& progress = *DataGameProgress::Instance(game.world);
  EXPECT_EQ(progress.normalDataGameModeSave(), DataGameProgress::NormalChapterTable());
  // Counts of 2 because each of the two lists fails separately, and loading already refuses to
  // save both.
  EXPECT_EQ(log.Count(spdlog::level::err, "could not be kept aside; using the first-run chapters"), 2U);
  EXPECT_EQ(log.Count(spdlog::level::err, "Not saving"), 2U);
  log.Clear();
  // The change takes effect in memory while the save is refused for both keys. The log was cleared
  // first, so the counts below belong to this call alone.
  progress.OpenNextLevel("Beginner", 1);
  EXPECT_EQ(progress.GetGameLevelData("Beginner", 2)->levelState, LevelState::unLock);
  EXPECT_EQ(log.Count(spdlog::level::err, "Not saving 'NormalDataGameModeSaveName'"), 1U);
  EXPECT_EQ(log.Count(spdlog::level::err, "Not saving 'RotateDataGameModeSaveName'"), 1U);
}

// The same moves, played on any world: a run on the save file and, for comparison, one in memory.
void PlayScenario(engine::World& world) {
  DataGameProgress& progress = *DataGameProgress::Instance(world);
  // Leaves levels 1 to 3 finished and level 4 open.
  for (int level = 1; level <= 3; ++level) {
    progress.SetGameModeLevelState("Beginner", level, LevelState::isFinish);
    progress.OpenNextLevel("Beginner", level);
  }
  // The last level of the last normal chapter, so the comparison also covers the far end of the
  // stored list.
  progress.SetGameModeLevelState("Colorful Pro", 60, LevelState::isFinish);
  progress.OpenGameMode("R Steady");
  progress.SetGameModeLevelState("R Novice", 1, LevelState::isFinish);
  progress.OpenNextLevel("R Novice", 1);

  DataGameUser& user = *DataGameUser::Instance(world);
  user.RunDailyRollover();
  user.FinishNormalDailyTaskState();
  user.SetUserShareTime();
  // Together with the next call this is a net change of +10, made once with a positive and once
  // with a negative amount.
  user.AddUserDiamonds(15);
  user.AddUserDiamonds(-5);
  user.AddUserTipGifts(-1);
}

// Shared by the saving run and the in-memory run, so whatever is taken from the clock comes out
// the same in both.
const engine::LocalDateTime kScenarioDay = test::Day(2024, 5, 31);

TEST_F(ProgressTest, RecordsAreTheSameInANewProcess) {
  {
    // The inner block closes the store before the child process opens the same file.
    test::GameOnDisk game(file, kScenarioDay);
    PlayScenario(game.world);
  }
  // The name becomes the child's gtest filter, so it must match the suite and test below exactly;
  // rename them together. Status 0 means the child's run succeeded.
  EXPECT_EQ(test::RunTestInNewProcess("ProgressRestartChild.ReadsWhatTheFirstProcessSaved", kRestartEnv, file.string()),
            0);
}

TEST(ProgressRestartChild, ReadsWhatTheFirstProcessSaved) {
  // Null in an ordinary run of the whole binary, where no save file has been prepared for this
  // test.
  const char* savedFile = std::getenv(kRestartEnv);
  if (savedFile == nullptr) GTEST_SKIP() << "runs as the new process of ProgressTest.RecordsAreTheSameInANewProcess";

  // The expected records are worked out again by replaying the scenario in memory, so only the
  // file path has to pass between the processes.
  engine::World expected;
  expected.Provide(engine::KeyValueStore::OpenInMemory());
  expected.Provide<engine::LocalClock>(std::make_unique<engine::FixedLocalClock>(kScenarioDay));
  PlayScenario(expected);
  const DataGameProgress& want = *DataGameProgress::Instance(expected);
  const DataGameUser& wantUser = *DataGameUser::Instance(expected);
  // Guards against an empty comparison: had the scenario changed nothing, a game that lost the
  // save and started over would match as well. The next line does the same for the user record.
  ASSERT_NE(want.normalDataGameModeSave(), DataGameProgress::NormalChapterTable());
  ASSERT_TRUE(wantUser.GetDataGameUser().dailyHardTask.has_value());

  // A later day: loading must not depend on the clock.
  test::GameOnDisk game(savedFile, test::Day(2024, 6, 2));
  const DataGameProgress& got = *DataGameProgress::Instance(game.world);
  const DataGameUser& gotUser = *DataGameUser::Instance(game.world);
  EXPECT_EQ(got.normalDataGameModeSave(), want.normalDataGameModeSave());
  EXPECT_EQ(got.rotateDataGameModeSave(), want.rotateDataGameModeSave());
  EXPECT_EQ(gotUser.GetDataGameUser(), wantUser.GetDataGameUser());
  // A recovery copy would mean that the normal list had to be repaired or rebuilt instead of
  // simply read.
  EXPECT_FALSE(game.kv->Has(std::string(kNormalKey) + ".unreadable"));
}

}  // namespace
}  // namespace tessera
