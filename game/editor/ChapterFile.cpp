/*
 * Reads and replaces single levels in a chapter's text file, which holds one level per line,
 * counted from 1. A write locks the folder, clears what interrupted writes left, reads the file
 * afresh, changes one line and replaces the file atomically. Failures come back as false with a
 * message in `error`.
 */
#include "game/editor/ChapterFile.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "game/rules/LevelText.h"

namespace tessera {

namespace {

bool ReadAll(const std::filesystem::path& path, std::string& text, std::string& error) {
  // A pipe would block the editor until something wrote to it; a folder reads as nothing.
  std::error_code ec;
  // A missing file passes this test and is reported by the open below. Links are followed, so a
  // link to a regular file is accepted.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = path.string() + " is not a regular file";
    return false;
  }
  // Binary mode keeps carriage returns as they are, so WriteLevel can put the other lines back
  // byte for byte.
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
  // The views point into `text`, which must outlive them unchanged. "a\nb\n" splits into "a", "b"
  // and an empty piece, which is dropped, leaving two levels.
  std::vector<std::string_view> lines = SplitLevelText(text);
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

// A bare file name has no parent path, so the current folder is searched. A folder that cannot be
// opened yields an empty list.
std::vector<std::filesystem::path> ChapterFile::Leftovers() const {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (engine::IsAtomicWriteLeftover(entry.path(), path_)) found.push_back(entry.path());
  }
  return found;
}

// A leftover that cannot be deleted is passed over without an error.
void ChapterFile::RemoveLeftovers() const {
  std::error_code ec;
  for (const std::filesystem::path& leftover : Leftovers()) std::filesystem::remove(leftover, ec);
}

bool ChapterFile::ReadLevel(int level, std::string& line, std::string& error) const {
  std::string text;
  if (!ReadAll(path_, text, error)) return false;
  const std::vector<std::string_view> levels = Levels(text);
  // The test for less than 1 comes first, since a negative level would turn into a huge number in
  // the unsigned cast.
  if (level < 1 || std::size_t(level) > levels.size()) {
    error = path_.filename().string() + " has " + std::to_string(levels.size()) + " levels; no level " +
            std::to_string(level);
    return false;
  }
  std::string_view found = levels[std::size_t(level - 1)];
  // In a file with CRLF line ends the carriage return is still on the line; callers get the level
  // without it.
  if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
  line = std::string(found);
  return true;
}

bool ChapterFile::WriteLevel(int level, const std::string& line, std::string& error) const {
  // A line break inside would split the level in two and shift the number of each level after it.
  if (line.find_first_of("\r\n") != std::string::npos) {
    error = "a level is one line";
    return false;
  }
  // Two editors saving the same chapter take turns: each reads what the other wrote.
  const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
  const engine::FolderLock lock(folder);
  if (!lock.Held()) {
    error = lock.Error();
    return false;
  }
  // Done under the lock, so that an editor that also takes it cannot be in the middle of its own
  // write.
  RemoveLeftovers();
  std::string text;
  if (!ReadAll(path_, text, error)) return false;
  const std::vector<std::string_view> levels = Levels(text);
  // One past the end is allowed and appends: with 3 levels, 4 is accepted and 5 is refused.
  if (level < 1 || std::size_t(level) > levels.size() + 1) {
    error = path_.filename().string() + " has " + std::to_string(levels.size()) + " levels; level " +
            std::to_string(level) + " would leave a gap";
    return false;
  }
  std::string updated;
  if (std::size_t(level) <= levels.size()) {
    const std::string_view old = levels[std::size_t(level - 1)];
    // The view lies inside `text`, so the pointer difference is the line's offset there.
    const std::size_t begin = std::size_t(old.data() - text.data());
    const bool crlf = !old.empty() && old.back() == '\r';
    // In "aa\r\nbb\n", replacing level 1 with "c" takes out the three bytes "aa\r" and gives
    // "c\r\nbb\n".
    updated = text.substr(0, begin) + line + (crlf ? "\r" : "") + text.substr(begin + old.size());
  } else {
    // A new last level: the file keeps ending the way it did.
    const bool endsWithFeed = !text.empty() && text.back() == '\n';
    // Adding "c" turns "a\nb" into "a\nb\nc", "a\nb\n" into "a\nb\nc\n", and an empty file into
    // "c".
    updated = text + (endsWithFeed || text.empty() ? "" : "\n") + line + (endsWithFeed ? "\n" : "");
  }

  if (!engine::WriteFileAtomically(path_, updated, error)) return false;
  return true;
}

}  // namespace tessera
