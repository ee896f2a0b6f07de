// Playing pieces through the headless game with real input, as a finger would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/uigfx/Image.h"
#include "game/progress/DataGameProgress.h"
#include "tests/e2e/GameDriver.h"

namespace tessera::e2e {
namespace {

using Look = std::tuple<std::string, float, int>;  // sprite, alpha, state

// Reads the fixed 10 by 10 range of cells, column by column, so two snapshots line up entry by
// entry. They are equal only if every cell kept its sprite, its alpha and its state, which catches
// a leftover half-transparent preview as well as a wrongly filled cell.
std::vector<Look> BoardLooks(GameDriver& game) {
  std::vector<Look> looks;
  for (int c = 1; c <= 10; ++c) {
    for (int r = 1; r <= 10; ++r) {
      UIBlock* cell = game.BoardCell(c, r);
      engine::Image* image = cell->GetImage();
      looks.emplace_back(image->SpriteName(), image->color.a, int(cell->mState));
    }
  }
  return looks;
}

// All three conditions are needed: a settled piece is inactive, a held one is scaled to 1.9, and
// one still on its way back is not yet at originalPosition. The position is compared exactly, so
// the flight has to be over before this is asked.
bool InTray(const UIBlockContainer& piece) {
  return piece.Object().ActiveSelf() && piece.Object().LocalScale() == engine::Vec2{1, 1} &&
         piece.Object().LocalPosition() == piece.originalPosition;
}

// A board cell the piece's first cell can cover while some other cell of the piece lies over no free
// cell: the piece is half over the board.
std::optional<std::pair<int, int>> HalfFit(GameDriver& game, const UIBlockContainer& piece) {
  // The first cell is the anchor, and the other cells are tested by their offset from it. With the
  // anchor at home column 2, row 3 and another cell at 3, 3, trying board cell 5, 4 looks for that
  // other cell at 6, 4.
  const UIBlock& first = *piece.uiBlocksList.front();
  // A missing cell counts as not free, so offsets that run off the board need no range check of
  // their own. Inactive cells count as not free too.
  auto freeAt = [&](int c, int r) {
    UIBlock* cell = game.BoardCell(c, r);
    return cell && cell->Object().ActiveSelf() && cell->mState == BlockState::unFilled;
  };
  for (int c = 1; c <= 10; ++c) {
    for (int r = 1; r <= 10; ++r) {
      // The anchor must lie over a free cell itself. That guarantees at least one match, which the
      // half-over test relies on when it expects uiBlocksMatch not to be empty.
      if (!freeAt(c, r)) continue;
      for (const UIBlock* cell : piece.uiBlocksList) {
        if (!freeAt(c + cell->columnIndex - first.columnIndex, r + cell->rowIndex - first.rowIndex)) {
          return std::pair{c, r};
        }
      }
    }
  }
  // Reached when the piece fits whole wherever its anchor fits, as a piece of one cell does.
  return std::nullopt;
}

class PuzzlePlay : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so every test starts with its own game.
  GameDriver game;
};

// Follows one drag through its two stages. While the piece is held, the board only looks
// different; the cells change state and owner only on release.
TEST_F(PuzzlePlay, APieceDraggedOntoItsCellsShowsItsPreviewThenSettles) {
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.Open("normal", 1, 5));
  UIBlockContainer& piece = *game.Pieces().front();
  const std::vector<const UIBlock*> home = game.HomeCells(piece);
  // Without this check a short list of home cells would let the loops below pass after looking at
  // only part of the piece.
  ASSERT_EQ(home.size(), piece.uiBlocksList.size());
  const std::string picture = piece.uiBlocksList.front()->mSprit;

  // The finger is still down when this returns. The point it returns is where the finger is, and
  // the release below has to happen there.
  const engine::Vec2 finger = game.Hold(piece, home.front()->columnIndex, home.front()->rowIndex);
  EXPECT_EQ(piece.Object().LocalScale(), (engine::Vec2{1.9f, 1.9f}));
  EXPECT_TRUE(piece.isMatch);
  for (const UIBlock* cell : home) {
    // The preview borrows the piece's sprite at half alpha but leaves the state at unFilled, so
    // state and picture disagree on purpose until the release.
    EXPECT_EQ(cell->mState, BlockState::unFilled);
    EXPECT_EQ(const_cast<UIBlock*>(cell)->GetImage()->SpriteName(), picture);
    EXPECT_FLOAT_EQ(const_cast<UIBlock*>(cell)->GetImage()->color.a, 0.5f);
  }
  ASSERT_NE(piece.uiBlocksList.front()->mCloneBg, nullptr);
  EXPECT_TRUE(piece.uiBlocksList.front()->mCloneBg->ActiveSelf()) << "the white outline shows while held";

