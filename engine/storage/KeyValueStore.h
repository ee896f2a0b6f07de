#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store: one SQLite table kv(key TEXT PRIMARY KEY, value TEXT) in WAL mode with
// synchronous=FULL. Set and Remove hand the change to a writer thread and return at once, so a frame
// never waits for the disk; reads see every change at once. The writer commits what has gathered as one
// durable transaction, in order: after a crash each record is old or new, and the store never holds a
// change without every change made before it. Flush waits until everything is on disk.
// Called from the main thread only. Failures are logged and reported through the return values; nothing
// throws.
class KeyValueStore {
 public:
  // Opens or creates the store at `file`, holding `file`.lock for as long as the store lives, so that one
  // process at a time writes it. A new file is made without waiting for the disk; it is synced before the
  // first commit. Never returns null; what came of the file is in Mode():
  //  - a file that SQLite cannot use (garbage, truncated, a directory in its place) is renamed aside with
  //    its -wal and -shm files, never deleted; the rows that still read are copied into the fresh store;
  //  - a file held by another process, or one that can be read but not written, is read into memory:
  //    the player's progress is all there, and nothing written this run reaches the disk;
  //  - a file that cannot be read (permissions, I/O) is left as it is and the store starts empty in memory.
  // `busyTimeout` is how long a call waits for another connection's lock before it fails.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file,
                                             std::chrono::milliseconds busyTimeout = std::chrono::seconds(2));
  static std::unique_ptr<KeyValueStore> OpenInMemory();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  enum class ReadStatus { Absent, Found, Failed };
  // Failed (logged) when SQLite could not answer; that is not the same as absent, and callers that would
  // write defaults over an absent key must not do so then.
  ReadStatus Read(std::string_view key, std::string& value) const;
  // nullopt when absent or when the read failed.
  std::optional<std::string> Get(std::string_view key) const;
  bool Has(std::string_view key) const;
  // Replaces any earlier value. False (with an error line) when the store is not open; a commit that
  // fails later is logged and reported by Flush, and the change is tried again with the next one.
  bool Set(std::string_view key, std::string_view value);
  // True when the key will be gone, whether or not it was there.
  bool Remove(std::string_view key);
  // Returns once every change handed over so far is on disk (pause, quit). False when a commit failed:
  // those changes stay in memory and are tried again with the next change or flush.
  bool Flush();
  // Changes made between BeginBatch and the matching EndBatch reach the disk in one transaction (a first
  // install writes all its records or none). Batches nest; the outermost EndBatch hands them over.
  void BeginBatch();
  void EndBatch();
  // Changes not yet known to be on disk.
  std::size_t UnwrittenCount() const;
  // True from a commit that failed (disk full, I/O error, a file or table that refuses writes) until one
  // succeeds. Meanwhile reads see every change, and the writer tries again by itself every retry
  // interval (and at every change and flush); the commit that succeeds stores them all.
  bool WritesFailing() const { return _writesFailing.load(); }
  void SetRetryInterval(std::chrono::milliseconds interval);

  enum class Mode {
    Saving,      // on disk: every Set is durable
    ReadOnly,    // the file's rows, read into memory; Sets change this run only
    MemoryOnly,  // nothing could be read; Sets change this run only
  };
  enum class Reason { None, HeldByAnotherProcess, NotWritable, NotReadable, CannotCreate };
  Mode GetMode() const { return _mode; }
  // Why the store is not saving; None while it is.
  Reason GetReason() const { return _reason; }

  // False when the store lives in memory: nothing written this run will outlive it.
  bool IsPersistent() const { return _mode == Mode::Saving; }
  // The database file; empty for an in-memory store.
  const std::filesystem::path& File() const { return _file; }
  // Where an unusable file found at Open was moved to; empty when nothing was moved.
  const std::filesystem::path& MovedAside() const { return _movedAside; }
  // Rows copied out of the file moved aside, or into memory for a ReadOnly store.
  int RecoveredRows() const { return _recoveredRows; }

 private:
  struct Pending {
    std::uint64_t sequence = 0;
    std::shared_ptr<const std::string> value;  // null: removed; shared by the read view and the queue
  };
  using Changes = std::map<std::string, Pending, std::less<>>;

  KeyValueStore() = default;
  bool Prepare();
  bool Change(std::string_view key, std::optional<std::string_view> value);
  void WriterLoop();
  bool Commit(const Changes& changes);
  static std::unique_ptr<KeyValueStore> ReadIntoMemory(const std::filesystem::path& file, Reason reason);

  sqlite3* _db = nullptr;
  sqlite3_stmt* _get = nullptr;
  sqlite3_stmt* _set = nullptr;
  sqlite3_stmt* _remove = nullptr;
  std::filesystem::path _file;
  std::filesystem::path _movedAside;

  // The writer's side, guarded by _mutex. _latest answers reads until the change is on disk; the sequence
  // number tells a committed change from a newer one made to the same key meanwhile.
  mutable std::mutex _mutex;
  std::condition_variable _wake;     // the writer has work or must stop
  std::condition_variable _settled;  // a commit attempt ended
  Changes _latest;
  Changes _queued;  // handed over, not yet taken by the writer
  Changes _held;    // inside an open batch
  int _batchDepth = 0;
  std::uint64_t _sequence = 0;
  std::uint64_t _attempts = 0;
  bool _writing = false;
  bool _lastFailed = false;
  bool _retry = true;  // false after a failure until something new asks for another attempt
  bool _stop = false;
  std::chrono::milliseconds _retryInterval{2000};
  std::atomic<bool> _writesFailing{false};
  std::thread _writer;
  Mode _mode = Mode::MemoryOnly;
  Reason _reason = Reason::CannotCreate;
  int _recoveredRows = 0;
  int _lockFd = -1;
  bool _fileUnsynced = false;  // the writer's: a new file made without a sync, not yet on disk
};

}  // namespace engine
