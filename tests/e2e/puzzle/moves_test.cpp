// The driver's moves: pieces named by number and board cell, carried by the same finger.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/driver/Script.h"
#include "engine/driver/ScriptVerbs.h"
#include "engine/uigfx/Image.h"
#include "game/ui/UITipScore.h"
#include "tests/e2e/GameDriver.h"

namespace tessera::e2e {
namespace {

// A place on the level's board, away from the piece's own cells, where the board takes the piece
// with `turns`.
std::optional<Move> FreePlace(const PlayBoard& board, int piece, int turns) {
  const GridCell home = board.Group(piece).front();
  for (int c = 1; c <= board.Columns(); ++c) {
    for (int r = 1; r <= board.Rows(); ++r) {
      const Move m = Move::Place(piece, c, r, turns);
      if ((c != home.column || r != home.row) && board.Check(m) == PlayBoard::Refusal::none) return m;
    }
  }
  return std::nullopt;
}

// Opens a level and reads away any guide shown over it.
bool OpenAndRead(GameDriver& game, const std::string& mode, int chapter, int level) {
  if (!game.Open(mode, chapter, level)) return false;
  for (int i = 0; i < 3 && game.TopDialog() != &game.Game(); ++i) game.Answer();
  return game.TopDialog() == &game.Game();
}

TEST(Moves, ATurnedPieceLandsWhereTheBoardSaysAndShowsOnThoseCells) {
  GameDriver game;
  for (int turns : {1, 2, 3}) {
    SCOPED_TRACE(turns);
    ASSERT_TRUE(OpenAndRead(game, "rotate", 2, 1));
    const PlayBoard& board = game.Game().play->board;
    // The first piece whose turned shape fits somewhere else.
    std::optional<Move> move;
    for (int id : board.Pieces()) {
      if ((move = FreePlace(board, id, turns))) break;
    }
    ASSERT_TRUE(move);
    UIBlockContainer* piece = game.Piece(move->piece);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(game.Place(move->piece, move->column, move->row, turns));
    EXPECT_FALSE(piece->Object().ActiveSelf()) << "a settled piece hides";
    EXPECT_EQ(piece->QuarterTurns(), turns);
    const std::string sprite = piece->uiBlocksList.front()->mSprit;
    for (const GridCell& g : board.Footprint(*move)) {
      UIBlock* cell = game.BoardCell(g.column, g.row);
      EXPECT_EQ(cell->GetImage()->SpriteName(), sprite) << g.column << "," << g.row;
      EXPECT_EQ(cell->mState, BlockState::isFilled);
    }
  }
}

TEST(Moves, ARefusedPlaceSendsThePieceBackAndTheLevelIsWonByPlacesAlone) {
  GameDriver game;
  ASSERT_TRUE(OpenAndRead(game, "normal", 1, 1));
  const PlayBoard& board = game.Game().play->board;
  const int first = board.Pieces().front();
  // Over the locked or hidden cell nearest to the top left, if the level has one; else off the edge.
  std::optional<GridCell> blocked;
  for (int c = 1; c <= board.Columns() && !blocked; ++c) {
    for (int r = 1; r <= board.Rows() && !blocked; ++r) {
      if (board.Check(Move::Place(first, c, r)) == PlayBoard::Refusal::blocked) blocked = GridCell{c, r};
    }
  }
  ASSERT_TRUE(blocked);
  EXPECT_FALSE(game.Place(first, blocked->column, blocked->row));
  EXPECT_TRUE(game.Piece(first)->Object().ActiveSelf());
  EXPECT_FALSE(board.PlacementOf(first));
  EXPECT_FALSE(game.Place(first, 1, 1, 1)) << "the normal mode has no turns";

  for (int id : board.Pieces()) {
    const GridCell home = board.Group(id).front();
    EXPECT_TRUE(game.Place(id, home.column, home.row)) << id;
  }
  game.Frames(1);
  EXPECT_TRUE(game.Game().mWin);

  // Then the dialogs a win brings are answered until the result shows.
  game.Frames(120);
  for (int i = 0; i < 5 && !game.Control().uitipscore->Object().ActiveInHierarchy(); ++i) {
    if (!game.Answer()) game.Frames(30);
  }
  EXPECT_TRUE(game.Control().uitipscore->Object().ActiveInHierarchy());
  EXPECT_FALSE(game.Answer("BtnNoSuchButton"));
}

TEST(Moves, AScriptOpensALevelPlacesItsPiecesAndAnswersTheWin) {
  GameDriver game;
  ASSERT_TRUE(game.Open("normal", 1, 2));
  std::string script = "open normal 1 1\n";
  const PlayBoard solved = [&] {
    game.Open("normal", 1, 1);
    return game.Game().play->board;
  }();
  for (int id : solved.Pieces()) {
    const GridCell home = solved.Group(id).front();
    script += "place " + std::to_string(id) + " " + std::to_string(home.column) + " " + std::to_string(home.row) + "\n";
  }
  ASSERT_TRUE(game.Open("normal", 1, 2));
  script += "frames 120\n";
  const engine::ScriptParse parsed = engine::ParseScript(script, game.World().Service<engine::ScriptVerbs>());
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_TRUE(game.Player().Play(parsed.commands));
  EXPECT_TRUE(game.Game().mWin);
  EXPECT_EQ(game.Game().gameLevelId, 1);
  // The dialog on top is answered: the win's first dialog closes.
  UIDialog* first = game.TopDialog();
  ASSERT_NE(first, &game.Game());
  ASSERT_TRUE(
      game.Player().Play(engine::ParseScript("answer\n", game.World().Service<engine::ScriptVerbs>()).commands));
  game.Frames(30);
  EXPECT_FALSE(first->Object().ActiveInHierarchy());
  // A command that cannot be carried out fails the script.
  EXPECT_FALSE(game.Player().Play(
      engine::ParseScript("open normal 1 999\n", game.World().Service<engine::ScriptVerbs>()).commands));
}

}  // namespace
}  // namespace tessera::e2e
