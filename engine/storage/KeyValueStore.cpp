#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

struct OpenResult {
  sqlite3* db = nullptr;
  int code = SQLITE_OK;
  std::string error;
  bool unsynced = false;  // made with no sync: the file must reach the disk before the first commit
};

void CloseQuietly(sqlite3* db) {
  if (db != nullptr) sqlite3_close_v2(db);
}

// Runs a statement that yields at most one text row and returns that row (empty if none).
bool QueryText(sqlite3* db, const char* sql, std::string& out, int& code, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (code != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  code = sqlite3_step(stmt);
  out.clear();
  if (code == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (text != nullptr) out.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    code = SQLITE_OK;
  } else if (code == SQLITE_DONE) {
    code = SQLITE_OK;
  } else {
    error = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return code == SQLITE_OK;
}

bool Exec(sqlite3* db, const char* sql, int& code, std::string& error) {
  char* message = nullptr;
  code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    error = message != nullptr ? message : sqlite3_errstr(code);
  }
  sqlite3_free(message);
  return code == SQLITE_OK;
}

// `fresh`: neither the file nor a WAL of it exists, so there is nothing to check (a first start, where
// the check's own code is most of what opening costs).
OpenResult OpenDatabase(const std::string& name, bool inMemory, std::chrono::milliseconds busyTimeout,
                        bool fresh = false) {
  OpenResult r;
  r.code = sqlite3_open_v2(name.c_str(), &r.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (r.code != SQLITE_OK) {
    r.error = r.db != nullptr ? sqlite3_errmsg(r.db) : sqlite3_errstr(r.code);
    CloseQuietly(r.db);
    r.db = nullptr;
    return r;
  }
  sqlite3_extended_result_codes(r.db, 0);
  // Until the file has passed the checks below, closing must not checkpoint a WAL into it (or delete the
  // WAL afterwards): if the file is moved aside, its WAL has to go with it intact.
  sqlite3_db_config(r.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Another process of ours (a second window, a test child) may hold the write lock for a moment.
  sqlite3_busy_timeout(r.db, static_cast<int>(busyTimeout.count()));
  std::string text;
  // A truncated file can open cleanly and only fail on the page that is missing; find that out now, while
  // the file can still be moved aside as it was found, before anything below writes to it.
  bool ok = fresh || QueryText(r.db, "PRAGMA quick_check", text, r.code, r.error);
  if (ok && !fresh && text != "ok") {
    r.code = SQLITE_CORRUPT;
    r.error = "quick_check: " + text;
    ok = false;
  }
  // A new file holds nothing a player owns: it is made a WAL database with its table without a sync. A
  // power cut now may leave it empty or unusable, which costs nothing (a killed process leaves it whole);
  // the writer syncs it before the first commit, so no record ever sits in a WAL beside a database file
  // that is not on disk (SQLite would throw that WAL away).
  ok = ok && (!fresh || Exec(r.db, "PRAGMA synchronous=OFF", r.code, r.error));
  const char* const createTable = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)";
  if (ok && !inMemory) {
    ok = QueryText(r.db, "PRAGMA journal_mode=WAL", text, r.code, r.error);
    if (ok && text != "wal") {
      r.code = SQLITE_CANTOPEN;
      r.error = "journal mode stays '" + text + "'";
      ok = false;
    }
  }
  ok = ok && (!fresh || Exec(r.db, createTable, r.code, r.error));
  ok = ok && Exec(r.db, "PRAGMA synchronous=FULL", r.code, r.error);
  ok = ok && (fresh || Exec(r.db, createTable, r.code, r.error));
  if (!ok) {
    CloseQuietly(r.db);
    r.db = nullptr;
    return r;
  }
  sqlite3_db_config(r.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  r.unsynced = fresh;
  return r;
}

enum class Probe { Missing, Usable, Unusable, Unreadable };

// Rejects what is plainly not an SQLite database before SQLite opens it, so that SQLite never gets to
// rewrite any part of it (or of its WAL). An empty file is a database that was never written. A file
// that cannot be read says nothing about its contents: it is Unreadable, not Unusable.
Probe ProbeFile(const fs::path& file, std::string& why) {
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return Probe::Missing;
  if (ec) {
    why = ec.message();
    return Probe::Unreadable;
  }
  if (status.type() != fs::file_type::regular) {
    why = "not a regular file";
    return Probe::Unusable;
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return Probe::Unreadable;
  }
  static constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  std::array<char, 100> head{};
  ssize_t got = 0;
  while (got < static_cast<ssize_t>(head.size())) {
    const ssize_t n = ::read(fd, head.data() + got, head.size() - static_cast<std::size_t>(got));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      ::close(fd);
      return Probe::Unreadable;
    }
    got += n;
  }
  ::close(fd);
  if (got == 0) return Probe::Usable;
  if (got < static_cast<ssize_t>(head.size()) || std::string_view(head.data(), kMagic.size()) != kMagic) {
    why = "not an SQLite database (" + std::to_string(got) + (got < 100 ? " bytes)" : "+ bytes)");
    return Probe::Unusable;
  }
  return Probe::Usable;
}

// Whether this process may write the file and create its -wal and -shm beside it.
bool CanWrite(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return false;
  std::error_code ec;
  return !fs::exists(file, ec) || ::access(file.c_str(), W_OK) == 0;
}

// One process per save file: an advisory lock on `file`.lock, held while the store lives and dropped by
// the kernel when the process dies, so a killed game never locks the next one out.
enum class Lock { Taken, HeldElsewhere, Unavailable };

Lock TakeLock(const fs::path& file, int& fd) {
  const fs::path lockFile = file.string() + ".lock";
  fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Lock::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
  const int error = errno;
  ::close(fd);
  fd = -1;
  return error == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Unavailable;
}

using Rows = std::map<std::string, std::string>;

// Every row of kv that still reads. A damaged page ends a table scan; the key index may still reach the
// rows behind it, one lookup each, so a bad row costs only itself.
bool ScanRows(sqlite3* db, Rows& rows) {
  const auto step = [db](const char* sql, auto&& onRow) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
  };
  const auto text = [](sqlite3_stmt* stmt, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return p == nullptr ? std::string() : std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
  };
  const bool whole = step("SELECT key, value FROM kv NOT INDEXED", [&](sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_NULL) rows[text(stmt, 0)] = text(stmt, 1);
  });
  if (whole) return true;
  std::vector<std::string> keys;
  step("SELECT key FROM kv INDEXED BY sqlite_autoindex_kv_1",
       [&](sqlite3_stmt* stmt) { keys.push_back(text(stmt, 0)); });
  sqlite3_stmt* get = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &get, nullptr) == SQLITE_OK) {
    for (const std::string& key : keys) {
      if (rows.count(key) != 0) continue;
      sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (sqlite3_step(get) == SQLITE_ROW) rows[key] = text(get, 0);
      sqlite3_reset(get);
    }
  }
  sqlite3_finalize(get);
  return false;
}

