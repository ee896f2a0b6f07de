/*
 * Keeps the state of a level in play and applies moves to it. The constructor sorts the grid's
 * cells into groups by piece number; afterwards the cell values and groups stay fixed, while
 * coverage, placements and hints change. Check judges a move through Footprint, and Settle relies
 * on both before it writes. The lists of ids, groups, placements and hints share one index, found
 * by GroupIndex, and coverage must agree with the placements.
 */
#include "game/rules/PlayBoard.h"

#include <algorithm>

namespace tessera {

namespace {

// Group returns a reference, so the answer for an unknown piece needs an object that outlives the
// call.
const std::vector<GridCell> kNoCells;

}  // namespace

PlayBoard::PlayBoard(const LevelGrid& grid) {
  columns_ = int(grid.size());
  for (const auto& column : grid) rows_ = std::max(rows_, int(column.size()));
  // Starting at -1 leaves the cells below a short column hidden.
  value_.assign(std::size_t(columns_) * std::size_t(rows_), -1);
  covered_.assign(value_.size(), 0);
  for (int c = 1; c <= columns_; ++c) {
    const auto& column = grid[std::size_t(c - 1)];
    for (int r = 1; r <= int(column.size()); ++r) {
      const int v = column[std::size_t(r - 1)];
      value_[Index(c, r)] = v < 0 ? -1 : v;
      if (v <= 0) continue;
      // The ids stay sorted while they are collected, and the group is inserted at the same index.
      // With ids 2 and 7, a new 5 goes to index 1 in both lists.
      auto at = std::lower_bound(pieceIds_.begin(), pieceIds_.end(), v);
      const auto k = std::size_t(at - pieceIds_.begin());
      if (at == pieceIds_.end() || *at != v) {
        pieceIds_.insert(at, v);
        groups_.insert(groups_.begin() + std::ptrdiff_t(k), std::vector<GridCell>{});
      }
      groups_[k].push_back({c, r});
    }
  }
  // These are sized only after the scan, because inserting an id shifts the indexes behind it.
  placed_.assign(pieceIds_.size(), std::nullopt);
  hinted_.assign(pieceIds_.size(), false);
}

// A position off the board has the value -1 and so counts as hidden.
PlayBoard::CellKind PlayBoard::Kind(int column, int row) const {
  const int v = Value(column, row);
  return v < 0 ? CellKind::hidden : v == 0 ? CellKind::locked : CellKind::free;
}

int PlayBoard::Value(int column, int row) const { return Inside(column, row) ? value_[Index(column, row)] : -1; }

int PlayBoard::CoveredBy(int column, int row) const { return Inside(column, row) ? covered_[Index(column, row)] : 0; }

bool PlayBoard::IsOpen(int column, int row) const {
  return Kind(column, row) == CellKind::free && CoveredBy(column, row) == 0;
}

int PlayBoard::GroupIndex(int piece) const {
  const auto at = std::lower_bound(pieceIds_.begin(), pieceIds_.end(), piece);
  return at != pieceIds_.end() && *at == piece ? int(at - pieceIds_.begin()) : -1;
}

bool PlayBoard::HasPiece(int piece) const { return GroupIndex(piece) >= 0; }

const std::vector<GridCell>& PlayBoard::Group(int piece) const {
  const int k = GroupIndex(piece);
  return k < 0 ? kNoCells : groups_[std::size_t(k)];
}

std::optional<PlayBoard::Placement> PlayBoard::PlacementOf(int piece) const {
  const int k = GroupIndex(piece);
  return k < 0 ? std::nullopt : placed_[std::size_t(k)];
}

GridCell PlayBoard::Turn(GridCell offset, int turns) {
  // Rows grow downward, so a counter-clockwise quarter turn takes (dc, dr) to (dr, -dc).
  for (int t = ((turns % 4) + 4) % 4; t > 0; --t) offset = {offset.row, -offset.column};
  return offset;
}

// Turns each cell's offset from the group's first cell and adds it to the target. For cells (2, 3)
// and (3, 3) put at (5, 5) with one turn, the offset (1, 0) becomes (0, -1), which gives (5, 5)
// and (5, 4).
std::vector<GridCell> PlayBoard::Footprint(const Move& move) const {
  const std::vector<GridCell>& group = Group(move.piece);
  if (group.empty()) return {};
  std::vector<GridCell> cells;
  cells.reserve(group.size());
  const GridCell first = group.front();
  for (const GridCell& g : group) {
    const GridCell d = Turn({g.column - first.column, g.row - first.row}, move.turns);
    const GridCell at{move.column + d.column, move.row + d.row};
    if (!Inside(at.column, at.row)) return {};
    cells.push_back(at);
  }
  return cells;
}

PlayBoard::Refusal PlayBoard::Check(const Move& move) const {
  if (!HasPiece(move.piece)) return Refusal::noSuchPiece;
  if (move.kind == Move::Kind::lift) return PlacementOf(move.piece) ? Refusal::none : Refusal::notPlaced;
  const std::vector<GridCell> cells = Footprint(move);
  // The piece is known to exist here and groups are never empty, so an empty footprint can only
  // mean off the board.
  if (cells.empty()) return Refusal::offBoard;
  for (const GridCell& g : cells) {
    if (Kind(g.column, g.row) != CellKind::free) return Refusal::blocked;
    const int on = CoveredBy(g.column, g.row);
    if (on != 0 && on != move.piece) return Refusal::blocked;
  }
  return Refusal::none;
}

std::vector<GridCell> PlayBoard::Preview(const Move& move) const {
  if (move.kind != Move::Kind::place || Check(move) != Refusal::none) return {};
  return Footprint(move);
}

PlayBoard::Refusal PlayBoard::Settle(const Move& move) {
  if (move.kind != Move::Kind::place) return Lift(move.piece);
  const Refusal refusal = Check(move);
  if (refusal != Refusal::none) return refusal;
  const std::vector<GridCell> cells = Footprint(move);
  // Lifting comes after the check, so a refused move leaves the piece where it was, and before the
  // writing, because Lift clears every cell with this piece's number. For a piece not yet on the
  // board it changes nothing, and its answer is ignored.
  Lift(move.piece);
  for (const GridCell& g : cells) covered_[Index(g.column, g.row)] = move.piece;
  placed_[std::size_t(GroupIndex(move.piece))] = Placement{move.column, move.row, ((move.turns % 4) + 4) % 4};
  return Refusal::none;
}

PlayBoard::Refusal PlayBoard::Lift(int piece) {
  const int k = GroupIndex(piece);
  if (k < 0) return Refusal::noSuchPiece;
  if (!placed_[std::size_t(k)]) return Refusal::notPlaced;
  // Searching all cells for the number avoids working out the old footprint again.
  for (int& on : covered_) {
    if (on == piece) on = 0;
  }
  placed_[std::size_t(k)].reset();
  return Refusal::none;
}

// A cell counts as covered whichever piece lies on it, so an arrangement other than the level's
// own groups wins too.
bool PlayBoard::IsWon() const {
  if (pieceIds_.empty()) return false;
  for (std::size_t i = 0; i < value_.size(); ++i) {
    if (value_[i] > 0 && covered_[i] == 0) return false;
  }
  return true;
}

int PlayBoard::NextHint() const {
  for (std::size_t k = 0; k < groups_.size(); ++k) {
    if (hinted_[k]) continue;
    for (const GridCell& g : groups_[k]) {
      // The test is whether the group's cells are covered, not whether its own piece is placed. A
      // group hidden under other pieces is passed over.
      if (CoveredBy(g.column, g.row) == 0) return pieceIds_[k];
    }
  }
  return 0;
}

int PlayBoard::TakeHint() {
  const int piece = NextHint();
  // Marking the group makes the next call move on to another one, even if the player has not acted
  // on this hint.
  if (piece != 0) hinted_[std::size_t(GroupIndex(piece))] = true;
  return piece;
}

bool PlayBoard::IsHinted(int piece) const {
  const int k = GroupIndex(piece);
  return k >= 0 && hinted_[std::size_t(k)];
}

}  // namespace tessera
