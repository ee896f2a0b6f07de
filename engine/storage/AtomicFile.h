#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Part of the name of every temporary file WriteFileAtomically makes; a file whose name holds it is
// what a writer killed mid-write left behind.
inline constexpr std::string_view kAtomicWriteMark = ".part-";

// Replaces `path` with `bytes` so that a crash or a power cut leaves the old file or the new one, never a
// mix: the bytes go to a temporary file of a unique name next to `path` (created exclusively, so a link
// planted there is never followed), reach the disk, take the name in one rename, and the folder is
// synced so the rename lasts too. An existing file keeps its mode bits; a new one gets 0644. False with
// the reason in `error`; `path` is then as it was and no temporary file is left.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// True for a leftover of a WriteFileAtomically that never finished, for `path` (or, with an empty path,
// for any file).
bool IsAtomicWriteLeftover(const std::filesystem::path& candidate, const std::filesystem::path& path = {});

// An exclusive advisory lock on a folder, for one read-change-write of a file in it: two writers (two
// processes, or two threads) never interleave. Waits up to `patience` for another holder to let go.
// Dropped by the destructor, or by the kernel when the process dies.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder,
                      std::chrono::milliseconds patience = std::chrono::seconds(3));
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Why the lock is not held.
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace engine