bool ReadRowsFrom(const fs::path& file, int flags, Rows& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    CloseQuietly(db);
    return false;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, 2000);
  // Lets SQLite read a file shorter than its header says, up to where it ends; nothing is written.
  sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
  ScanRows(db, rows);
  CloseQuietly(db);
  return true;
}

// Reads the rows of `file` without writing a byte of it or of its WAL: straight from the file when
// SQLite can do that read-only, otherwise from a private copy of the file and its WAL.
bool ReadRowsWithoutWriting(const fs::path& file, Rows& rows) {
  if (ReadRowsFrom(file, SQLITE_OPEN_READONLY, rows) && !rows.empty()) return true;
  static std::atomic<int> counter{0};
  std::error_code ec;
  const fs::path scratch = fs::temp_directory_path(ec) / ("tessera-rescue-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(counter.fetch_add(1)));
  if (ec || !fs::create_directories(scratch, ec)) return false;
  const fs::path copy = scratch / "copy.db";
  bool ok = fs::copy_file(file, copy, ec) && !ec;
  const fs::path wal = file.string() + "-wal";
  if (ok && fs::exists(wal, ec)) fs::copy_file(wal, copy.string() + "-wal", ec);
  ok = ok && ReadRowsFrom(copy, SQLITE_OPEN_READWRITE, rows);
  fs::remove_all(scratch, ec);
  return ok;
}

// Errors that say the file itself is unusable. Others (busy, I/O, permissions) may pass; moving a good
// save aside because of them would hide the player's progress.
bool FileIsUnusable(int code) {
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_CANTOPEN || code == SQLITE_FORMAT;
}

std::string TimestampSuffix() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::array<char, 32> buf{};
  std::strftime(buf.data(), buf.size(), "%Y%m%d-%H%M%S", &utc);
  return std::string(".broken-") + buf.data();
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Renames `file` and its -wal/-shm companions to one free suffix so that SQLite can still open the moved
// set together if anyone wants to rescue it. Returns the new main path, empty on failure.
fs::path MoveAside(const fs::path& file) {
  static constexpr std::array<const char*, 3> kCompanions = {"", "-wal", "-shm"};
  const std::string base = TimestampSuffix();
  std::string suffix = base;
  for (int n = 2;; ++n) {
    bool available = true;
    for (const char* companion : kCompanions) {
      if (Exists(fs::path(file.string() + suffix + companion))) available = false;
    }
    if (available) break;
    suffix = base + "-" + std::to_string(n);
  }
  const fs::path target = file.string() + suffix;
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    spdlog::error("Cannot move the unusable store '{}' aside: {}", file.string(), ec.message());
    return {};
  }
  for (const char* companion : {"-wal", "-shm"}) {
    const fs::path from = file.string() + companion;
    if (!Exists(from)) continue;
    fs::rename(from, fs::path(target.string() + companion), ec);
    if (ec) {
      // A stale -wal next to a fresh database would be replayed into it; better no fresh file at all.
      spdlog::error("Cannot move '{}' aside: {}", from.string(), ec.message());
      return {};
    }
  }
  return target;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file,
                                                   std::chrono::milliseconds busyTimeout) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  // Everything below may move or rewrite the file, so nothing happens before the lock is ours.
  int lockFd = -1;
  const Lock lock = TakeLock(file, lockFd);
  std::string why;
  const Probe probe = ProbeFile(file, why);
  if (probe == Probe::Unreadable) {
    spdlog::error(
        "The save store '{}' cannot be read ({}); it is left as it is, and this run starts from nothing and "
        "saves nothing",
        file.string(), why);
    auto store = OpenInMemory();
    store->_reason = Reason::NotReadable;
    if (lockFd >= 0) ::close(lockFd);
    return store;
  }
  if (lock == Lock::HeldElsewhere || (probe == Probe::Usable && (lock == Lock::Unavailable || !CanWrite(file)))) {
    const bool other = lock == Lock::HeldElsewhere;
    auto store = ReadIntoMemory(file, other ? Reason::HeldByAnotherProcess : Reason::NotWritable);
    if (lockFd >= 0) ::close(lockFd);
    return store;
  }

  OpenResult r;
  if (probe == Probe::Unusable) {
    r.code = SQLITE_NOTADB;
    r.error = why;
  } else {
    r = OpenDatabase(file.string(), false, busyTimeout, probe == Probe::Missing && !Exists(file.string() + "-wal"));
  }
  if (r.db != nullptr && sqlite3_db_readonly(r.db, "main") == 1) {
    CloseQuietly(r.db);
    auto store = ReadIntoMemory(file, Reason::NotWritable);
    if (lockFd >= 0) ::close(lockFd);
    return store;
  }
  fs::path movedAside;
  Rows salvaged;
  if (r.db == nullptr && Exists(file) && FileIsUnusable(r.code)) {
    spdlog::error("The save store '{}' cannot be used ({}); moving it aside and starting a fresh one", file.string(),
                  r.error);
    movedAside = MoveAside(file);
    if (!movedAside.empty()) {
      spdlog::warn("The unusable save store is kept as '{}'", movedAside.string());
      if (fs::is_regular_file(movedAside, ec)) ReadRowsWithoutWriting(movedAside, salvaged);
      r = OpenDatabase(file.string(), false, busyTimeout);
    }
  }
  if (r.db == nullptr) {
    spdlog::error("Cannot open the save store '{}' ({}); progress is kept in memory for this run only", file.string(),
                  r.error);
    auto store = OpenInMemory();
    store->_movedAside = movedAside;
    if (lockFd >= 0) ::close(lockFd);
    return store;
  }
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  store->_db = r.db;
  store->_file = file;
  store->_movedAside = movedAside;
  store->_lockFd = lockFd;
  store->_fileUnsynced = r.unsynced;
  if (!store->Prepare()) {
    spdlog::error("Cannot prepare the save store '{}'; progress is kept in memory for this run only", file.string());
    return OpenInMemory();
  }
  store->_mode = Mode::Saving;
  store->_reason = Reason::None;
  for (const auto& [key, value] : salvaged) {
    if (store->Set(key, value)) ++store->_recoveredRows;
  }
  if (!movedAside.empty()) {
    spdlog::warn("{} rows of the unusable save store still read and were copied into the fresh one",
                 store->_recoveredRows);
  }
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::ReadIntoMemory(const std::filesystem::path& file, Reason reason) {
  auto store = OpenInMemory();
  store->_reason = reason;
  Rows rows;
  if (!ReadRowsWithoutWriting(file, rows)) {
    spdlog::error(
        "The save store '{}' can be neither written nor read; it is left as it is, and this run starts from "
        "nothing and saves nothing",
        file.string());
    store->_reason = Reason::NotReadable;
    return store;
  }
  for (const auto& [key, value] : rows) {
    if (store->Set(key, value)) ++store->_recoveredRows;
  }
  store->_mode = Mode::ReadOnly;
  spdlog::error("The save store '{}' {}; its {} rows were read, and nothing of this run will be saved", file.string(),
                reason == Reason::HeldByAnotherProcess ? "is in use by another copy of the game" : "cannot be written",
                store->_recoveredRows);
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  OpenResult r = OpenDatabase(":memory:", true, std::chrono::milliseconds(0));
  store->_db = r.db;
  if (r.db == nullptr || !store->Prepare()) {
    // Only when SQLite cannot allocate; every call below then fails with a log line instead of crashing.
    spdlog::error("Cannot create an in-memory store: {}", r.error);
  }
  return store;
}

