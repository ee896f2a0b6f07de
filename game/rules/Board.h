#pragma once

#include <vector>

#include "game/rules/Shape.h"

namespace tessera::solver {

// The cells a level asks to be covered. Closed cells (locked or absent in a level) take no piece.
class Board {
 public:
  static constexpr int kMaxCells = 128;

  Board() = default;
  // A rectangle with every cell open. Sizes are clamped to at least 0.
  Board(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(Cell c) const { return c.col >= 0 && c.row >= 0 && c.col < width_ && c.row < height_; }
  bool IsOpen(Cell c) const { return Contains(c) && open_[Index(c)]; }
  void SetOpen(Cell c, bool open);
  int OpenCount() const;

 private:
  int Index(Cell c) const { return c.row * width_ + c.col; }

  int width_ = 0;
  int height_ = 0;
  std::vector<bool> open_;
};

}  // namespace tessera::solver
