#include "game/rules/PlayBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessera {
namespace {

// Rows from the top:   1 2 2
//                      1 _ 2      _ hidden, 0 locked
//                      0 3 3
// Piece 1 a standing pair, piece 2 an L, piece 3 a lying pair.
PlayBoard SmallBoard() { return PlayBoard(DecodeLevelLine("1;1;0,2;-1;3,2;2;3")); }

using R = PlayBoard::Refusal;

struct MoveCase {
  std::string name;
  std::vector<Move> before;  // settled first, each must succeed
  Move move;
  R want;
  std::vector<GridCell> preview;  // the cells shown for the move; empty when it does not fit
};

TEST(PlayBoard, ChecksEveryMoveAgainstTheBoard) {
  const std::vector<MoveCase> cases = {
      {"fits on its own cells", {}, Move::Place(1, 1, 1), R::none, {{1, 1}, {1, 2}}},
      {"fits on another group's free cells", {}, Move::Place(3, 1, 2, 1), R::none, {{1, 2}, {1, 1}}},
      {"a quarter turn counter-clockwise lays a standing pair down",
       {},
       Move::Place(1, 2, 3, 1),
       R::none,
       {{2, 3}, {3, 3}}},
      {"three quarter turns point it the other way", {}, Move::Place(1, 3, 3, 3), R::none, {{3, 3}, {2, 3}}},
      {"a full turn is no turn", {}, Move::Place(1, 1, 1, 4), R::none, {{1, 1}, {1, 2}}},
      {"a cell beyond the right edge", {}, Move::Place(3, 3, 3), R::offBoard, {}},
      {"a cell above the top edge", {}, Move::Place(3, 1, 1, 1), R::offBoard, {}},
      {"a hidden cell", {}, Move::Place(1, 2, 1), R::blocked, {}},
      {"a locked cell", {}, Move::Place(1, 1, 2), R::blocked, {}},
      {"a cell of a settled piece", {Move::Place(1, 1, 1)}, Move::Place(3, 1, 2, 1), R::blocked, {}},
      {"its own settled cells count as free",
       {Move::Place(3, 2, 3)},
       Move::Place(3, 3, 3, 2),
       R::none,
       {{3, 3}, {2, 3}}},
      {"a piece the level does not have", {}, Move::Place(4, 1, 1), R::noSuchPiece, {}},
      {"lifting a piece in the tray", {}, Move::Lift(2), R::notPlaced, {}},
      {"lifting a settled piece", {Move::Place(2, 2, 1)}, Move::Lift(2), R::none, {}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayBoard board = SmallBoard();
    for (const Move& m : c.before) ASSERT_EQ(board.Apply(m), R::none);
    EXPECT_EQ(board.Check(c.move), c.want);
    EXPECT_EQ(board.Preview(c.move), c.preview);
    const PlayBoard untouched = board;
    EXPECT_EQ(board.Apply(c.move), c.want);
    if (c.want != R::none) {
      // A refused move changes nothing.
      for (int col = 1; col <= 3; ++col) {
        for (int row = 1; row <= 3; ++row) EXPECT_EQ(board.CoveredBy(col, row), untouched.CoveredBy(col, row));
      }
    }
    if (c.want == R::none && c.move.kind == Move::Kind::place) {
      for (const GridCell& g : c.preview) EXPECT_EQ(board.CoveredBy(g.column, g.row), c.move.piece);
      ASSERT_TRUE(board.PlacementOf(c.move.piece));
      EXPECT_EQ(board.PlacementOf(c.move.piece)->turns, c.move.turns % 4);
    }
  }
}

TEST(PlayBoard, ReadsCellsAndGroupsFromTheGrid) {
  const PlayBoard board = SmallBoard();
  EXPECT_EQ(board.Columns(), 3);
  EXPECT_EQ(board.Rows(), 3);
  EXPECT_EQ(board.Kind(2, 2), PlayBoard::CellKind::hidden);
  EXPECT_EQ(board.Kind(1, 3), PlayBoard::CellKind::locked);
  EXPECT_EQ(board.Kind(3, 2), PlayBoard::CellKind::free);
  EXPECT_EQ(board.Kind(0, 1), PlayBoard::CellKind::hidden);  // outside counts as no cell
  EXPECT_EQ(board.Pieces(), (std::vector<int>{1, 2, 3}));
  // Group order: column by column from the left, top to bottom.
  EXPECT_EQ(board.Group(2), (std::vector<GridCell>{{2, 1}, {3, 1}, {3, 2}}));
  // Ragged columns and gaps in the piece numbers.
  const PlayBoard ragged(DecodeLevelLine("5;5,7"));
  EXPECT_EQ(ragged.Rows(), 2);
  EXPECT_EQ(ragged.Kind(2, 2), PlayBoard::CellKind::hidden);
  EXPECT_EQ(ragged.Pieces(), (std::vector<int>{5, 7}));
}

TEST(PlayBoard, MovingASettledPieceFreesWhereItLay) {
  PlayBoard board = SmallBoard();
  ASSERT_EQ(board.Settle(Move::Place(3, 2, 3)), R::none);
  ASSERT_EQ(board.Settle(Move::Place(3, 1, 2, 1)), R::none);
  EXPECT_TRUE(board.IsOpen(2, 3));
  EXPECT_TRUE(board.IsOpen(3, 3));
  EXPECT_EQ(board.CoveredBy(1, 1), 3);
  EXPECT_EQ(board.Lift(3), R::none);
  EXPECT_TRUE(board.IsOpen(1, 1));
  EXPECT_FALSE(board.PlacementOf(3));
}

TEST(PlayBoard, IsWonOnceEveryFreeCellIsCovered) {
  PlayBoard board = SmallBoard();
  EXPECT_FALSE(board.IsWon());
  ASSERT_EQ(board.Settle(Move::Place(1, 1, 1)), R::none);
  ASSERT_EQ(board.Settle(Move::Place(2, 2, 1)), R::none);
  EXPECT_FALSE(board.IsWon());
  ASSERT_EQ(board.Settle(Move::Place(3, 2, 3)), R::none);
  EXPECT_TRUE(board.IsWon());
  ASSERT_EQ(board.Lift(2), R::none);
  EXPECT_FALSE(board.IsWon());

  // Covered by the wrong pieces still covers: the pairs swap places.
  PlayBoard swapped(DecodeLevelLine("1;1,2;2"));
  ASSERT_EQ(swapped.Settle(Move::Place(1, 2, 1)), R::none);
  ASSERT_EQ(swapped.Settle(Move::Place(2, 1, 1)), R::none);
  EXPECT_TRUE(swapped.IsWon());

  // Nothing to cover is nothing won: a level that did not load.
  EXPECT_FALSE(PlayBoard(DecodeLevelLine("0;-1,0;0")).IsWon());
  EXPECT_FALSE(PlayBoard().IsWon());
}

TEST(PlayBoard, HintsGroupsInNumberOrderSkippingShownAndCoveredOnes) {
  PlayBoard board = SmallBoard();
  EXPECT_EQ(board.TakeHint(), 1);
  EXPECT_TRUE(board.IsHinted(1));
  // Group 2 lies under piece 2, so the next hint is group 3.
  ASSERT_EQ(board.Settle(Move::Place(2, 2, 1)), R::none);
  EXPECT_EQ(board.NextHint(), 3);
  // Piece 3 turned onto group 1's cells: group 3 is open and still owed.
  ASSERT_EQ(board.Settle(Move::Place(3, 1, 2, 1)), R::none);
  EXPECT_EQ(board.TakeHint(), 3);
  // Only groups that are shown or covered remain: no hint, nothing marked.
  EXPECT_EQ(board.TakeHint(), 0);
  // Lifting piece 2 opens group 2 again.
  ASSERT_EQ(board.Lift(2), R::none);
  EXPECT_EQ(board.NextHint(), 2);
}

}  // namespace
}  // namespace tessera