bool KeyValueStore::Prepare() {
  const auto prepare = [this](const char* sql, sqlite3_stmt** stmt) {
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK) return true;
    spdlog::error("Cannot prepare '{}': {}", sql, sqlite3_errmsg(_db));
    return false;
  };
  return prepare("SELECT value FROM kv WHERE key = ?1", &_get) &&
         prepare("INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &_set) &&
         prepare("DELETE FROM kv WHERE key = ?1", &_remove);
}

KeyValueStore::~KeyValueStore() {
  {
    std::lock_guard lock(_mutex);
    if (_batchDepth > 0) {
      // Quitting inside a batch: what was changed is still better on disk than lost.
      for (auto& [key, change] : _held) _queued.insert_or_assign(key, std::move(change));
      _held.clear();
      _batchDepth = 0;
    }
    _stop = true;
    _retry = true;
  }
  _wake.notify_all();
  if (_writer.joinable()) _writer.join();
  if (!_queued.empty()) {
    spdlog::error("{} change(s) could not be written to the save store before it closed", _queued.size());
  }
  sqlite3_finalize(_get);
  sqlite3_finalize(_set);
  sqlite3_finalize(_remove);
  CloseQuietly(_db);
  if (_lockFd >= 0) ::close(_lockFd);  // after the database is closed, so the next process finds it at rest
}