  game.Release(finger);
  EXPECT_FALSE(piece.Object().ActiveSelf());
  EXPECT_EQ(game.LastSound(), "se_blockdown");
  for (const UIBlock* cell : home) {
    EXPECT_EQ(cell->mState, BlockState::isFilled);
    EXPECT_EQ(game.Game().play->board.CoveredBy(cell->columnIndex, cell->rowIndex), piece.id);
    EXPECT_FLOAT_EQ(const_cast<UIBlock*>(cell)->GetImage()->color.a, 1.0f);
    EXPECT_EQ(cell->Object().GetComponent<engine::BoxCollider>()->size, UIBlock::kFilledBoardCollider);
  }
}

TEST_F(PuzzlePlay, APieceDroppedHalfOverTheBoardFliesBackAndLeavesTheBoardAsItWas) {
  ASSERT_TRUE(game.Open("normal", 1, 5));
  UIBlockContainer& piece = *game.Pieces().back();
  const std::optional<std::pair<int, int>> spot = HalfFit(game, piece);
  ASSERT_TRUE(spot);
  // Taken before the piece is held, so anything the hold leaves behind on the cells shows up as a
  // difference at the end.
  const std::vector<Look> before = BoardLooks(game);

  const engine::Vec2 finger = game.Hold(piece, spot->first, spot->second);
  EXPECT_FALSE(piece.isMatch);
  EXPECT_FALSE(piece.uiBlocksMatch.empty()) << "some of its cells are over free cells";
  game.Release(finger);

  EXPECT_TRUE(InTray(piece));
  EXPECT_EQ(game.LastSound(), "se_blockwrong");
  EXPECT_TRUE(piece.uiBlocksMatch.empty());
  EXPECT_EQ(BoardLooks(game), before);
}

TEST_F(PuzzlePlay, ASettledPieceTappedOnTheBoardIsLiftedAndDroppedElsewhere) {
  // Two pieces of the same shape, in the first level of the first chapter that has them: the first is
  // moved onto the second one's cells.
  auto shapeOf = [&](const UIBlockContainer& piece) {
    // The shape is the sorted list of home cells, shifted so that the first is at 0, 0. Sorting
    // makes the order of the piece's cells irrelevant, so equal lists mean that one piece can take
    // the other's place without turning.
    std::vector<std::pair<int, int>> cells;
    for (const UIBlock* cell : game.HomeCells(piece)) cells.emplace_back(cell->columnIndex, cell->rowIndex);
    std::sort(cells.begin(), cells.end());
    // Runs from the back so that the front cell, which holds the offset, is changed last. For
    // (3,4) and (4,4) the second becomes (1,0), then the first becomes (0,0). Running forwards
    // would zero the front first and leave the others unshifted.
    for (std::size_t i = cells.size(); i-- > 0;) {
      cells[i].first -= cells.front().first;
      cells[i].second -= cells.front().second;
    }
    return cells;
  };
  UIBlockContainer* a = nullptr;
  UIBlockContainer* b = nullptr;
  // The condition looks at a before another level is opened, so a and b belong to the level that
  // is still open after the loop.
  for (int level = 1; level <= 60 && !a; ++level) {
    ASSERT_TRUE(game.Open("normal", 1, level));
    std::vector<UIBlockContainer*> pieces = game.Pieces();
    for (UIBlockContainer* p : pieces) {
      for (UIBlockContainer* q : pieces) {
        // Each pair comes up twice, once in either order; the test of a keeps the first find from
        // being overwritten.
        if (p != q && !a && shapeOf(*p) == shapeOf(*q)) {
          a = p;
          b = q;
        }
      }
    }
  }
  ASSERT_TRUE(a && b) << "a level of the first chapter has two pieces of one shape";
  const std::vector<const UIBlock*> homeA = game.HomeCells(*a);
  const std::vector<const UIBlock*> homeB = game.HomeCells(*b);
  game.DragPieceTo(*a, homeA.front()->columnIndex, homeA.front()->rowIndex);
  ASSERT_FALSE(a->Object().ActiveSelf());

  // The settled piece is inactive, so the finger goes down on the board cell that the piece covers
  // instead of on the piece.
  const engine::Vec2 onBoard = GameDriver::ToCanvas(homeA.front()->Object());
  game.Press(onBoard);
  EXPECT_TRUE(a->Object().ActiveSelf()) << "shown again as it is lifted";
  EXPECT_TRUE(a->canMove);
  const engine::Vec2 to = GameDriver::DropPoint(*a, *a->uiBlocksList.front(), *homeB.front());
  game.Move(onBoard, to);
  game.Release(to);

  EXPECT_FALSE(a->Object().ActiveSelf());
  for (const UIBlock* cell : homeA) {
    EXPECT_EQ(cell->mState, BlockState::unFilled);
    // CoveredBy gives 0 for a cell that no piece covers. The old cells must lose owner, state and
    // picture together.
    EXPECT_EQ(game.Game().play->board.CoveredBy(cell->columnIndex, cell->rowIndex), 0);
    EXPECT_EQ(const_cast<UIBlock*>(cell)->GetImage()->SpriteName(), UIBlock::kEmptySprite);
  }
  // These cells were free for the taking because b itself was never placed.
  for (const UIBlock* cell : homeB) {
    EXPECT_EQ(cell->mState, BlockState::isFilled);
    EXPECT_EQ(game.Game().play->board.CoveredBy(cell->columnIndex, cell->rowIndex), a->id);
  }
}

