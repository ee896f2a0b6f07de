#pragma once

#include <string>
#include <vector>

#include "game/rules/LevelDifficulty.h"
#include "game/rules/LevelText.h"

namespace tessera {

// What the editor tells a designer about a painted grid, apart from its solutions.
struct LevelReport {
  LevelGrid grid;                          // the labels as values; complete only when `valid`
  bool valid = false;                      // every cell holds a value that has a colour
  std::vector<std::string> withoutColour;  // "Block3_2" for each cell whose label is no such value
  std::vector<int> pieceNumbers;           // ascending
  std::vector<int> outsideTray;            // piece numbers whose box reaches outside the tray
  std::vector<int> disconnected;           // piece numbers whose cells fall apart
};

// `labels` by column, then row, as the editor's grid holds them; values from -1 to `highestValue` have
// a colour button.
LevelReport ReportLevel(const std::vector<std::vector<std::string>>& labels, int highestValue);

// The difficulty figure of both modes as the status panel shows it, the level checker's figure:
// "normal 12 · rotate 40". A mode without an answer shows "-", a search that stopped at its cap "≥ N".
std::string DifficultyText(const solver::Difficulty& normal, const solver::Difficulty& rotate);

// The cell text as a value, when it is a whole decimal number (blanks around it allowed).
bool ParseCellValue(const std::string& text, int& value);

}  // namespace tessera
