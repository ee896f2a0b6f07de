// The cost of one save of the largest record the game writes: the normal-mode chapter list, 11 chapters of
// 60 levels. A save serialises the whole list and commits it durably (WAL, synchronous=FULL), so it should
// cost little more than the bare commit of the same bytes.
//
// The database lives in the current directory (a real disk, unlike a tmpfs /tmp) unless
// TESSERA_BENCH_DIR says otherwise.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "engine/storage/KeyValueStore.h"

namespace benchrecord {

enum class LevelState { isLock = 0, unLock = 1, isFinish = 2 };

// The list holds 11 x 60 = 660 of these, so they make up most of the text that is saved.
struct LevelSave {
  int level = 0;
  LevelState state = LevelState::isLock;
  int star = 0;
  int diamond = 0;
  bool isHint = false;
  bool isNew = false;
};
ENGINE_JSON_RECORD(LevelSave, level, state, star, diamond, isHint, isNew)

struct ChapterSave {
  int id = 0;
  std::string name;
  LevelState state = LevelState::isLock;
  int starNum = 0;
  int diamondNum = 0;
  int unlockStar = 0;
  bool isNew = false;
  std::vector<LevelSave> levels;
};
ENGINE_JSON_RECORD(ChapterSave, id, name, state, starNum, diamondNum, unlockStar, isNew, levels)

std::vector<ChapterSave> ChapterList() {
  std::vector<ChapterSave> chapters;
  for (int c = 1; c <= 11; ++c) {
    // The values are matched to the members by position, so reordering ChapterSave means
    // reordering them here. unlockStar is negative for the first two chapters (-120, -60), 0 for
    // the third and 480 for the eleventh.
    ChapterSave chapter{c,
                        "normal" + std::to_string(c),
                        c <= 3 ? LevelState::unLock : LevelState::isLock,
                        c * 7,
                        c % 4,
                        (c - 3) * 60,
                        c == 4,
                        {}};
    // Levels 1 to 29 are finished, and level 30 is the one marked new.
    for (int l = 1; l <= 60; ++l) {
      chapter.levels.push_back(
          {l, l < 30 ? LevelState::isFinish : LevelState::unLock, l % 2, l % 3, l % 5 == 0, l == 30});
    }
    chapters.push_back(std::move(chapter));
  }
  return chapters;
}

}  // namespace benchrecord

namespace {

namespace fs = std::filesystem;

// Owns a scratch directory for one benchmark. The process id in its name keeps two runs at the
// same time apart.
class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("TESSERA_BENCH_DIR");
    _path = fs::path(base != nullptr ? base : ".") / ("tessera-bench-" + std::to_string(getpid()));
    fs::create_directories(_path);
  }
  ~BenchDir() {
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // must not leave a destructor.
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  fs::path File(const char* name) const { return _path / name; }

 private:
  fs::path _path;
};

void BM_DurableSave(benchmark::State& state) {
  // Declared before the store, so it is destroyed after it: the database is closed before its
  // directory is removed.
  BenchDir dir;
  auto store = engine::KeyValueStore::Open(dir.File("save.db"));
  auto chapters = benchrecord::ChapterList();
  int i = 0;
  for (auto _ : state) {
    // 11 and 60 share no factor, so 660 saves touch every level once before any repeats. A star is
    // 0 or 1 and the flip keeps it so, which leaves the length of the text unchanged for the byte
    // count after the loop.
    chapters[static_cast<std::size_t>(i % 11)].levels[static_cast<std::size_t>(i % 60)].star ^= 1;  // a real change
    ++i;
    if (!store->Set("NormalDataGameModeSaveName", engine::ToJsonText(chapters))) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(engine::ToJsonText(chapters).size()));
}
// Waiting for the disk uses little processor time, so wall time is what has to be measured.
BENCHMARK(BM_DurableSave)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor for BM_DurableSave: the same key and a text of the same size, serialised once before
// the loop. There is no BEGIN, so each step is a transaction of its own and commits by itself.
void BM_BareCommit(benchmark::State& state) {
  BenchDir dir;
  sqlite3* db = nullptr;
  sqlite3_open(dir.File("bare.db").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* stmt = nullptr;
  // Prepared once for all iterations. The first step inserts the row and the later ones update it.
  sqlite3_prepare_v2(db,
                     "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &stmt, nullptr);
  std::string text = engine::ToJsonText(benchrecord::ChapterList());
  int i = 0;
  for (auto _ : state) {
    text[100] = (i++ % 2 != 0) ? '1' : '0';  // same size, different bytes, like a real change
    sqlite3_bind_text(stmt, 1, "NormalDataGameModeSaveName", -1, SQLITE_STATIC);
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so text must stay
    // alive and unchanged until the step is done.
    sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    // A statement that has been stepped must be reset before it can be bound again.
    sqlite3_reset(stmt);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  // The order matters: sqlite3_close refuses with SQLITE_BUSY while a statement is still open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}
BENCHMARK(BM_BareCommit)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_Serialise(benchmark::State& state) {
  const auto chapters = benchrecord::ChapterList();
  for (auto _ : state) benchmark::DoNotOptimize(engine::ToJsonText(chapters));
}
BENCHMARK(BM_Serialise)->Unit(benchmark::kMicrosecond);

// Serialises inside the loop as well; taking away the time of BM_Serialise leaves roughly the cost
// of parsing.
void BM_JsonRoundTrip(benchmark::State& state) {
  const auto chapters = benchrecord::ChapterList();
  for (auto _ : state) {
    auto back = engine::ParseJsonRecord<std::vector<benchrecord::ChapterSave>>(engine::ToJsonText(chapters));
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_JsonRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
