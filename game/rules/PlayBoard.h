#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/LevelText.h"
#include "game/rules/TrayLayout.h"

namespace tessera {

// A change to the board: a piece put down so that its first cell (in group order) covers board cell
// (column, row) after `turns` quarter turns counter-clockwise, or a piece taken off the board.
struct Move {
  enum class Kind { place, lift };
  Kind kind = Kind::place;
  int piece = 0;  // the piece number, as in the level grid
  int column = 1;
  int row = 1;
  int turns = 0;

  static Move Place(int piece, int column, int row, int turns = 0) { return {Kind::place, piece, column, row, turns}; }
  static Move Lift(int piece) { return {Kind::lift, piece, 1, 1, 0}; }
  friend bool operator==(const Move&, const Move&) = default;
};

// The state of one level in play: which board cells exist, which are locked, which piece covers which
// cells and with what turn, which groups were shown as hints. The screen shows it; only moves change
// it. Columns and rows count from 1, rows from the top.
class PlayBoard {
 public:
  enum class CellKind { hidden, locked, free };

  // Why a move was refused; `none` when it was applied (or would be).
  enum class Refusal { none, noSuchPiece, offBoard, blocked, notPlaced };

  struct Placement {
    int column = 1;
    int row = 1;
    int turns = 0;
  };

  PlayBoard() = default;
  // Cells below 0 are hidden, 0 is locked, a piece number gives the cell to that piece's group.
  explicit PlayBoard(const LevelGrid& grid);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  CellKind Kind(int column, int row) const;
  // The piece number the level gives the cell (its group); -1 hidden, 0 locked.
  int Value(int column, int row) const;
  // The piece lying on the cell; 0 when none does.
  int CoveredBy(int column, int row) const;
  // A free cell that no piece covers.
  bool IsOpen(int column, int row) const;

  // Piece numbers with a non-empty group, ascending.
  const std::vector<int>& Pieces() const { return pieceIds_; }
  bool HasPiece(int piece) const;
  // The cells of a piece's group in group order: column by column from the left, top to bottom.
  const std::vector<GridCell>& Group(int piece) const;
  // Where the piece lies; nothing while it is in the tray or held.
  std::optional<Placement> PlacementOf(int piece) const;

  // The board cells a piece would cover if placed so, in group order; empty when one of them is off
  // the board or the level has no such piece.
  std::vector<GridCell> Footprint(const Move& move) const;
  // What applying the move would do, without doing it. A place is refused off the board or over a
  // hidden, locked or covered cell (the piece's own cells count as free: it is lifted first).
  Refusal Check(const Move& move) const;
  // The cells a held piece would be shown on; empty when it does not fit there.
  std::vector<GridCell> Preview(const Move& move) const;
  // Applies a place move; a piece already on the board moves. Nothing changes when it is refused.
  Refusal Settle(const Move& move);
  // Takes the piece off the board; `notPlaced` when it was not on it.
  Refusal Lift(int piece);
  Refusal Apply(const Move& move) { return move.kind == Move::Kind::lift ? Lift(move.piece) : Settle(move); }

  // Every free cell is covered. A board without free cells is never won.
  bool IsWon() const;
  // The first group, by piece number, with a cell left open that has not been shown; 0 when none.
  int NextHint() const;
  // Marks the group shown and returns its piece number; 0 (nothing marked) when there is none.
  int TakeHint();
  bool IsHinted(int piece) const;

  // The offset of a piece cell from the first one, after quarter turns counter-clockwise on the screen.
  static GridCell Turn(GridCell offset, int turns);

 private:
  std::size_t Index(int column, int row) const {
    return std::size_t(column - 1) * std::size_t(rows_) + std::size_t(row - 1);
  }
  bool Inside(int column, int row) const { return column >= 1 && column <= columns_ && row >= 1 && row <= rows_; }
  int GroupIndex(int piece) const;

  int columns_ = 0;
  int rows_ = 0;
  std::vector<int> value_;    // per cell
  std::vector<int> covered_;  // per cell: the piece on it, 0 for none
  std::vector<int> pieceIds_;
  std::vector<std::vector<GridCell>> groups_;  // indexed like pieceIds_
  std::vector<std::optional<Placement>> placed_;
  std::vector<bool> hinted_;
};

}  // namespace tessera
