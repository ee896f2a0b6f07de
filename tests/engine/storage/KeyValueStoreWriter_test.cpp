// The commit side: changes go to disk on a writer thread, in order, and reads never wait for it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempDirectory.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A second connection, as another process (or the next run) sees the file.
class Outside {
 public:
  explicit Outside(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~Outside() { sqlite3_close(db_); }
  std::optional<std::string> Get(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> value;
    if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return value;
  }
  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* db_ = nullptr;
};

// Holds every commit of connections opened while it lives, between Hold and Release (for 2 s at most, as
// a safety net), and says whether a commit had to be held that long.
class CommitGate {
 public:
  CommitGate() {
    gate_ = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(Install));
  }
  ~CommitGate() {
    Release();
    sqlite3_reset_auto_extension();
    gate_ = nullptr;
  }
  void Hold() {
    std::lock_guard lock(mutex_);
    released_ = false;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    open_.notify_all();
  }
  bool TimedOut() const { return timedOut_; }
  int Commits() const { return commits_; }

 private:
  static int Install(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, Hold, nullptr);
    return SQLITE_OK;
  }
  static int Hold(void*) {
    CommitGate* g = gate_;
    std::unique_lock lock(g->mutex_);
    if (!g->open_.wait_for(lock, 2s, [g] { return g->released_; })) g->timedOut_ = true;
    ++g->commits_;
    return 0;
  }

  static inline CommitGate* gate_ = nullptr;
  std::mutex mutex_;
  std::condition_variable open_;
  bool released_ = true;
  std::atomic<bool> timedOut_ = false;
  std::atomic<int> commits_ = 0;
};

TEST(KeyValueStoreWriter, SetReturnsBeforeTheCommitAndReadsSeeTheChangeAtOnce) {
  test::TempDirectory dir;
  CommitGate gate;
  auto store = KeyValueStore::Open(dir / "save.db");
  gate.Hold();
  ASSERT_TRUE(store->Set("a", "1"));  // the commit is held at the gate now
  EXPECT_EQ(store->Get("a"), "1");
  ASSERT_TRUE(store->Remove("a"));
  EXPECT_FALSE(store->Has("a"));
  ASSERT_TRUE(store->Set("b", "2"));
  EXPECT_GE(store->UnwrittenCount(), 1u);
  gate.Release();
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(gate.TimedOut()) << "Set waited for its commit";
  EXPECT_EQ(store->UnwrittenCount(), 0u);
  Outside outside(dir / "save.db");
  EXPECT_EQ(outside.Get("a"), std::nullopt);
  EXPECT_EQ(outside.Get("b"), "2");
}

TEST(KeyValueStoreWriter, ABatchReachesTheDiskWholeInOneCommit) {
  test::TempDirectory dir;
  auto store = KeyValueStore::Open(dir / "save.db");
  ASSERT_TRUE(store->Set("before", "x"));
  ASSERT_TRUE(store->Flush());
  Outside outside(dir / "save.db");
  CommitGate gate;  // counts the commits of the connection opened next
  store.reset();
  store = KeyValueStore::Open(dir / "save.db");
  const int atOpen = gate.Commits();
  store->BeginBatch();
  store->BeginBatch();  // nested: only the outermost end hands over
  for (const char* key : {"settings", "user", "normal", "rotate", "statistics"}) ASSERT_TRUE(store->Set(key, key));
  store->EndBatch();
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(outside.Get("settings"), std::nullopt) << "a batch still open reached the disk";
  EXPECT_EQ(store->Get("normal"), "normal");  // but reads see it
  store->EndBatch();
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(gate.Commits() - atOpen, 1);
  for (const char* key : {"settings", "user", "normal", "rotate", "statistics"}) EXPECT_EQ(outside.Get(key), key);
}

TEST(KeyValueStoreWriter, AFailedCommitIsReportedKeptAndTriedAgain) {
  test::TempDirectory dir;
  auto store = KeyValueStore::Open(dir / "save.db", 20ms);
  ASSERT_TRUE(store->Set("k", "old"));
  ASSERT_TRUE(store->Flush());
  Outside outside(dir / "save.db");
  ASSERT_TRUE(outside.Exec("BEGIN IMMEDIATE"));  // another writer holds the lock
  ASSERT_TRUE(store->Set("k", "new"));
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(store->Get("k"), "new") << "the change must not be dropped";
  EXPECT_EQ(store->UnwrittenCount(), 1u);
  ASSERT_TRUE(outside.Exec("COMMIT"));
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(outside.Get("k"), "new");
}

// Writes that fail after the store opened (a table that refuses them, a lock held elsewhere): the store
// says so, reads keep every change, the writer tries again by itself with nothing new to write, and the
// first commit that succeeds stores every change made meanwhile; none is lost across a restart.
TEST(KeyValueStoreWriter, WritesThatFailAreKeptAndStoredByTheFirstCommitThatSucceeds) {
  struct Fault {
    const char* what;
    const char* begin;
    const char* end;
  };
  const Fault faults[] = {
      {"a table that refuses writes",
       "CREATE TRIGGER refuse_insert BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'refused'); END;"
       "CREATE TRIGGER refuse_update BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'refused'); END;",
       "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;"},
      {"a lock another writer keeps", "BEGIN IMMEDIATE", "COMMIT"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    test::TempDirectory dir;
    {
      auto store = KeyValueStore::Open(dir / "save.db", 20ms);
      store->SetRetryInterval(30ms);
      ASSERT_TRUE(store->Set("win", "level 1"));
      ASSERT_TRUE(store->Flush());
      EXPECT_FALSE(store->WritesFailing());
      Outside outside(dir / "save.db");
      ASSERT_TRUE(outside.Exec(f.begin));
      ASSERT_TRUE(store->Set("win", "level 2"));
      EXPECT_FALSE(store->Flush()) << "a flush never reports unsaved changes as saved";
      EXPECT_TRUE(store->WritesFailing());
      ASSERT_TRUE(store->Set("reward", "5 diamonds"));  // made while failing
      EXPECT_EQ(store->Get("win"), "level 2");
      EXPECT_EQ(store->Get("reward"), "5 diamonds");
      std::this_thread::sleep_for(100ms);  // retries that fail change nothing
      EXPECT_EQ(outside.Get("win"), "level 1");
      ASSERT_TRUE(outside.Exec(f.end));
      // No change and no flush: the writer's own retry stores them.
      const auto until = std::chrono::steady_clock::now() + 5s;
      while (store->WritesFailing() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
      EXPECT_FALSE(store->WritesFailing());
      EXPECT_EQ(store->UnwrittenCount(), 0u);
      EXPECT_EQ(outside.Get("win"), "level 2");
      EXPECT_EQ(outside.Get("reward"), "5 diamonds");
    }
    auto later = KeyValueStore::Open(dir / "save.db");
    EXPECT_EQ(later->Get("win"), "level 2");
    EXPECT_EQ(later->Get("reward"), "5 diamonds");
  }
}

TEST(KeyValueStoreWriter, ClosingWritesWhatIsLeftEvenInsideABatch) {
  test::TempDirectory dir;
  {
    auto store = KeyValueStore::Open(dir / "save.db");
    ASSERT_TRUE(store->Set("a", "1"));
    store->BeginBatch();
    ASSERT_TRUE(store->Set("b", "2"));
  }
  auto reopened = KeyValueStore::Open(dir / "save.db");
  EXPECT_EQ(reopened->Get("a"), "1");
  EXPECT_EQ(reopened->Get("b"), "2");
}

}  // namespace
}  // namespace engine