KeyValueStore::ReadStatus KeyValueStore::Read(std::string_view key, std::string& value) const {
  value.clear();
  {
    std::lock_guard lock(_mutex);
    if (auto it = _latest.find(key); it != _latest.end()) {
      if (!it->second.value) return ReadStatus::Absent;
      value = *it->second.value;
      return ReadStatus::Found;
    }
  }
  if (_get == nullptr) {
    spdlog::error("Reading '{}' failed: the save store is not open", key);
    return ReadStatus::Failed;
  }
  sqlite3_reset(_get);
  sqlite3_bind_text(_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  ReadStatus status = ReadStatus::Absent;
  const int rc = sqlite3_step(_get);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 0));
    if (text != nullptr) value.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(_get, 0)));
    status = ReadStatus::Found;
  } else if (rc != SQLITE_DONE) {
    spdlog::error("Reading '{}' from the save store failed: {}", key, sqlite3_errmsg(_db));
    status = ReadStatus::Failed;
  }
  sqlite3_reset(_get);
  sqlite3_clear_bindings(_get);
  return status;
}

std::optional<std::string> KeyValueStore::Get(std::string_view key) const {
  std::string value;
  if (Read(key, value) != ReadStatus::Found) return std::nullopt;
  return value;
}

bool KeyValueStore::Has(std::string_view key) const { return Get(key).has_value(); }

bool KeyValueStore::Set(std::string_view key, std::string_view value) {
  if (_set == nullptr) {
    spdlog::error("Writing '{}' failed: the save store is not open", key);
    return false;
  }
  return Change(key, value);
}

bool KeyValueStore::Remove(std::string_view key) {
  if (_remove == nullptr) {
    spdlog::error("Removing '{}' failed: the save store is not open", key);
    return false;
  }
  return Change(key, std::nullopt);
}

