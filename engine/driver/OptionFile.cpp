/*
 * Reads a user-named file whole, up to a size cap, and checks whether a user-named path can be
 * written. Problems come back as short texts for the caller to log with the file's name. The read
 * judges the descriptor it has opened, so the file that was checked is the file that is read.
 */
#include "engine/driver/OptionFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::string Reason(int error) {
  if (error == ENOENT) return "no such file";
  return std::strerror(error);
}

}  // namespace

OptionFileRead ReadOptionFile(const std::filesystem::path& file, std::size_t maxBytes) {
  OptionFileRead result;
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Opening a folder read-only usually succeeds on POSIX systems, so the S_ISDIR test below is
    // the one that normally catches it.
    result.error = errno == EISDIR ? "is a folder" : Reason(errno);
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    result.error = Reason(errno);
  } else if (S_ISDIR(st.st_mode)) {
    result.error = "is a folder";
  } else if (!S_ISREG(st.st_mode)) {
    result.error = "not a regular file";
  } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    result.error = "larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    // The size may change while it is read: never more than the cap.
    char buffer[1 << 16];
    while (result.ok()) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.error = "cannot be read: " + Reason(errno);
      } else if (n == 0) {
        break;
      } else if (result.text.size() + static_cast<std::size_t>(n) > maxBytes) {
        // Tested before appending, so the text never exceeds the cap: with a cap of 100 and 90
        // bytes held, 10 more are kept and 11 are refused.
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
      } else {
        result.text.append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  ::close(fd);
  // A failure halfway must not hand out half a file.
  if (!result.ok()) result.text.clear();
  return result;
}

std::string OptionFileWriteProblem(const std::filesystem::path& file) {
  if (file.empty()) return "needs a file name";
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status)) {
    if (std::filesystem::is_directory(status)) return "is a folder";
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    return {};
  }
  // A missing file may be reported as an error too, but here it just means a new name.
  if (ec && ec != std::errc::no_such_file_or_directory) return ec.message();
  // A bare name such as "shot.png" has no parent path, so the current folder is tested.
  const std::filesystem::path parent = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(parent, ec)) return "the folder " + parent.string() + " does not exist";
  return {};
}

}  // namespace engine
