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

// The child saves n+1, n+2, ... and after each Set returns reports the number through the pipe. It only
// touches state it made itself after fork.
[[noreturn]] void SaveForever(const std::filesystem::path& file, std::int64_t from, int ackFd) {
  auto store = KeyValueStore::Open(file);
  for (std::int64_t n = from + 1;; ++n) {
    if (!store->Set("record", RecordText(n))) _exit(3);
    if (write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
}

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
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    std::int64_t acked = stored;
    std::int64_t n = 0;
    while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) acked = n;
    close(fds[0]);

    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->MovedAside().empty()) << "a kill must never make the file unusable";
    const auto text = store->Get("record");
    ASSERT_TRUE(text.has_value());
    const std::int64_t found = RecordNumber(*text);
    // Every acknowledged save is there; at most the one in flight went further.
    EXPECT_TRUE(found == acked || found == acked + 1)
        << "found " << found << " after acknowledgement of " << acked << " (text of " << text->size() << " bytes)";
    stored = found < 0 ? stored : found;
  }
  EXPECT_GT(stored, 0) << "the writer never got a save in";
}

}  // namespace
}  // namespace engine
