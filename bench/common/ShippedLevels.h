#pragma once

// Every level line of the shipped chapters (assets/Level), file by file in name order, for the benchmarks
// that go over all of them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/rules/LevelText.h"

namespace tessera::bench {

inline std::vector<std::string> ShippedLevelLines() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TESSERA_SOURCE_DIR) + "/assets/Level")) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> lines;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    for (std::string_view line : SplitLevelText(all)) {
      if (!DecodeLevelLine(line).empty()) lines.emplace_back(line);
    }
  }
  return lines;
}

}  // namespace tessera::bench
