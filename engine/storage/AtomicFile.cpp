/*
 * Replaces a file by filling a temporary sibling and renaming it over the target, and serialises
 * writers with a lock on the folder. The writer and the leftover check build the temporary name
 * from one shared prefix, so they must change together. Writing doesn't take the lock itself: a
 * caller that reads, changes and writes back holds a FolderLock across all three steps. Failures
 * come back as text built from errno.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return std::strerror(error); }

bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes doesn't set errno, so EIO gives the caller a reason to report.
      if (n == 0) errno = EIO;
      return false;
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// For "save.json" this gives ".save.json.part-".
std::string LeftoverPrefix(const fs::path& path) {
  return "." + path.filename().string() + std::string(kAtomicWriteMark);
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string& error) {
  if (path.filename().empty()) {
    error = "'" + path.string() + "' names no file";
    return false;
  }
  // The mode of what is replaced; lstat, so that a link in the file's place is replaced, not followed.
  mode_t mode = 0644;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = path.string() + " is a folder";
      return false;
    }
    // A link or other special file in the way isn't a source for the mode, so 0644 stays.
    if (S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
  }
  std::string name = (FolderOf(path) / LeftoverPrefix(path)).string() + "XXXXXX";
  // mkostemp overwrites the six X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> temporary(name.begin(), name.end());
  temporary.push_back('\0');
  // mkstemp creates the name with O_EXCL: it never opens what is already there, a link included.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a temporary file next to " + path.string() + ": " + Reason(errno);
    return false;
  }
  // The sync must come before the rename, or the new name could outlive a crash without its
  // contents. The chain stops at the first failure, leaving that step's errno.
  bool ok = ::fchmod(fd, mode) == 0 && WriteFully(fd, bytes) && ::fsync(fd) == 0;
  int failure = ok ? 0 : errno;
  // A close error counts only if all went well before, so it never hides the earlier cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && ::rename(temporary.data(), path.c_str()) != 0) {
    ok = false;
    failure = errno;
    error = "cannot replace " + path.string() + ": " + Reason(failure);
  } else if (!ok) {
    error = "cannot write " + path.string() + ": " + Reason(failure);
  }
  if (!ok) {
    ::unlink(temporary.data());
    return false;
  }
  // The rename reaches the disk with the folder's entry.
  if (const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool IsAtomicWriteLeftover(const fs::path& candidate, const fs::path& path) {
  const std::string name = candidate.filename().string();
  if (path.empty()) return name.find(kAtomicWriteMark) != std::string::npos;
  const std::string prefix = LeftoverPrefix(path);
  // The 6 is the length of mkostemp's random ending: for "save.json", 16 + 6 = 22 characters.
  return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience) {
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = "cannot open the folder " + dir.string() + ": " + Reason(errno);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int failure = errno;
    if (failure != EWOULDBLOCK && failure != EINTR) {
      error_ = "cannot lock the folder " + dir.string() + ": " + Reason(failure);
      break;
    }
    // Checked after the attempt, so even zero patience tries the lock once.
    if (std::chrono::steady_clock::now() >= until) {
      error_ = "another program is writing in " + dir.string();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::close(fd_);
  // Makes Held() false and keeps the destructor from closing the descriptor again.
  fd_ = -1;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