bool KeyValueStore::Change(std::string_view key, std::optional<std::string_view> value) {
  Pending change{0, value ? std::make_shared<const std::string>(*value) : nullptr};
  if (sqlite3_threadsafe() == 0) {
    // A build of SQLite that cannot share a connection between threads: commit here, as before.
    Changes one;
    one.emplace(std::string(key), std::move(change));
    return Commit(one);
  }
  bool wake = true;
  {
    std::lock_guard lock(_mutex);
    change.sequence = ++_sequence;
    _latest.insert_or_assign(std::string(key), change);
    const bool held = _batchDepth > 0;
    (held ? _held : _queued).insert_or_assign(std::string(key), std::move(change));
    _retry = true;
    // A change held in a batch gives the writer nothing new until EndBatch, which wakes it; waking it
    // now would cost two task switches for nothing, unless earlier changes wait for another attempt.
    wake = !held || !_queued.empty();
    if (!_writer.joinable()) _writer = std::thread([this] { WriterLoop(); });
  }
  if (wake) _wake.notify_one();
  return true;
}

void KeyValueStore::BeginBatch() {
  std::lock_guard lock(_mutex);
  ++_batchDepth;
}

void KeyValueStore::EndBatch() {
  {
    std::lock_guard lock(_mutex);
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    for (auto& [key, change] : _held) _queued.insert_or_assign(key, std::move(change));
    _held.clear();
  }
  _wake.notify_one();
}

bool KeyValueStore::Flush() {
  std::unique_lock lock(_mutex);
  if (_queued.empty() && !_writing) return !_lastFailed;
  _retry = true;
  const std::uint64_t before = _attempts;
  _wake.notify_one();
  // Done when nothing is left, or when an attempt made after this call failed (it would not retry by itself).
  _settled.wait(lock, [&] { return (_queued.empty() && !_writing) || (_lastFailed && _attempts > before); });
  return _queued.empty() && !_writing && !_lastFailed;
}

std::size_t KeyValueStore::UnwrittenCount() const {
  std::lock_guard lock(_mutex);
  return _latest.size();
}

void KeyValueStore::SetRetryInterval(std::chrono::milliseconds interval) {
  {
    std::lock_guard lock(_mutex);
    _retryInterval = interval;
  }
  _wake.notify_one();
}

void KeyValueStore::WriterLoop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    const auto ready = [this] { return _stop || (_retry && !_queued.empty()); };
    if (_lastFailed && !_queued.empty()) {
      // Nobody may change anything for a long while (a level in play): try again anyway.
      if (!_wake.wait_for(lock, _retryInterval, ready)) _retry = true;
    } else {
      _wake.wait(lock, ready);
    }
    if (_queued.empty()) return;  // stopping with nothing left
    Changes batch = std::move(_queued);
    _queued.clear();
    _writing = true;
    lock.unlock();
    const bool ok = Commit(batch);
    lock.lock();
    _writing = false;
    ++_attempts;
    _lastFailed = !ok;
    if (ok && _writesFailing.exchange(false)) spdlog::info("The save store writes again; every change is on disk");
    if (!ok && !_writesFailing.exchange(true)) {
      spdlog::error("The save store cannot write; the changes are kept and tried again every {} ms",
                    _retryInterval.count());
    }
    if (ok) {
      for (const auto& [key, change] : batch) {
        auto it = _latest.find(key);
        if (it != _latest.end() && it->second.sequence == change.sequence) _latest.erase(it);
      }
    } else {
      // Newer changes to the same keys win; the rest waits for the next change or flush to try again.
      for (auto& [key, change] : batch) _queued.try_emplace(key, std::move(change));
      _retry = false;
      if (_stop) {
        _settled.notify_all();
        return;
      }
    }
    _settled.notify_all();
  }
}

bool KeyValueStore::Commit(const Changes& changes) {
  const auto fail = [this](const char* what, std::string_view key) {
    spdlog::error("{} '{}' in the save store failed: {}", what, key, sqlite3_errmsg(_db));
    return false;
  };
  if (_fileUnsynced) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
      return fail("Syncing the new file before writing", changes.begin()->first);
    }
    _fileUnsynced = false;
  }
  const bool transaction = changes.size() > 1;
  if (transaction && sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail("Starting a transaction for", changes.begin()->first);
  }
  bool ok = true;
  for (const auto& [key, change] : changes) {
    sqlite3_stmt* stmt = change.value ? _set : _remove;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (change.value) {
      sqlite3_bind_text(stmt, 2, change.value->data(), static_cast<int>(change.value->size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) ok = fail(change.value ? "Writing" : "Removing", key);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!ok) break;
  }
  if (transaction) {
    if (ok && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) ok = fail("Committing", "batch");
    if (!ok) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return ok;
}

}  // namespace engine
