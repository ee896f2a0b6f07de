/*
 * Turns the cell texts of a painted grid into numbers, noting the cells it has to refuse, then
 * passes the resulting grid to the puzzle and tray rules to find pieces that fall apart or do not
 * fit. Those later checks run even when cells were refused, so a half-finished grid still gets a
 * report.
 */
#include "game/editor/LevelReport.h"

#include "game/rules/LevelPuzzle.h"
#include "game/rules/TrayLayout.h"

namespace tessera {

bool ParseCellValue(const std::string& text, int& value) {
  // One cell of a level line decodes exactly as a one-cell line does.
  const LevelLineResult parsed = ParseLevelLine(text);
  if (!parsed.Ok() || parsed.grid.size() != 1 || parsed.grid[0].size() != 1) return false;
  value = parsed.grid[0][0];
  return true;
}

std::string DifficultyText(const solver::Difficulty& normal, const solver::Difficulty& rotate) {
  auto figure = [](const solver::Difficulty& d) {
    if (d.tries == 0) return std::string("-");
    return (d.complete ? "" : "≥ ") + std::to_string(d.tries);
  };
  return "normal " + figure(normal) + " · rotate " + figure(rotate);
}

LevelReport ReportLevel(const std::vector<std::vector<std::string>>& labels, int highestValue) {
  LevelReport report;
  report.grid.resize(labels.size());
  for (std::size_t c = 0; c < labels.size(); ++c) {
    for (std::size_t r = 0; r < labels[c].size(); ++r) {
      int value = 0;
      // A refused cell becomes -1, so the grid keeps its shape for the checks below. With
      // highestValue 5, a label 7 in the third column, second row is listed as Block3_2.
      if (!ParseCellValue(labels[c][r], value) || value < -1 || value > highestValue) {
        report.withoutColour.push_back("Block" + std::to_string(c + 1) + "_" + std::to_string(r + 1));
        value = -1;
      }
      report.grid[c].push_back(value);
    }
  }
  report.valid = report.withoutColour.empty();
  const solver::LevelPuzzle puzzle = solver::PuzzleFromGrid(report.grid);
  report.pieceNumbers.assign(puzzle.pieceNumbers.begin(), puzzle.pieceNumbers.end());
  for (std::size_t i = 0; i < puzzle.pieces.size(); ++i) {
    if (!solver::IsConnected(puzzle.pieces[i])) report.disconnected.push_back(puzzle.pieceNumbers[i]);
  }
  const std::vector<PieceSize> sizes = TrayPieceSizes(report.grid);
  // The indices refer to positions in `sizes`; the designer knows pieces by number, so they are
  // translated.
  for (int i : PiecesOutsideTray(sizes, LayOutTray(sizes))) {
    report.outsideTray.push_back(report.pieceNumbers[std::size_t(i)]);
  }
  return report;
}

}  // namespace tessera
