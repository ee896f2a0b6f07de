#include "game/rules/BoardGeometry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

// NAME = number lines of a layout script.
std::map<std::string, int> ScriptNumbers(const std::string& path) {
  std::map<std::string, int> numbers;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::size_t eq = line.find(" = ");
    if (eq == std::string::npos || line.empty() || line[0] == ' ' || line[0] == '#') continue;
    try {
      std::size_t used = 0;
      const std::string value = line.substr(eq + 3);
      const int n = std::stoi(value, &used);
      if (used == value.size() || value[used] == ' ') numbers[line.substr(0, eq)] = n;
    } catch (const std::exception&) {
    }
  }
  return numbers;
}

// The game screen's layout is written by a script: its board must be the one the code measures with.
TEST(BoardGeometry, TheLayoutScriptBuildsTheBoardTheCodeMeasures) {
  const auto n = ScriptNumbers(std::string(TESSERA_SOURCE_DIR) + "/tools/layouts/game_screen.py");
  ASSERT_TRUE(n.count("SIDE") && n.count("CELL_STEP") && n.count("PIECE_GRID"));
  EXPECT_EQ(n.at("SIDE"), tessera::BoardGeometry::kSide);
  EXPECT_EQ(n.at("CELL_STEP"), tessera::BoardGeometry::kCellStep);
  EXPECT_EQ(n.at("PIECE_GRID"), tessera::BoardGeometry::kPieceCell);
}

}  // namespace