// A slow phone brings a finger's landing and its first move into one frame, or its last move and its
// lift: the piece is still picked up where the finger landed, and judged where it was let go.
TEST_F(PuzzlePlay, QuickFlicksLandThePieceWhereItIsLetGo) {
  enum class Finger { press, move, release };
  struct Step {
    Finger what;
    int at;  // 0 the grip, 1 lifted clear of the tray, 2 the drop
  };
  struct Case {
    const char* what;
    // Each inner list is handed to the input before a single frame runs. An empty list is a frame
    // in which the finger does nothing.
    std::vector<std::vector<Step>> frames;  // the finger's events, frame by frame
  };
  using enum Finger;
  const std::vector<Case> cases = {
      {"landed and moved in one frame", {{{press, 0}, {move, 1}}, {{move, 2}}, {}, {{release, 2}}}},
      {"moved and lifted in one frame", {{{press, 0}}, {{move, 1}}, {}, {{move, 2}, {release, 2}}}},
      {"lifted away from the last move", {{{press, 0}}, {{move, 1}}, {}, {{release, 2}}}},
      {"a whole flick in two frames", {{{press, 0}, {move, 2}}, {{release, 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opening the level again for each case puts the piece settled by the case before back in the
    // tray.
    ASSERT_TRUE(game.Open("normal", 1, 5));
    UIBlockContainer& piece = *game.Pieces().front();
    const std::vector<const UIBlock*> home = game.HomeCells(piece);
    ASSERT_FALSE(home.empty());
    const engine::Vec2 grip = GameDriver::Grip(piece);
    // Indexed by Step::at, so the order here must match the numbers noted there. The points are in
    // canvas units and become screen pixels only when the event is sent.
    const engine::Vec2 points[] = {grip, grip + engine::Vec2{0, -150},
                                   GameDriver::DropPoint(piece, *piece.uiBlocksList.front(), *home.front())};
    // The events go straight to the input, because several of them have to arrive before one frame
    // is run.
    engine::Input& input = *game.World().Service<engine::Input>();
    for (const std::vector<Step>& frame : c.frames) {
      for (const Step& step : frame) {
        const engine::Vec2 px = game.ScreenPoint(points[step.at]);
        if (step.what == press) input.Press(px.x, px.y);
        if (step.what == move) input.Move(px.x, px.y);
        if (step.what == release) input.Release(px.x, px.y);
      }
      game.Frames(1);
    }
    game.Frames(2);
    EXPECT_FALSE(piece.Object().ActiveSelf()) << "settled pieces hide";
    for (const UIBlock* cell : home) {
      EXPECT_EQ(game.Game().play->board.CoveredBy(cell->columnIndex, cell->rowIndex), piece.id);
    }
  }
}

TEST_F(PuzzlePlay, RotateModeTurnsOnAShortPressAndDragsFrom85Pixels) {
  // Until the first rotate level is won, every rotate level opens with the guide over the board.
  tessera::DataGameProgress::Instance(game.World())
      ->SetGameModeLevelState("R Novice", 1, tessera::LevelState::isFinish);
  ASSERT_TRUE(game.Open("rotate", 1, 2));
  const std::vector<UIBlockContainer*> pieces = game.Pieces();
  int turned = 0;
  for (const UIBlockContainer* p : pieces) turned += p->rotateSum != 0;
  // The division rounds down: five pieces would need exactly two turned ones.
  EXPECT_EQ(turned, int(pieces.size()) / 2) << "about half of the pieces are dealt turned";

  UIBlockContainer& piece = *pieces.front();
  const float rotation = piece.Object().LocalRotation();
  const float sum = piece.rotateSum;
  const float silhouette = piece.mCloneBg->LocalRotation();

  // In whole screen pixels, so that 84 and 85 are exact.
  auto pressAt = [&] {
    const engine::Vec2 px = game.ScreenPoint(GameDriver::Grip(piece));
    return engine::Vec2{std::round(px.x), std::round(px.y)};
  };
  engine::Vec2 from = pressAt();
  game.PressPixel(from);
  // The offsets are distances from the landing point, not steps to be added up. The finger ends 84
  // pixels away, one short of a drag, so the release counts as a press and turns the piece.
  for (float dx : {30.0f, 60.0f, 84.0f}) game.MovePixel(from + engine::Vec2{dx, 0});
  EXPECT_FALSE(piece.canMove);
  game.ReleasePixel(from + engine::Vec2{84, 0});
  EXPECT_FLOAT_EQ(piece.rotateSum, sum + 90);
  // Adding 360 before the remainder hides the wrap: from 270 to 0 the difference is -270, which
  // becomes 90, and from 0 to 90 it is 450, which also becomes 90.
  EXPECT_FLOAT_EQ(std::fmod(piece.Object().LocalRotation() - rotation + 360, 360), 90);
  EXPECT_FLOAT_EQ(std::fmod(piece.mCloneBg->LocalRotation() - silhouette + 360, 360), 90);
  EXPECT_TRUE(InTray(piece));

  // The grip is worked out again because the piece has turned since the first press.
  from = pressAt();
  const float turnedRotation = piece.Object().LocalRotation();
  game.PressPixel(from);
  for (float dy : {-30.0f, -60.0f, -85.0f}) game.MovePixel(from + engine::Vec2{0, dy});
  EXPECT_TRUE(piece.canMove);
  EXPECT_EQ(piece.Object().LocalScale(), (engine::Vec2{1.9f, 1.9f}));
  game.ReleasePixel(from + engine::Vec2{0, -85});

  EXPECT_TRUE(InTray(piece)) << "released off the board, it flies back";
  EXPECT_EQ(game.LastSound(), "se_blockwrong");
  EXPECT_FLOAT_EQ(piece.Object().LocalRotation(), turnedRotation) << "and stays turned";
  EXPECT_FLOAT_EQ(piece.rotateSum, sum + 90);

  // A slow phone brings the landing and a long first move into one frame: that is a drag, not a turn.
  from = pressAt();
  // Press and move both go in before the one frame that follows, so the game sees the landing and
  // 100 pixels of travel at once.
  engine::Input& input = *game.World().Service<engine::Input>();
  input.Press(from.x, from.y);
  input.Move(from.x, from.y - 100);
  game.Frames(1);
  EXPECT_TRUE(piece.canMove) << "the 85 pixels count from where the finger landed";
  game.ReleasePixel(from + engine::Vec2{0, -100});
  game.Frames(2);
  EXPECT_FLOAT_EQ(piece.rotateSum, sum + 90) << "not turned";
}

TEST_F(PuzzlePlay, DailyLevelOpensOnItsChapterName) {
  ASSERT_TRUE(game.Open("daily", 3, 17));
  EXPECT_EQ(game.Control().mPresentMode->gameModeName, "DailyHard");
  EXPECT_TRUE(game.Game().Object().ActiveInHierarchy());
  EXPECT_FALSE(game.Pieces().empty());
  // The last three are refused: a chapter past the daily ones, a level past the 60 of the chapter,
  // and a mode that does not exist.
  EXPECT_FALSE(game.Open("daily", 4, 1));
  EXPECT_FALSE(game.Open("normal", 1, 61));
  EXPECT_FALSE(game.Open("weekly", 1, 1));
}

}  // namespace
}  // namespace tessera::e2e
