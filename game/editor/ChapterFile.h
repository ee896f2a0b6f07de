#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessera {

// One chapter resource on disk, read and written as the editor needs it: a level's line, and a line
// put in place of another with every other byte of the file kept.
class ChapterFile {
 public:
  explicit ChapterFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& Path() const { return path_; }

  // Line `level` (from 1) without its line ending; false with the reason in `error`.
  bool ReadLevel(int level, std::string& line, std::string& error) const;

  // Writes `line` as level `level` (from 1): an existing level is replaced, keeping its carriage return
  // if it had one; the level after the last one is appended. The folder is locked from the read to the
  // rename, so two editors saving at once take turns; the new text replaces the chapter through
  // engine::WriteFileAtomically (a crash leaves the old file or the new one, the mode bits stay). False
  // with the reason in `error`; the file is then as it was.
  bool WriteLevel(int level, const std::string& line, std::string& error) const;

  // Temporary files of this chapter that saves cut off by a crash left behind; the next save removes them.
  std::vector<std::filesystem::path> Leftovers() const;

 private:
  void RemoveLeftovers() const;

  std::filesystem::path path_;
};

}  // namespace tessera
