#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/KillLoop.h"
#include "tests/engine/storage/PowerCutVfs.h"
#include "tests/engine/storage/TempDirectory.h"

namespace engine {
namespace {

// Value number n of the record: its length varies so that commits touch different numbers of pages.
std::string RecordText(std::int64_t n) {
  return "{\"n\":" + std::to_string(n) + ",\"pad\":\"" + std::string(static_cast<std::size_t>((n * 977) % 9000), 'p') +
         "\"}";
}

// The n of a text that is exactly some RecordText(n); -1 for anything else.
std::int64_t RecordNumber(const std::string& text) {
  const std::string prefix = "{\"n\":";
  if (text.rfind(prefix, 0) != 0) return -1;
  const std::int64_t n = std::stoll(text.substr(prefix.size()));
  return RecordText(n) == text ? n : -1;
}

// Every kFlushEvery-th save is followed by a Flush, which returns before the save is acknowledged.
constexpr std::int64_t kFlushEvery = 16;

// The child saves n+1, n+2, ... and reports each n through the pipe once Set (and, every kFlushEvery-th
// save, Flush) has returned. It only touches state it made itself after fork.
[[noreturn]] void SaveForever(const std::filesystem::path& file, std::int64_t from, int ackFd) {
  auto store = KeyValueStore::Open(file);
  for (std::int64_t n = from + 1;; ++n) {
    if (!store->Set("record", RecordText(n))) _exit(3);
    if (n % kFlushEvery == 0 && !store->Flush()) _exit(5);
    if (write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    // A player saves a few times a second, not in a tight loop: leave the writer time to catch up.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// Saves are made durable on a writer thread: a kill may lose the changes still waiting for it, never one
// that a Flush confirmed, and never leaves a record that is neither old nor new.
TEST(KeyValueStoreCrash, KilledWriterLeavesTheOldOrTheNewValue) {
  test::TempDirectory dir;
  const auto file = dir / "save.db";
  ASSERT_TRUE(KeyValueStore::Open(file)->Set("record", RecordText(0)));
  std::int64_t stored = 0;
  std::mt19937 random(12345);

  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const test::KillResult run = test::KillMidSave([&](int ackFd) { SaveForever(file, stored, ackFd); }, stored,
                                                   std::chrono::microseconds(20000 + random() % 200000));
    ASSERT_TRUE(run.killed) << "the writer stopped by itself";
    const std::int64_t acked = run.acked;  // the last Set that returned
    // Acks come in order, so the last multiple of kFlushEvery up to `acked` was flushed, if it is this round's.
    const std::int64_t mustHave = std::max(stored, acked - acked % kFlushEvery);

    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->MovedAside().empty()) << "a kill must never make the file unusable";
    const auto text = store->Get("record");
    ASSERT_TRUE(text.has_value());
    const std::int64_t found = RecordNumber(*text);
    // Nothing flushed is lost; at most the save in flight went further than the last Set seen.
    EXPECT_TRUE(found >= mustHave && found <= acked + 1)
        << "found " << found << ", must have " << mustHave << ", last handed over " << acked << " (text of "
        << text->size() << " bytes)";
    stored = found < 0 ? stored : found;
  }
  EXPECT_GT(stored, 0) << "the writer never got a save in";
}

// A change nobody flushes still reaches the disk on its own, soon: another process sees it there, and it
// survives the writer being killed. The deadline is far beyond a commit, only so that a writer that waits
// for a flush fails instead of hanging.
TEST(KeyValueStoreCrash, AnUnflushedChangeReachesTheDiskOnItsOwn) {
  test::TempDirectory dir;
  const auto file = dir / "save.db";
  ASSERT_TRUE(KeyValueStore::Open(file)->Set("record", RecordText(0)));
  bool seen = false;
  const test::KillResult run = test::KillMidSave(
      [&](int ackFd) {
        auto store = KeyValueStore::Open(file);
        // A first change flushed: the writer is running and idle when the second comes.
        if (!store->Set("record", RecordText(1)) || !store->Flush()) _exit(3);
        std::int64_t n = 7;
        if (!store->Set("record", RecordText(n))) _exit(3);
        if (write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
        for (;;) pause();
      },
      0, std::chrono::microseconds(0), /*afterFirstAck=*/true,
      [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!seen && std::chrono::steady_clock::now() < deadline) {
          seen = KeyValueStore::Open(file)->Get("record") == RecordText(7);
          if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
      });
  ASSERT_TRUE(run.killed);
  EXPECT_EQ(run.acked, 7);
  EXPECT_TRUE(seen) << "the change was still not on disk after 20 s without a flush";
  EXPECT_EQ(KeyValueStore::Open(file)->Get("record"), RecordText(7));
}

// A first install killed at any moment, from making the file to flushing its first records, leaves a file
// that the next start opens as it is: the records all there or none, and there once a Flush confirmed them.
TEST(KeyValueStoreCrash, AFirstInstallKilledAnywhereStartsAgainCleanly) {
  const std::vector<std::string> keys = {"user", "settings", "progress"};
  std::mt19937 random(777);
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::TempDirectory dir;
    const auto file = dir / "save.db";
    const test::KillResult run = test::KillMidSave(
        [&](int ackFd) {
          auto store = KeyValueStore::Open(file);
          store->BeginBatch();
          for (const std::string& key : keys) store->Set(key, "first " + key);
          store->EndBatch();
          if (!store->Flush()) _exit(3);
          const std::int64_t flushed = 1;
          if (write(ackFd, &flushed, sizeof flushed) != static_cast<ssize_t>(sizeof flushed)) _exit(4);
          for (;;) pause();
        },
        0, std::chrono::microseconds(random() % 6000));
    ASSERT_TRUE(run.killed);
    auto store = KeyValueStore::Open(file);
    EXPECT_TRUE(store->MovedAside().empty()) << "a kill must never make the file unusable";
    EXPECT_EQ(store->GetMode(), KeyValueStore::Mode::Saving);
    const bool written = store->Has(keys.front()) || run.acked == 1;
    for (const std::string& key : keys) {
      EXPECT_EQ(store->Get(key), written ? std::optional("first " + key) : std::nullopt) << key;
    }
    EXPECT_TRUE(store->Set("next", "saved") && store->Flush());
  }
}

// What a power cut leaves: every change a Flush confirmed, in a file that opens as it is. A new file is made
// without syncing it, so this is what shows whether it reached the disk before the first records did.
TEST(KeyValueStoreCrash, APowerCutKeepsEveryFlushedChange) {
  struct Case {
    const char* name;
    bool returning;  // the file was made and closed by an earlier run
    bool change;     // a batch is flushed before the cut
  };
  const Case cases[] = {
      {"first install, cut after its first records were flushed", false, true},
      {"first install, cut before anything was written", false, false},
      {"returning player, cut after a flushed change", true, true},
  };
  const std::vector<std::string> keys = {"user", "settings", "progress"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::PowerCutVfs vfs;
    test::TempDirectory dir;
    test::TempDirectory after;
    if (c.returning) {
      ASSERT_TRUE(KeyValueStore::Open(dir / "save.db")->Set("earned", "a win"));
    }
    {
      auto store = KeyValueStore::Open(dir / "save.db");
      if (c.change) {
        store->BeginBatch();
        for (const std::string& key : keys) store->Set(key, "first " + key);
        store->EndBatch();
        ASSERT_TRUE(store->Flush());
      }
      test::PowerCutVfs::Cut(dir.Path(), after.Path(), "save.db");
    }
    auto store = KeyValueStore::Open(after / "save.db");
    EXPECT_TRUE(store->MovedAside().empty());
    EXPECT_EQ(store->GetMode(), KeyValueStore::Mode::Saving);
    for (const std::string& key : keys) {
      EXPECT_EQ(store->Get(key), c.change ? std::optional("first " + key) : std::nullopt) << key;
    }
    if (c.returning) {
      EXPECT_EQ(store->Get("earned"), "a win");
    }
    EXPECT_TRUE(store->Set("next", "saved") && store->Flush());
  }
}

}  // namespace
}  // namespace engine
