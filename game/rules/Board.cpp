/*
 * Stores the open cells as one flag each, row by row, and counts them.
 */
#include "game/rules/Board.h"

#include <algorithm>

namespace tessera::solver {

Board::Board(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), open_(std::size_t(width_) * height_, true) {}

void Board::SetOpen(Cell c, bool open) {
  // Without this test, column 4 of a board 4 wide would land on the next row's first cell.
  if (Contains(c)) {
    open_[Index(c)] = open;
  }
}

int Board::OpenCount() const { return int(std::count(open_.begin(), open_.end(), true)); }

}  // namespace tessera::solver
