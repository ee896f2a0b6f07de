/*
 * Checks how GameSaveData turns records into JSON text in the key-value store and reads them back.
 * Save writes a value under a key, and Load returns a status together with the value, an error or
 * a list of issues for single members. The statuses keep apart a key that holds nothing, text that
 * cannot be used and a loaded record, since callers may write defaults only over the first without
 * losing data. KeepAside copies bad text to another key before it is replaced. The tests use
 * memory, real files, damaged files and a second process as the store.
 */
#include "game/progress/GameSaveData.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>

#include "tests/engine/storage/TempDirectory.h"
#include "tests/game/progress/ProgressTestSupport.h"

namespace tessera::savetest {

// States are stored as these numbers, so renumbering them would change the meaning of saved
// records.
enum class State { isLock = 0, unLock = 1, isFinish = 2 };

struct Level {
  int level = 0;
  State state = State::isLock;
  bool isHint = false;
  // Comparing every member lets a test check a whole loaded list in a single expectation.
  friend bool operator==(const Level&, const Level&) = default;
};
// The members are written in the order listed here, and the expected JSON text below depends on
// it.
ENGINE_JSON_RECORD(Level, level, state, isHint)

struct Chapter {
  std::string name;
  int starNum = 0;
  State state = State::isLock;
  std::vector<Level> levels;
  friend bool operator==(const Chapter&, const Chapter&) = default;
};
ENGINE_JSON_RECORD(Chapter, name, starNum, state, levels)

std::vector<Chapter> SampleChapters() {
  // The sample covers all three states, both values of isHint and a chapter with an empty level
  // list.
  return {
      {"normal1", 2, State::unLock, {{1, State::isFinish, true}, {2, State::unLock, false}, {3, State::isLock, false}}},
      {"normal2", 0, State::isLock, {}}};
}

}  // namespace tessera::savetest

