#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/storage/KeyValueStore.h"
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

// What the child reports after a Set (or a Flush) returned: the number saved and when.
struct Ack {
  std::int64_t n = 0;
  bool flushed = false;
  std::int64_t at = 0;  // steady clock, ns; the same clock in parent and child
};

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The child saves n+1, n+2, ... and reports each through the pipe once Set has returned; every 16th save
// it also flushes and reports that. It only touches state it made itself after fork.
[[noreturn]] void SaveForever(const std::filesystem::path& file, std::int64_t from, int ackFd) {
  auto store = KeyValueStore::Open(file);
  for (std::int64_t n = from + 1;; ++n) {
    if (!store->Set("record", RecordText(n))) _exit(3);
    Ack ack{n, false, Now()};
    if (n % 16 == 0) {
      if (!store->Flush()) _exit(5);
      ack.flushed = true;
      ack.at = Now();
    }
    if (write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) _exit(4);
    // A player saves a few times a second, not in a tight loop: leave the writer time to catch up.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// Saves are made durable on a writer thread: a kill may lose the last moments, never a change older than
// 100 ms, never one that a Flush confirmed, and never leaves a record that is neither old nor new.
TEST(KeyValueStoreCrash, KilledWriterLeavesTheOldOrTheNewValue) {
  test::TempDirectory dir;
  const auto file = dir / "save.db";
  ASSERT_TRUE(KeyValueStore::Open(file)->Set("record", RecordText(0)));
  std::int64_t stored = 0;
  std::mt19937 random(12345);

  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveForever(file, stored, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(20000 + random() % 200000));
    const std::int64_t killedAt = Now();
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    std::int64_t acked = stored;     // the last Set that returned
    std::int64_t mustHave = stored;  // flushed, or handed over more than 100 ms before the kill
    Ack ack;
    while (read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) {
      acked = ack.n;
      if (ack.flushed || killedAt - ack.at > 100'000'000) mustHave = ack.n;
    }
    close(fds[0]);

    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->MovedAside().empty()) << "a kill must never make the file unusable";
    const auto text = store->Get("record");
    ASSERT_TRUE(text.has_value());
    const std::int64_t found = RecordNumber(*text);
    // Nothing older than 100 ms is lost; at most the save in flight went further than the last Set seen.
    EXPECT_TRUE(found >= mustHave && found <= acked + 1)
        << "found " << found << ", must have " << mustHave << ", last handed over " << acked << " (text of "
        << text->size() << " bytes)";
    stored = found < 0 ? stored : found;
  }
  EXPECT_GT(stored, 0) << "the writer never got a save in";
}

}  // namespace
}  // namespace engine
