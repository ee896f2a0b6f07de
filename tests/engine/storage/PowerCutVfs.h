/*
 * Wraps the system's SQLite file layer: opening a file builds a small record in front of the
 * system's own file object, and later file calls are passed on to that object. A sync that
 * succeeds also copies the whole file to a sibling ending in .synced, and Cut reads those
 * siblings. An instance has to exist before a connection opens, or that connection's syncs leave
 * no copy, and it has to outlive the connection.
 */
#pragma once

// An SQLite file layer over the system's that remembers what each file held at its last sync, so that a
// test can see what a power cut would leave: Cut copies every file as it was last synced (empty if never)
// into another folder, while the store that wrote them stays open. Directory entries count as durable.
// While an instance lives it is SQLite's default file layer.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <system_error>

namespace engine::test {

class PowerCutVfs {
 public:
  PowerCutVfs() {
    _real = sqlite3_vfs_find(nullptr);
    _vfs = *_real;
    _vfs.zName = "powercut";
    // SQLite allocates this many bytes for an open file: the record, then the system's object.
    // With 16 and 120 bytes, 136 are reserved and the system's part starts at byte 16.
    _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
    _vfs.pAppData = this;
    _vfs.xOpen = Open;
    _vfs.xDelete = Delete;
    sqlite3_vfs_register(&_vfs, 1);
  }
  ~PowerCutVfs() { sqlite3_vfs_unregister(&_vfs); }
  // SQLite holds the address of _vfs, and pAppData points back at this object, so neither may
  // move.
  PowerCutVfs(const PowerCutVfs&) = delete;
  PowerCutVfs& operator=(const PowerCutVfs&) = delete;

  // What `dir`'s store file and its WAL would hold after a power cut, written under the same names into `to`.
  static void Cut(const std::filesystem::path& dir, const std::filesystem::path& to, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(to, ec);
    // The -shm file is left out because SQLite rebuilds it from the WAL.
    for (const std::string& file : {name, name + "-wal"}) {
      const std::filesystem::path from = dir / file;
      if (!std::filesystem::exists(from, ec)) continue;
      const std::filesystem::path synced = Shadow(from.string());
      if (std::filesystem::exists(synced, ec)) {
        std::filesystem::copy_file(synced, to / file, std::filesystem::copy_options::overwrite_existing, ec);
      } else {
        std::ofstream(to / file, std::ios::binary | std::ios::trunc);  // never synced: there, but empty
      }
    }
  }

 private:
  struct File {
    // Has to stay the first member: SQLite hands back a sqlite3_file pointer, and Of casts it
    // straight to File.
    sqlite3_file base;
    std::string* path;  // null for files without a name
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static std::string Shadow(const std::string& path) { return path + ".synced"; }
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  // The system's functions get their own vfs rather than the copy, whose pAppData now points at
  // the wrapper.
  static sqlite3_vfs* RealOf(sqlite3_vfs* vfs) { return static_cast<PowerCutVfs*>(vfs->pAppData)->_real; }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = Of(f);
    // SQLite closes a file only if pMethods is set, so it stays null until the system's open has
    // succeeded.
    file->base.pMethods = nullptr;
    file->path = nullptr;
    const int rc = RealOf(vfs)->xOpen(RealOf(vfs), name, file->Real(), flags, outFlags);
    if (rc != SQLITE_OK || file->Real()->pMethods == nullptr) return rc;
    if (name != nullptr) file->path = new (std::nothrow) std::string(name);
    // Version 3 tables have the shared-memory and fetch entries; a file with an older table gets
    // the shorter one, so no forwarder calls an entry the system's table lacks.
    file->base.pMethods = file->Real()->pMethods->iVersion >= 3 ? &kMethods : &kMethodsV1;
    return rc;
  }
  static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    std::error_code ec;
    // Without this, a WAL deleted and created again under the same name would show the old one's
    // content in Cut instead of counting as never synced.
    std::filesystem::remove(Shadow(name), ec);
    return RealOf(vfs)->xDelete(RealOf(vfs), name, syncDir);
  }

  static int Close(sqlite3_file* f) {
    File* file = Of(f);
    const int rc = file->Real()->pMethods->xClose(file->Real());
    delete file->path;
    file->path = nullptr;
    return rc;
  }
  static int Sync(sqlite3_file* f, int flags) {
    File* file = Of(f);
    const int rc = file->Real()->pMethods->xSync(file->Real(), flags);
    // A failed sync leaves the earlier copy in place. Write A, sync, write B: the copy holds A,
    // and a cut at that moment loses B.
    if (rc == SQLITE_OK && file->path != nullptr) {
      std::error_code ec;
      std::filesystem::copy_file(*file->path, Shadow(*file->path), std::filesystem::copy_options::overwrite_existing,
                                 ec);
    }
    return rc;
  }
  // Everything else is the system's own.
  static const sqlite3_io_methods* R(sqlite3_file* f) { return Of(f)->Real()->pMethods; }
  // Forwarders pass this inner file, never f itself, because the system's functions read their own
  // fields from the pointer they get.
  static sqlite3_file* F(sqlite3_file* f) { return Of(f)->Real(); }
  static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return R(f)->xRead(F(f), b, n, o); }
  static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return R(f)->xWrite(F(f), b, n, o); }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return R(f)->xTruncate(F(f), size); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->xFileSize(F(f), size); }
  static int Lock(sqlite3_file* f, int level) { return R(f)->xLock(F(f), level); }
  static int Unlock(sqlite3_file* f, int level) { return R(f)->xUnlock(F(f), level); }
  static int CheckLock(sqlite3_file* f, int* out) { return R(f)->xCheckReservedLock(F(f), out); }
  static int Control(sqlite3_file* f, int op, void* arg) { return R(f)->xFileControl(F(f), op, arg); }
  static int SectorSize(sqlite3_file* f) { return R(f)->xSectorSize(F(f)); }
  static int Device(sqlite3_file* f) { return R(f)->xDeviceCharacteristics(F(f)); }
  static int ShmMap(sqlite3_file* f, int i, int size, int extend, void volatile** p) {
    return R(f)->xShmMap(F(f), i, size, extend, p);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return R(f)->xShmLock(F(f), offset, n, flags); }
  static void ShmBarrier(sqlite3_file* f) { R(f)->xShmBarrier(F(f)); }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return R(f)->xShmUnmap(F(f), deleteFlag); }
  static int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return R(f)->xFetch(F(f), o, n, p); }
  static int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return R(f)->xUnfetch(F(f), o, p); }

  // Entries are matched by position to SQLite's struct, version first; Lock and Unlock share a
  // signature, so swapping them would still compile.
  static constexpr sqlite3_io_methods kMethods = {3,       Close,      Read,      Write,   Truncate,   Sync,   FileSize,
                                                  Lock,    Unlock,     CheckLock, Control, SectorSize, Device, ShmMap,
                                                  ShmLock, ShmBarrier, ShmUnmap,  Fetch,   Unfetch};
  static constexpr sqlite3_io_methods kMethodsV1 = {1,       Close,   Read,      Write,   Truncate,   Sync,   FileSize,
                                                    Lock,    Unlock,  CheckLock, Control, SectorSize, Device, nullptr,
                                                    nullptr, nullptr, nullptr,   nullptr, nullptr};

  sqlite3_vfs* _real = nullptr;
  sqlite3_vfs _vfs{};
};

}  // namespace engine::test
