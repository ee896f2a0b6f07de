#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store: one SQLite table kv(key TEXT PRIMARY KEY, value TEXT) in WAL mode with
// synchronous=FULL, so every Set is one transaction that is on disk when Set returns.
// Main thread only. Failures are logged and reported through the return values; nothing throws.
class KeyValueStore {
 public:
  // Opens or creates the store at `file`. A file that SQLite cannot use (garbage, truncated, a directory in
  // its place) is renamed aside with its -wal and -shm files, never deleted, and a fresh store is made in
  // its place. If even that fails, the store lives in memory for this run. Never returns null.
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
  // Replaces any earlier value. False (with an error line) when it did not reach the disk.
  bool Set(std::string_view key, std::string_view value);
  // True when the key is gone afterwards, whether or not it was there.
  bool Remove(std::string_view key);

  // False when the store fell back to memory: nothing written this run will outlive it.
  bool IsPersistent() const { return !_file.empty(); }
  // The database file; empty for an in-memory store.
  const std::filesystem::path& File() const { return _file; }
  // Where an unusable file found at Open was moved to; empty when nothing was moved.
  const std::filesystem::path& MovedAside() const { return _movedAside; }

 private:
  KeyValueStore() = default;
  bool Prepare();

  sqlite3* _db = nullptr;
  sqlite3_stmt* _get = nullptr;
  sqlite3_stmt* _set = nullptr;
  sqlite3_stmt* _remove = nullptr;
  std::filesystem::path _file;
  std::filesystem::path _movedAside;
};

}  // namespace engine
