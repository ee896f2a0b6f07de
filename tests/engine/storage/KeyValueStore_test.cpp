/*
 * Runs KeyValueStore on real files in temporary folders and checks both what the store answers and
 * what is left on disk. The usual path is to prepare a file, open a store on it, change something,
 * close the store and then look again through a new store, a plain SQLite connection or the raw
 * bytes. Closing or flushing before that look matters, because Set returns before its change is
 * committed and a live store keeps its file locked. Damaged files must be moved aside with their
 * bytes intact and replaced, while locked or unreadable ones must be left in place.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/engine/storage/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDirectory;

// A file that cannot be opened gives an empty string, the same as an empty file, so callers
// compare with known content.
std::string ReadFile(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p, std::ios::binary).rdbuf();
  return s.str();
}

// The stream is a temporary, so it is closed and the bytes are written out by the end of the
// statement, before a store opens the path.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Matches on the name alone and in no fixed order. A -wal file moved along with its store would be
// counted as well.
std::vector<fs::path> MovedAsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".broken-") != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

TEST(KeyValueStore, SetGetRemoveAndReopen) {
  TempDirectory dir;
  const fs::path file = dir / "save.db";
  {
    // The block ends this store before the reopen below, so what is read there comes from the file
    // and not from memory.
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->Get("missing").has_value());
    EXPECT_FALSE(store->Has("missing"));
    EXPECT_TRUE(store->Set("a", "1"));
    EXPECT_TRUE(store->Set("a", "2"));  // replaces
    EXPECT_TRUE(store->Set("empty", ""));
    // Keys and values go in as bound parameters: quotes, NULs and SQL text are plain data.
    const std::string odd = std::string("x'); DROP TABLE kv; --\0tail", 27);
    // odd is 27 bytes: 22 before the NUL, the NUL itself and the 4 of "tail". Handling it as a C
    // string would cut key and value to 22.
    EXPECT_TRUE(store->Set(odd, odd));
    EXPECT_EQ(store->Get(odd), odd);
    EXPECT_TRUE(store->Set("gone", "soon"));
    EXPECT_TRUE(store->Remove("gone"));
    // Removing an absent key counts as success; the result does not say whether a row existed.
    EXPECT_TRUE(store->Remove("never there"));
  }
  auto reopened = KeyValueStore::Open(file);
  EXPECT_EQ(reopened->Get("a"), "2");
  EXPECT_EQ(reopened->Get("empty"), "");  // present but empty is not absent
  EXPECT_TRUE(reopened->Has("empty"));
  EXPECT_FALSE(reopened->Has("gone"));
  EXPECT_TRUE(reopened->MovedAside().empty());
}

TEST(KeyValueStore, UsesWalWithFullSync) {
  TempDirectory dir;
  const fs::path file = dir / "save.db";
  auto store = KeyValueStore::Open(file);
  ASSERT_TRUE(store->Set("k", "v"));
  // Without this the row might still be waiting for the writer thread when the second connection
  // looks.
  ASSERT_TRUE(store->Flush());
  // A second connection sees the same table and the journal mode that is stored in the file.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  // The statement must be finalized before stmt is reused, and again before the close, which
  // SQLite refuses while statements are open.
  sqlite3_finalize(stmt);
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'k'", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "v");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST(KeyValueStore, InMemoryStoreWorksAndIsNotPersistent) {
  auto store = KeyValueStore::OpenInMemory();
  EXPECT_FALSE(store->IsPersistent());
  // Success means the change is held and readable, not that it is on disk.
  EXPECT_TRUE(store->Set("k", "v"));
  EXPECT_EQ(store->Get("k"), "v");
}

// Makes a real store with enough rows to span many pages, then returns its bytes.
std::string RealDatabaseBytes(const fs::path& scratch) {
  {
    // The store must be gone before SQLite is used directly below: closing writes the remaining
    // rows, and leaving WAL mode needs the file to itself.
    auto store = KeyValueStore::Open(scratch);
    // The value follows from the key, so a salvaged row can be checked without a list: key27 holds
    // 500 times 'b', since 27 % 26 is 1.
    for (int i = 0; i < 200; ++i) store->Set("key" + std::to_string(i), std::string(500, 'a' + i % 26));
  }
  // Fold the WAL into the main file so that the bytes alone are the whole database.
  sqlite3* db = nullptr;
  sqlite3_open(scratch.c_str(), &db);
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ReadFile(scratch);
}

// The bytes of a store whose recent writes still sit in its WAL, copied while the writer is open.
std::pair<std::string, std::string> DatabaseWithWalBytes(const fs::path& scratch) {
  // Stays open until the copies are made, because the last connection to close normally
  // checkpoints the WAL and deletes it.
  auto store = KeyValueStore::Open(scratch);
  for (int i = 0; i < 50; ++i) store->Set("key" + std::to_string(i), std::string(900, 'b'));
  store->Flush();
  sqlite3* db = nullptr;
  sqlite3_open(scratch.c_str(), &db);
  // Moves the "key" rows into the main file and empties the WAL, so that the "wal" rows written
  // next land in a fresh one.
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  for (int i = 0; i < 50; ++i) store->Set("wal" + std::to_string(i), std::string(900, 'c'));
  // The copy below reads the files directly, so changes still queued for the writer would be
  // missing from it.
  store->Flush();
  return {ReadFile(scratch), ReadFile(scratch.string() + "-wal")};
}

// One damaged store and what opening it should yield. A non-empty walBytes also tells the test
// which set of row values to expect.
struct BrokenCase {
  const char* what;
  std::string mainBytes;  // written as the store file
  std::string walBytes;   // written as its -wal file when not empty
  bool rowsSurvive;       // some rows still read and must be salvaged
};

TEST(KeyValueStore, UnusableFileIsMovedAsideAndReplaced) {
  TempDirectory scratch;
  const std::string real = RealDatabaseBytes(scratch / "real.db");
  // Guards the truncation case: half of the file must still be large enough to hold whole rows.
  ASSERT_GT(real.size(), 40000U);
  std::string garbage(8192, '\0');
  // A fixed pattern that starts 7, 138, 18, so the file is no database and is the same on every
  // run.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
  const auto [walMain, wal] = DatabaseWithWalBytes(scratch / "wal.db");
  ASSERT_GT(wal.size(), 40000U);
  std::string wrongHeader = real;
  // The replacement is exactly as long as SQLite's 16-byte signature, so everything after it keeps
  // its offset and just the signature is wrong.
  wrongHeader.replace(0, 16, "not a database!!");
  // Only the key index damaged: SQLite's check fails, yet every row still reads.
  std::string badIndex = real;
  {
    sqlite3* db = nullptr;
    sqlite3_open((scratch / "real.db").c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    // SQLite creates this index itself to keep the keys unique; its root page is looked up rather
    // than assumed.
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_kv_1'", -1, &stmt,
                       nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const auto page = static_cast<std::size_t>(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // Pages count from 1 and are taken as 4096 bytes, so root page 3 would start at 8192 and be
    // overwritten from 8200. The page's first 8 bytes stay, and the equal length leaves the other
    // pages where they were.
    badIndex.replace((page - 1) * 4096 + 8, 200, std::string(200, '\x5a'));
  }

  // The cut at 60 bytes falls inside SQLite's 100-byte file header, so nothing can be read there,
  // while half a file still has readable pages.
  const BrokenCase cases[] = {
      {"garbage bytes", garbage, "", false},
      {"real file truncated to half", real.substr(0, real.size() / 2), "", true},
      {"real file truncated inside its header", real.substr(0, 60), "", false},
      {"overwritten header", wrongHeader, "", false},
      {"a damaged index", badIndex, "", true},
      {"garbage with a garbage wal", garbage, std::string(5000, 'w'), false},
      // SQLite itself must not get to checkpoint or drop a WAL that belongs to a file being moved aside.
      {"truncated file with a live wal", walMain.substr(0, walMain.size() / 2), wal, true},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory dir;
    const fs::path file = dir / "save.db";
    WriteFile(file, c.mainBytes);
    if (!c.walBytes.empty()) WriteFile(fs::path(file.string() + "-wal"), c.walBytes);

    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->Set("after", "works"));
    EXPECT_EQ(store->Get("after"), "works");
    // What still reads is carried over exactly; nothing is made up.
    EXPECT_EQ(store->RecoveredRows() > 0, c.rowsSurvive) << store->RecoveredRows();
    int checked = 0;
    // Tries every key either generator could have made. Keys that were lost or never existed
    // return nothing and are skipped.
    for (int i = 0; i < 200; ++i) {
      for (const std::string& key : {"key" + std::to_string(i), "wal" + std::to_string(i)}) {
        if (const auto value = store->Get(key)) {
          // Files with a WAL come from DatabaseWithWalBytes, where "key" rows hold 900 times 'b'
          // and "wal" rows 900 times 'c'; the others hold 500 of a letter chosen by number.
          const bool walCase = !c.walBytes.empty();
          EXPECT_EQ(*value, key.starts_with("wal") ? std::string(900, 'c')
                            : walCase              ? std::string(900, 'b')
                                                   : std::string(500, static_cast<char>('a' + i % 26)))
              << key;
          ++checked;
        }
      }
    }
    // Equal counts mean that no recovered row has a key outside the two known sets. The row
    // "after" is in neither number.
    EXPECT_EQ(checked, store->RecoveredRows());
    if (c.mainBytes == badIndex) {
      EXPECT_EQ(checked, 200) << "every row of the table reads";
    }

    // The old bytes are kept, byte for byte, and the wal went with them.
    ASSERT_FALSE(store->MovedAside().empty());
    EXPECT_EQ(ReadFile(store->MovedAside()), c.mainBytes);
    if (!c.walBytes.empty()) {
      EXPECT_EQ(ReadFile(store->MovedAside().string() + "-wal"), c.walBytes);
    }
    // Closing first writes out "after" and gives up the lock; otherwise the next store would find
    // the file held.
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(file)->Get("after"), "works");
  }
}

TEST(KeyValueStore, DirectoryInPlaceOfTheFileIsMovedAside) {
  TempDirectory dir;
  const fs::path file = dir / "save.db";
  // Creating the inner folder makes save.db itself a directory, and one with content, so it cannot
  // simply be replaced.
  fs::create_directories(file / "inner");
  WriteFile(file / "inner" / "keep.txt", "keep me");

  auto store = KeyValueStore::Open(file);
  ASSERT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->Set("k", "v"));
  ASSERT_FALSE(store->MovedAside().empty());
  // The folder is moved whole, with what is inside it.
  EXPECT_EQ(ReadFile(store->MovedAside() / "inner" / "keep.txt"), "keep me");
}

TEST(KeyValueStore, RepeatedBreakageKeepsEveryCopy) {
  TempDirectory dir;
  const fs::path file = dir / "save.db";
  for (int round = 0; round < 3; ++round) {
    WriteFile(file, "broken copy " + std::to_string(round) + std::string(600, 'x'));
    // The returned store dies at the end of the statement, so the replacement file is closed and
    // unlocked before the next round overwrites it.
    KeyValueStore::Open(file);
  }
  const auto moved = MovedAsideFiles(dir.Path());
  ASSERT_EQ(moved.size(), 3U);  // all three rounds fall in the same second: the counter keeps them apart
  std::vector<std::string> contents;
  // 13 characters are "broken copy " plus the round's digit, without the padding.
  for (const auto& p : moved) contents.push_back(ReadFile(p).substr(0, 13));
  // Directory order is unspecified, so the copies are sorted before they are compared.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"broken copy 0", "broken copy 1", "broken copy 2"}));
}

TEST(KeyValueStore, EmptyFileIsAFreshDatabaseNotABrokenOne) {
  TempDirectory dir;
  const fs::path file = dir / "save.db";
  // SQLite treats a zero-byte file as an empty database, so there is nothing to rescue.
  WriteFile(file, "");
  auto store = KeyValueStore::Open(file);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->MovedAside().empty());
  EXPECT_TRUE(MovedAsideFiles(dir.Path()).empty());
}

TEST(KeyValueStore, FallsBackToMemoryWhenNoFileCanBeMade) {
  TempDirectory dir;
  WriteFile(dir / "plain", "a file, not a folder");
  // A path below a regular file can never be created, not even by root, so this fails the same way
  // for every user.
  auto store = KeyValueStore::Open(dir / "plain" / "save.db");
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->Set("k", "v"));
  EXPECT_EQ(store->Get("k"), "v");
  EXPECT_EQ(ReadFile(dir / "plain"), "a file, not a folder");
}

// One process at a time writes a save file. A second store on it, while the first lives, holds the
// file's rows in memory and writes nothing to disk, so it can never bury the first one's saves.
TEST(KeyValueStore, ASecondStoreOnALockedFileReadsItAndWritesNothing) {
  TempDirectory dir;
  const fs::path file = dir / "save.db";
  auto first = KeyValueStore::Open(file);
  ASSERT_EQ(first->GetMode(), KeyValueStore::Mode::Saving);
  ASSERT_TRUE(first->Set("wins", "180"));
  // The second store reads the file, so the row has to be committed before it opens.
  ASSERT_TRUE(first->Flush());

  auto second = KeyValueStore::Open(file);
  EXPECT_EQ(second->GetMode(), KeyValueStore::Mode::ReadOnly);
  EXPECT_EQ(second->GetReason(), KeyValueStore::Reason::HeldByAnotherProcess);
  EXPECT_FALSE(second->IsPersistent());
  EXPECT_EQ(second->Get("wins"), "180");
  // Set still succeeds in ReadOnly mode, but the value 1 stays in this store's memory and must not
  // turn up in the reopened file.
  EXPECT_TRUE(second->Set("wins", "1"));  // this run only
  EXPECT_EQ(second->Get("wins"), "1");
  EXPECT_TRUE(first->Set("wins", "181"));
  second.reset();
  // Closing the first store writes 181 if it is still queued and ends the lock, which the reopen
  // needs in order to get Saving mode.
  first.reset();

  auto later = KeyValueStore::Open(file);
  EXPECT_EQ(later->GetMode(), KeyValueStore::Mode::Saving) << "the lock ends with its store";
  EXPECT_EQ(later->Get("wins"), "181");
}

// Permission bits do not stop root, so the child drops to an ordinary user first.
template <class Body>
int RunAsOrdinaryUser(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The group goes first: once the user id is no longer root, the process may not change its
    // group. Code 90 means that the drop failed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    // _exit skips the exit handlers and static destructors the child inherited from the test
    // program.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus its number, so signal 11 reads as 139 and cannot
  // pass for a result of body.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(KeyValueStore, AFileThatCannotBeWrittenOrReadIsLeftAsItIs) {
  struct Case {
    const char* what;
    fs::perms filePerms;
    fs::perms dirPerms;
    KeyValueStore::Mode mode;
    KeyValueStore::Reason reason;
    bool rowsThere;
  };
  const auto all = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  // On a folder the execute bit allows reaching the files inside; without it the first case could
  // not read the save at all.
  const auto openDir = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const Case cases[] = {
      {"a file that can be read, in a folder that cannot be written", readOnly, openDir, KeyValueStore::Mode::ReadOnly,
       KeyValueStore::Reason::NotWritable, true},
      {"a file that cannot be read", fs::perms::none, all, KeyValueStore::Mode::MemoryOnly,
       KeyValueStore::Reason::NotReadable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory dir;
    const fs::path folder = dir / "data";
    const fs::path file = folder / "save.db";
    {
      auto store = KeyValueStore::Open(file);
      ASSERT_TRUE(store->Set("progress", "the player's own"));
    }
    // Taken after the store above has closed, so this is the settled file that must come back
    // unchanged.
    const std::string before = ReadFile(file);
    // The ordinary user must be able to pass through the temporary folder to reach data, whatever
    // permissions it was created with.
    fs::permissions(dir.Path(), all);
    fs::permissions(file, c.filePerms);
    fs::permissions(folder, c.dirPerms);
    const int result = RunAsOrdinaryUser([&] {
      auto store = KeyValueStore::Open(file);
      // Each check returns its own number, so a failing result tells which one it was; 0 means
      // that all held.
      if (store->GetMode() != c.mode) return 1;
      if (store->GetReason() != c.reason) return 2;
      if (store->Has("progress") != c.rowsThere) return 3;
      if (c.rowsThere && store->Get("progress") != "the player's own") return 4;
      if (!store->Set("progress", "changed this run") || store->Get("progress") != "changed this run") return 5;
      return 0;
    });
    // Permissions are restored before the checks: without root, an unreadable file would come back
    // from ReadFile as empty text.
    fs::permissions(folder, all);
    fs::permissions(file, all);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(file), before) << "not a byte of the save changes";
    EXPECT_TRUE(MovedAsideFiles(folder).empty()) << "a file that cannot be read is not a broken file";
    // Comes after the byte comparison because opening a store here may itself write to the file.
    EXPECT_EQ(KeyValueStore::Open(file)->Get("progress"), "the player's own");
  }
}

}  // namespace
}  // namespace engine
