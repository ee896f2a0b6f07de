#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/rules/LevelText.h"
#include "game/rules/BoardGeometry.h"

namespace tessera {

// A board position, both counted from 1 (column from the left, row from the top).
struct GridCell {
  int column = 1;
  int row = 1;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

// The bounding box of a piece cut from the board and how its cells are named inside it. Local columns
// keep the parity of board columns, so they start at 0 when the leftmost board column is even.
struct PieceBox {
  static constexpr int kCellSize = BoardGeometry::kPieceCell;

  int firstColumn = 1;  // board column of the first cell in group order, the leftmost
  int lastColumn = 1;   // board column of the last cell, the rightmost
  int topRow = 1;       // the highest board row the piece covers
  int bottomRow = 1;    // the lowest
  int columns = 1;
  int rows = 1;
  int width = kCellSize;   // containerWidth
  int height = kCellSize;  // containerHeight
  bool colBeginWithZero = false;
  int columnOffset = 0;  // the first column rounded down to an even number

  int LocalColumn(int boardColumn) const { return boardColumn - columnOffset; }
  int LocalRow(int boardRow) const { return boardRow - topRow + 1; }
  // Anchored position of a cell in the piece, the centre of the box being (0, 0), y growing upward.
  float CellX(int localColumn) const;
  float CellY(int localRow) const;
};

// `cells` in group order: column by column from the left, top to bottom within a column. Must not be
// empty (an empty group yields no piece); an empty list gives a one-cell box at (1, 1).
PieceBox MeasurePiece(const std::vector<GridCell>& cells);

struct PieceSize {
  int width = 0;
  int height = 0;
};

// The sizes of a level's pieces in ascending piece-number order, measured as the game cuts them.
std::vector<PieceSize> TrayPieceSizes(const LevelGrid& grid);

struct TraySlot {
  float x = 0;      // centre, from the tray's left edge
  float y = 0;      // centre, from the tray's top edge, growing upward (so negative)
  float wdiff = 0;  // touch-area extension passed to PerfectBoxCollider
  float hdiff = 0;
};

struct TrayLayout {
  static constexpr int kTrayWidth = BoardGeometry::kTrayWidth;
  static constexpr int kOneRowLimit = 651;
  static constexpr int kSingleBand = 280;
  static constexpr int kPairBand = 260;
  static constexpr int kSlotHeight = 300;
  static constexpr float kPairTopShare = 0.3f;

  bool oneRow = true;
  int gap = 0;                  // the free width between two columns of pieces
  int lastFreeHeight = 0;       // height left free in the last column of two pieces (0 without such a column)
  std::vector<TraySlot> slots;  // per piece, in the given order
  std::vector<int> order;       // the game's piece list after layout: uppers, lowers, singles
  std::vector<int> uppers;      // the upper piece of each column of two
  std::vector<int> lowers;      // the lower one: lowers[i] shares a column with uppers[i]
  std::vector<int> singles;     // pieces alone in their column
};

// Lays out pieces given in ascending piece-number order.
TrayLayout LayOutTray(const std::vector<PieceSize>& pieces);

// Uniform integer from `lo` to `hi`, both included.
using RandomInt = std::function<int(int lo, int hi)>;

// Rotate mode: the turn (0, 90, 180 or 270 degrees counter-clockwise) each piece is dealt with, indexed
// like `pieces`. About half of the pieces are turned; those that might not fit their slot after a
// quarter turn only get half turns.
std::vector<int> DealTurns(const std::vector<PieceSize>& pieces, const TrayLayout& layout, const RandomInt& random);

// Pieces (indices into `pieces`) whose box reaches outside the tray: left of 0, right of 720, above
// its top edge or more than a slot height below it.
std::vector<int> PiecesOutsideTray(const std::vector<PieceSize>& pieces, const TrayLayout& layout);

}  // namespace tessera
