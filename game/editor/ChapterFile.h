#pragma once

#include <filesystem>
#include <string>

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
  // if it had one; the level after the last one is appended. The new text goes to a temporary file
  // next to the chapter, reaches the disk, and then takes the chapter's name in one rename, so a crash
  // leaves either the old file or the new one. False with the reason in `error`; the file is then as
  // it was.
  bool WriteLevel(int level, const std::string& line, std::string& error) const;

  // The temporary file a save writes first; a save that was cut off leaves it behind, and the next
  // save writes over it.
  std::filesystem::path TemporaryPath() const;

 private:
  std::filesystem::path path_;
};

}  // namespace tessera
