#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessera::levelkit {

struct CheckOptions {
  // Solutions are counted up to this; the whole set takes about a second even under sanitizers.
  std::uint64_t countLimit = 100;
};

struct CheckReport {
  std::vector<std::string> errors;   // "file:line: reason", or "file: reason"
  std::vector<std::string> summary;  // one line per chapter
  bool Ok() const { return errors.empty(); }
};

// Checks the shipped level resources in `folder`: names, level counts, the format, piece counts in the
// chapter's range, connected pieces, the tray layout, solvability in the chapter's mode, repeated
// levels, and that the number of pieces grows through each chapter.
CheckReport CheckLevelFolder(const std::filesystem::path& folder, const CheckOptions& options = {});

}  // namespace tessera::levelkit
