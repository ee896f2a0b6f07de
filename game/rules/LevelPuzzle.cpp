/*
 * Builds the board and the piece list of a level in one scan of its grid, opening each cell with a
 * positive number and adding it to that number's piece.
 */
#include "game/rules/LevelPuzzle.h"

#include <algorithm>
#include <map>

namespace tessera::solver {

LevelPuzzle PuzzleFromGrid(const std::vector<std::vector<std::int32_t>>& grid) {
  std::size_t height = 0;
  for (const auto& column : grid) {
    height = std::max(height, column.size());
  }
  LevelPuzzle puzzle;
  puzzle.board = Board(int(grid.size()), int(height));
  // The ordered map gives the pieces in ascending number order, and the scan leaves each piece's
  // cells sorted by column, then row.
  std::map<std::int32_t, Shape> byNumber;
  for (int c = 0; c < int(grid.size()); ++c) {
    const auto& column = grid[std::size_t(c)];
    for (int r = 0; r < int(height); ++r) {
      const bool listed = r < int(column.size());
      // Columns may differ in length; cells below a short one count as absent.
      const std::int32_t v = listed ? column[std::size_t(r)] : -1;
      puzzle.board.SetOpen({c, r}, v > 0);
      if (v > 0) {
        byNumber[v].push_back({c, r});
      }
    }
  }
  for (auto& [number, cells] : byNumber) {
    puzzle.pieceNumbers.push_back(number);
    puzzle.pieces.push_back(std::move(cells));
  }
  return puzzle;
}

}  // namespace tessera::solver