namespace tessera {
namespace {

namespace fs = std::filesystem;
using savetest::Chapter;
using savetest::SampleChapters;

constexpr const char* kChildStoreEnv = "TESSERA_TEST_CHILD_STORE";

struct StoreWorld {
  // The store is provided before save() can first create GameSaveData, which otherwise would start
  // without one.
  explicit StoreWorld(const fs::path& file) { world.Provide(engine::KeyValueStore::Open(file)); }
  engine::World world;
  GameSaveData& save() { return *GameSaveData::Instance(world); }
};

TEST(GameSaveData, SaveThenLoadInANewProcess) {
  engine::test::TempDirectory dir;
  const fs::path file = dir / "save.db";
  {
    // The scope closes the parent's store before the child opens the same file.
    StoreWorld parent(file);
    ASSERT_TRUE(parent.save().Save("Chapters", SampleChapters()));
    ASSERT_TRUE(parent.save().Save("lastDT", std::string("2024-03-01 10:20:30")));
  }
  EXPECT_EQ(test::RunTestInNewProcess("GameSaveDataChild.LoadsWhatTheParentSaved", kChildStoreEnv, file.string()), 0);
}

// The second half of the test above; skipped when run on its own.
TEST(GameSaveDataChild, LoadsWhatTheParentSaved) {
  const char* file = std::getenv(kChildStoreEnv);
  if (file == nullptr) GTEST_SKIP() << "runs as the new process of GameSaveData.SaveThenLoadInANewProcess";
  StoreWorld child(file);
  const LoadResult<std::vector<Chapter>> chapters = child.save().Load<std::vector<Chapter>>("Chapters");
  // This must stop the test on failure, because the next line dereferences the optional value.
  ASSERT_EQ(chapters.status, LoadStatus::Loaded) << chapters.error;
  EXPECT_EQ(*chapters.value, SampleChapters());
  // The raw text is fixed to the character: states as numbers, no spaces, and the empty list
  // written as [] and not left out.
  EXPECT_EQ(child.save().GetData("Chapters"),
            "[{\"name\":\"normal1\",\"starNum\":2,\"state\":1,\"levels\":[{\"level\":1,\"state\":2,\"isHint\":true},"
            "{\"level\":2,\"state\":1,\"isHint\":false},{\"level\":3,\"state\":0,\"isHint\":false}]},"
            "{\"name\":\"normal2\",\"starNum\":0,\"state\":0,\"levels\":[]}]");
  // GetData returns the stored text, so a string still has its JSON quotes; Load removes them.
  EXPECT_EQ(child.save().GetData("lastDT"), "\"2024-03-01 10:20:30\"");
  EXPECT_EQ(child.save().Load<std::string>("lastDT").value, "2024-03-01 10:20:30");
}

TEST(GameSaveData, NeverWrittenKeyIsAbsent) {
  engine::World world;
  world.Provide(engine::KeyValueStore::OpenInMemory());
  GameSaveData& save = *GameSaveData::Instance(world);
  const auto chapters = save.Load<std::vector<Chapter>>("NormalDataGameModeSaveName");
  EXPECT_EQ(chapters.status, LoadStatus::Absent);
  EXPECT_FALSE(chapters.value.has_value());
  EXPECT_FALSE(save.Exist("NormalDataGameModeSaveName"));
  EXPECT_EQ(save.GetData("NormalDataGameModeSaveName"), "");
  // With nothing to copy, KeepAside returns an empty name.
  EXPECT_EQ(save.KeepAside("NormalDataGameModeSaveName"), "");
}

TEST(GameSaveData, BadTextIsReportedNotThrownAndReadMemberByMember) {
  struct Case {
    const char* text;
    LoadStatus status;
    const char* badPart;  // where the one issue of a Loaded record lies; null for none
  };
  // Damage is limited to the smallest part that fails. 1e400 is beyond a double, so the text
  // itself does not parse. 4294967296 is a valid number but one more than 32 bits can hold, so
  // only starNum is reported. A bare 7 in the list is left out, and the chapter after it remains.
  const Case cases[] = {
      {"", LoadStatus::Absent, nullptr},
      {"null", LoadStatus::Absent, nullptr},  // what saving an empty reference writes
      {"{\"name\":\"n\"", LoadStatus::Unreadable, nullptr},
      {"garbage", LoadStatus::Unreadable, nullptr},
      {"{\"name\":\"n\"}", LoadStatus::Unreadable, nullptr},  // an object where a list is stored
      {"[{\"starNum\":1e400}]", LoadStatus::Unreadable, nullptr},
      {"[{\"name\":\"ok\"}]", LoadStatus::Loaded, nullptr},
      {"[{\"name\":\"ok\",\"starNum\":\"2\"}]", LoadStatus::Loaded, "[0].starNum"},
      {"[{\"name\":\"ok\",\"starNum\":4294967296}]", LoadStatus::Loaded, "[0].starNum"},
      {"[{\"name\":\"ok\",\"levels\":[{\"level\":1},{\"state\":\"isLock\"}]}]", LoadStatus::Loaded,
       "[0].levels[1].state"},
      {"[{\"name\":\"ok\",\"news\":\"caf\xe9\"}]", LoadStatus::Loaded, "text"},  // one bad byte, unknown member
      {"[7,{\"name\":\"ok\"}]", LoadStatus::Loaded, "[0]"},
  };
  engine::World world;
  world.Provide(engine::KeyValueStore::OpenInMemory());
  GameSaveData& save = *GameSaveData::Instance(world);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // One GameSaveData serves every case while the text changes beneath it, so Load has to read
    // the store afresh each time.
    ASSERT_TRUE(world.Service<engine::KeyValueStore>()->Set("Chapters", c.text));
    test::LogCapture log;
    LoadResult<std::vector<Chapter>> result;
    EXPECT_NO_THROW(result = save.Load<std::vector<Chapter>>("Chapters"));
    EXPECT_EQ(result.status, c.status);
    // A value is present for Loaded alone; the two other statuses leave it empty.
    EXPECT_EQ(result.value.has_value(), c.status == LoadStatus::Loaded);
    if (c.status == LoadStatus::Unreadable) {
      EXPECT_FALSE(result.error.empty());
      EXPECT_EQ(log.Count(spdlog::level::err, "Chapters"), 1U);
    }
    if (c.status == LoadStatus::Loaded) {
      // Everything else of the record is there: the chapter named "ok" survives its bad member.
      ASSERT_EQ(result.value->size(), 1U);
      EXPECT_EQ(result.value->front().name, "ok");
      // The count is asserted before the issue is indexed, as an empty list would make that access
      // invalid.
      ASSERT_EQ(result.issues.size(), c.badPart ? 1U : 0U);
      if (c.badPart) {
        // The path names the bad part from the outside in: "[0].levels[1].state" is the state of
        // the second level in the first chapter. The same path appears in the warning.
        EXPECT_EQ(result.issues[0].where, c.badPart);
        EXPECT_EQ(log.Count(spdlog::level::warn, std::string("'Chapters', ") + c.badPart + ":"), 1U);
      }
    }
    EXPECT_EQ(save.GetData("Chapters"), c.text);  // a failed read leaves the text alone
  }
}

TEST(GameSaveData, KeepAsideNeverOverwritesAnEarlierCopy) {
  engine::World world;
  world.Provide(engine::KeyValueStore::OpenInMemory());
  GameSaveData& save = *GameSaveData::Instance(world);
  auto& store = *world.Service<engine::KeyValueStore>();
  store.Set("DataSettingSave", "first bad");
  // The first copy takes the plain suffix, and numbering starts at 2 for the next. The three texts
  // differ, so the checks at the end show that each copy kept its own.
  EXPECT_EQ(save.KeepAside("DataSettingSave"), "DataSettingSave.unreadable");
  store.Set("DataSettingSave", "second bad");
  EXPECT_EQ(save.KeepAside("DataSettingSave"), "DataSettingSave.unreadable.2");
  store.Set("DataSettingSave", "third bad");
  EXPECT_EQ(save.KeepAside("DataSettingSave"), "DataSettingSave.unreadable.3");
  EXPECT_EQ(save.GetData("DataSettingSave.unreadable"), "first bad");
  EXPECT_EQ(save.GetData("DataSettingSave.unreadable.2"), "second bad");
  EXPECT_EQ(save.GetData("DataSettingSave.unreadable.3"), "third bad");
}

TEST(GameSaveData, WithoutAStoreItLogsAndKeepsSavesInMemory) {
  engine::World world;
  // The missing store is reported while the service is being created, so the capture comes first.
  test::LogCapture log;
  GameSaveData& save = *GameSaveData::Instance(world);
  EXPECT_EQ(log.Count(spdlog::level::err, "No key-value store"), 1U);
  // Save reports success although nothing reaches a disk, and within this world the value can be
  // read back as usual.
  EXPECT_TRUE(save.Save("lastDT", std::string("t")));
  EXPECT_EQ(save.Load<std::string>("lastDT").value, "t");
  EXPECT_TRUE(save.Exist("lastDT"));
}

// Damage that appears while the game runs: the read fails, and that must not pass for "never saved", or
// the stores would write their defaults over the record.
TEST(GameSaveData, FailedReadIsUnreadableNotAbsent) {
  engine::test::TempDirectory dir;
  const fs::path file = dir / "save.db";
  // The temporary store closes at the end of this statement, leaving a valid record in the file
  // before it is opened again.
  engine::KeyValueStore::Open(file)->Set("DataSettingSave", "{\"sound\":false,\"music\":false}");
  engine::World world;
  engine::KeyValueStore* kv = world.Provide(engine::KeyValueStore::Open(file));
  {
    // Scribble over the table and its key index (pages 2 and 3), then let another connection change the
    // file so that the store's connection drops its cached pages.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // Skipping 4096 bytes spares the first page, which holds SQLite's header and schema, so the
    // database is still recognised. The 8192 bytes that follow cover two pages of 4096.
    f.seekp(4096);
    f << std::string(8192, '\x77');
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Creating a table rewrites the first page and its change counter, which tells the store's
  // connection that its cached pages are stale. Without that it could answer from memory and never
  // meet the damage.
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE other(x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  std::string text;
  EXPECT_EQ(kv->Read("DataSettingSave", text), engine::KeyValueStore::ReadStatus::Failed);
  test::LogCapture log;
  const auto loaded = GameSaveData::Instance(world)->Load<std::vector<Chapter>>("DataSettingSave");
  EXPECT_EQ(loaded.status, LoadStatus::Unreadable);
  // Text that cannot be read cannot be copied either, so no copy is named.
  EXPECT_EQ(GameSaveData::Instance(world)->KeepAside("DataSettingSave"), "");
  EXPECT_GE(log.Count(spdlog::level::err, "could not be read"), 1U);
}

TEST(GameSaveData, CorruptDatabaseFileStillLetsTheGameSave) {
  engine::test::TempDirectory dir;
  const fs::path file = dir / "save.db";
  // These 4096 equal bytes lack SQLite's header, so the file is no database from its very first
  // byte.
  std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a');
  {
    StoreWorld game(file);
    // The old content counts as never saved here, unlike a read that fails while the game runs.
    EXPECT_EQ(game.save().Load<std::vector<Chapter>>("Chapters").status, LoadStatus::Absent);
    EXPECT_TRUE(game.save().Save("Chapters", SampleChapters()));
  }
  // Opening the file a second time shows that the save reached the disk and was not merely held in
  // memory after the bad start.
  StoreWorld again(file);
  EXPECT_EQ(again.save().Load<std::vector<Chapter>>("Chapters").value, SampleChapters());
}

}  // namespace
}  // namespace tessera
