#pragma once

#include <cstdint>
#include <vector>

#include "game/rules/Board.h"
#include "game/rules/Shape.h"

namespace tessera::solver {

// A level grid (columns left to right, cells top to bottom) seen as a tiling problem: the cells with a
// piece number are open, locked (0) and absent (negative) cells are closed, and every piece number
// present gives one piece, in ascending number order.
struct LevelPuzzle {
  Board board;
  std::vector<std::int32_t> pieceNumbers;
  std::vector<Shape> pieces;  // board cells of each piece, parallel to pieceNumbers
};

LevelPuzzle PuzzleFromGrid(const std::vector<std::vector<std::int32_t>>& grid);

}  // namespace tessera::solver
