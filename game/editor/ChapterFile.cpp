#include "game/editor/ChapterFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/rules/LevelText.h"

namespace tessera {

namespace {

bool ReadAll(const std::filesystem::path& path, std::string& text, std::string& error) {
  // A pipe would block the editor until something wrote to it; a folder reads as nothing.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = path.string() + " is not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// The levels of a text: its lines, less the empty one after a final line feed.
std::vector<std::string_view> Levels(std::string_view text) {
  std::vector<std::string_view> lines = SplitLevelText(text);
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

std::string Reason() { return std::strerror(errno); }

}  // namespace

std::filesystem::path ChapterFile::TemporaryPath() const {
  return path_.parent_path() / ("." + path_.filename().string() + ".saving");
}

bool ChapterFile::ReadLevel(int level, std::string& line, std::string& error) const {
  std::string text;
  if (!ReadAll(path_, text, error)) return false;
  const std::vector<std::string_view> levels = Levels(text);
  if (level < 1 || std::size_t(level) > levels.size()) {
    error = path_.filename().string() + " has " + std::to_string(levels.size()) + " levels; no level " +
            std::to_string(level);
    return false;
  }
  std::string_view found = levels[std::size_t(level - 1)];
  if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
  line = std::string(found);
  return true;
}

bool ChapterFile::WriteLevel(int level, const std::string& line, std::string& error) const {
  if (line.find_first_of("\r\n") != std::string::npos) {
    error = "a level is one line";
    return false;
  }
  std::string text;
  if (!ReadAll(path_, text, error)) return false;
  const std::vector<std::string_view> levels = Levels(text);
  if (level < 1 || std::size_t(level) > levels.size() + 1) {
    error = path_.filename().string() + " has " + std::to_string(levels.size()) + " levels; level " +
            std::to_string(level) + " would leave a gap";
    return false;
  }
  std::string updated;
  if (std::size_t(level) <= levels.size()) {
    const std::string_view old = levels[std::size_t(level - 1)];
    const std::size_t begin = std::size_t(old.data() - text.data());
    const bool crlf = !old.empty() && old.back() == '\r';
    updated = text.substr(0, begin) + line + (crlf ? "\r" : "") + text.substr(begin + old.size());
  } else {
    // A new last level: the file keeps ending the way it did.
    const bool endsWithFeed = !text.empty() && text.back() == '\n';
    updated = text + (endsWithFeed || text.empty() ? "" : "\n") + line + (endsWithFeed ? "\n" : "");
  }

  const std::filesystem::path temporary = TemporaryPath();
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + temporary.string() + ": " + Reason();
    return false;
  }
  const bool written = WriteFully(fd, updated) && ::fsync(fd) == 0;
  const std::string writeError = written ? "" : Reason();
  ::close(fd);
  if (!written) {
    ::unlink(temporary.c_str());
    error = "cannot write " + temporary.string() + ": " + writeError;
    return false;
  }
  if (::rename(temporary.c_str(), path_.c_str()) != 0) {
    error = "cannot replace " + path_.string() + ": " + Reason();
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace tessera
