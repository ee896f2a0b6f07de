#pragma once

// One round of a kill loop: a child that saves forever and acknowledges each save through a pipe is
// killed after a while; the parent learns the last save the child acknowledged.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace engine::test {

struct KillResult {
  std::int64_t acked;  // the last number the child wrote, or `last` when it wrote none
  bool killed;         // false when the child ended by itself
};

// `child(ackFd)` runs in the forked process and must never return. With `afterFirstAck`, the delay starts
// once the child has acknowledged one save, so the kill lands in the middle of its work. `beforeKill`, when
// given, runs after the delay, while the child still lives.
template <class Child>
KillResult KillMidSave(Child child, std::int64_t last, std::chrono::microseconds delay, bool afterFirstAck = false,
                       const std::function<void()>& beforeKill = {}) {
  KillResult result{last, false};
  int fds[2];
  if (pipe(fds) != 0) return result;
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    close(fds[0]);
    child(fds[1]);
    _exit(5);
  }
  close(fds[1]);
  std::int64_t n = 0;
  if (afterFirstAck && read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) result.acked = n;
  std::this_thread::sleep_for(delay);
  if (beforeKill) beforeKill();
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  result.killed = WIFSIGNALED(status);
  while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) result.acked = n;
  close(fds[0]);
  return result;
}

}  // namespace engine::test
