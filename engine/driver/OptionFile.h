#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Files named by a user (on the command line, in a variable, in a script) are opened as if they could be
// anything: a folder, a FIFO that blocks forever, /dev/zero that never ends.
struct OptionFileRead {
  std::string text;
  std::string error;  // empty on success; otherwise what is wrong, without the file's name
  bool ok() const { return error.empty(); }
};

// The whole of a regular file of at most `maxBytes`. Never blocks on a FIFO or a device: the file is
// opened without waiting and refused unless it is a regular file.
OptionFileRead ReadOptionFile(const std::filesystem::path& file, std::size_t maxBytes);

// Empty when `file` may be written: an existing regular file, or a new name in an existing folder.
// Otherwise what is wrong ("is a folder", "not a regular file", "the folder ... does not exist").
std::string OptionFileWriteProblem(const std::filesystem::path& file);

}  // namespace engine
