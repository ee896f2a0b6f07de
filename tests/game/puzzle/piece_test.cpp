// Pieces cut from board groups: their geometry, the fit test and the touch area through turns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/physics/BoxCollider.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace tessera::test {
namespace {

struct CellAt {
  std::string name;
  engine::Vec2 at;
};

// Sizes and positions count 30 units to a cell, measured from the centre of the bounding box with
// y upward, so a piece two columns wide has cells at x = -15 and 15. The names carry a column and
// row local to the piece: rows start at 1, columns at 0 when colBeginWithZero is set and at 1
// otherwise. In the cases below, pieces that begin at column 4 or 10 count from 0, those at 1 or 3
// from 1.
struct GeometryCase {
  const char* what;
  std::vector<std::tuple<int, int, int>> board;  // column, row, value
  int width, height;
  bool colBeginWithZero;
  std::vector<CellAt> cells;    // the piece's own cells, in group order
  std::vector<CellAt> fillers;  // hidden cells of the bounding box
};

class PieceGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(PieceGeometry, CutFromItsBoardGroup) {
  const GeometryCase& c = GetParam();
  PuzzleWorld p;
  p.game->CreatBlockBoard(PuzzleWorld::Grid(c.board));
  UIBlockContainer* piece =
      UIBlockContainer::Creat(p.game->uiBlockContainerBoard, p.game->blockCombinationInBoardList[0]);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->containerWidth, c.width);
  EXPECT_EQ(piece->containerHeight, c.height);
  EXPECT_EQ(piece->colBeginWithZero, c.colBeginWithZero);
  EXPECT_EQ(piece->Object().SizeDelta(), (engine::Vec2{float(c.width), float(c.height)}));
  // The touch area starts 5 units larger than the piece each way, so a 60 × 30 piece gets 65 × 35.
  EXPECT_EQ(piece->GetBox()->size, (engine::Vec2{float(c.width + 5), float(c.height + 5)}));
  EXPECT_EQ(piece->id, 1);

  // The fatal size check leaves only this lambda, before the loop could index past the shorter
  // list; the checks after the call still run.
  auto check = [](const std::vector<UIBlock*>& actual, const std::vector<CellAt>& expected, int value, bool shown) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      EXPECT_EQ(actual[i]->Object().Name(), expected[i].name);
      EXPECT_EQ(actual[i]->Object().AnchoredPosition(), expected[i].at) << expected[i].name;
      EXPECT_EQ(actual[i]->id, value);
      EXPECT_EQ(actual[i]->Object().ActiveSelf(), shown);
      EXPECT_EQ(actual[i]->mType, BlockType::container);
      EXPECT_EQ(actual[i]->Object().LocalScale(), (engine::Vec2{0.5f, 0.5f}));
    }
  };
  check(piece->uiBlocksList, c.cells, 1, true);
  // Fillers complete the rectangle: the L covers three of its four box cells, so one filler is
  // expected at the top right. They carry id 100 instead of the piece's value and stay inactive.
  check(piece->uiBlocksBoardList, c.fillers, 100, false);
  for (const UIBlock* cell : piece->uiBlocksList) {
    EXPECT_EQ(cell->uiBlockContainer, piece);
    EXPECT_EQ(cell->mState, BlockState::isFilled);
    EXPECT_EQ(const_cast<UIBlock*>(cell)->GetImage()->SpriteName(), "g_block_pink_medium");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PieceGeometry,
    ::testing::Values(GeometryCase{"one cell at column 3", {{3, 5, 1}}, 30, 30, false, {{"Block1_1", {0, 0}}}, {}},
                      GeometryCase{"columns 4 and 5",
                                   {{4, 2, 1}, {5, 2, 1}},
                                   60,
                                   30,
                                   true,
                                   {{"Block0_1", {-15, 0}}, {"Block1_1", {15, 0}}},
                                   {}},
                      GeometryCase{"an L in a 2 × 2 box",
                                   {{1, 1, 1}, {1, 2, 1}, {2, 2, 1}},
                                   60,
                                   60,
                                   false,
                                   {{"Block1_1", {-15, 15}}, {"Block1_2", {-15, -15}}, {"Block2_2", {15, -15}}},
                                   {{"Block2_1", {15, 15}}}},
                      GeometryCase{"a tall bar at column 10",
                                   {{10, 3, 1}, {10, 4, 1}, {10, 5, 1}},
                                   30,
                                   90,
                                   true,
                                   {{"Block0_1", {0, 30}}, {"Block0_2", {0, 0}}, {"Block0_3", {0, -30}}},
                                   {}}),
    [](const auto& param) {
      std::string name = param.param.what;
      // GoogleTest takes only letters, digits and underscores in a parameter name. The × is two
      // bytes in UTF-8, so "2 × 2" becomes "2____2". The cast matters because isalnum is undefined
      // for negative char values.
      std::replace_if(
          name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      return name;
    });

class Piece : public ::testing::Test {
 protected:
  PuzzleWorld p;
  // Cuts only the first group of the board, without starting a level. Other groups in the grid
  // stay on the board as cells a piece can be matched against.
  UIBlockContainer* Cut(const std::vector<std::tuple<int, int, int>>& board) {
    p.game->CreatBlockBoard(PuzzleWorld::Grid(board));
    return UIBlockContainer::Creat(p.game->uiBlockContainerBoard, p.game->blockCombinationInBoardList[0]);
  }
};

TEST_F(Piece, FitsOnlyWhenEveryCellIsOverADifferentFreeCell) {
  // The piece is the lying pair of value 1; the cells of value 2 serve as the place it is held
  // over.
  UIBlockContainer* piece = Cut({{1, 1, 1}, {2, 1, 1}, {4, 4, 2}, {5, 4, 2}});
  UIBlock& a = *piece->uiBlocksList[0];
  UIBlock& b = *piece->uiBlocksList[1];
  UIBlock& x = p.Cell(4, 4);
  UIBlock& y = p.Cell(5, 4);

  // matchBlock is the board cell a piece cell currently lies over. Setting it by hand lets
  // CheckMatch run without any dragging.
  a.matchBlock = &x;
  b.matchBlock = &x;  // two cells over one board cell count once
  piece->CheckMatch();
  EXPECT_FALSE(piece->isMatch);
  EXPECT_EQ(piece->uiBlocksMatch, std::vector<UIBlock*>{&x});
  EXPECT_EQ(Sprite(x), UIBlock::kEmptySprite) << "a partial fit shows nothing";

  b.matchBlock = &y;
  piece->CheckMatch();
  EXPECT_TRUE(piece->isMatch);
  // Two different board cells for two piece cells make a fit, so both take on the piece's sprite
  // at half opacity as a preview.
  EXPECT_EQ(Sprite(x), "g_block_pink_medium");
  EXPECT_FLOAT_EQ(Colour(y).a, 0.5f);

  // Moving off undoes the preview.
  b.matchBlock = nullptr;
  // No piece cell points at y any more, so the reset cannot rely on matchBlock alone. Sprite,
  // collider size and state must all return, or y would keep looking or acting as if the piece
  // were still over it.
  piece->CheckMatch();
  EXPECT_FALSE(piece->isMatch);
  EXPECT_EQ(Sprite(y), UIBlock::kEmptySprite);
  EXPECT_EQ(y.Object().GetComponent<engine::BoxCollider>()->size, UIBlock::kLiftedBoardCollider);
  EXPECT_EQ(y.mState, BlockState::unFilled);
}

TEST_F(Piece, TheTouchAreaFollowsItsTurns) {
  UIBlockContainer* piece = Cut({{1, 1, 1}, {2, 1, 1}, {3, 1, 1}});  // 90 × 30
  // The arguments are added to the piece's own size and replace the initial margin of 5: 90 + 20 =
  // 110 and 30 + 135 = 165.
  piece->PerfectBoxCollider(20, 135);
  EXPECT_EQ(piece->GetBox()->size, (engine::Vec2{110, 165}));

  // turn is the step applied and sum the running total. The piece is not reset between rows, so
  // their order matters: 90, then 90 + 180 = 270, then 360. The total is not wrapped, and at 360,
  // an even number of quarter turns, the touch area is unturned again.
  struct Step {
    float turn;
    float sum;
    engine::Vec2 size;
  };
  // After an odd number of quarter turns: (max(perfect height, width), max(perfect width, height)).
  const Step steps[] = {{90, 90, {165, 110}}, {180, 270, {165, 110}}, {90, 360, {110, 165}}};
  for (const Step& s : steps) {
    piece->RotatePro(s.turn);
    EXPECT_FLOAT_EQ(piece->rotateSum, s.sum);
    EXPECT_EQ(piece->GetBox()->size, s.size) << s.sum;
  }
  // A narrow touch area still covers a turned piece.
  piece->PerfectBoxCollider(0, 0);
  // The total is now 450, an odd number of quarter turns. With no extra size the perfect area is
  // 90 × 30, which gives max(30, 90) = 90 by max(90, 30) = 90.
  piece->RotatePro(90);
  EXPECT_EQ(piece->GetBox()->size, (engine::Vec2{90, 90}));

  // One call undoes all the turns at once, and the touch area returns to the plain perfect size,
  // not to the square used while turned.
  piece->RotateBack();
  EXPECT_FLOAT_EQ(piece->rotateSum, 0);
  EXPECT_FLOAT_EQ(piece->Object().LocalRotation(), 0);
  EXPECT_EQ(piece->GetBox()->size, (engine::Vec2{90, 30}));
}

TEST_F(Piece, TurnsOnlyWhenArmedAndTakesItsSilhouetteAlong) {
  p.Start(PuzzleWorld::Grid({{1, 1, 1}, {2, 1, 1}, {1, 2, 1}}));
  UIBlockContainer* piece = p.game->blockContainerList.front();
  piece->Rotate90();
  EXPECT_FLOAT_EQ(piece->rotateSum, 0) << "not armed";
  // The permission lasts for one turn: Rotate90 clears canRotate, so it has to be set again before
  // the next. RotatePro, used in the test above, turns without it.
  piece->canRotate = true;
  piece->Rotate90();
  EXPECT_FLOAT_EQ(piece->rotateSum, 90);
  EXPECT_FALSE(piece->canRotate);
  EXPECT_FLOAT_EQ(piece->Object().LocalRotation(), 90);
  EXPECT_FLOAT_EQ(piece->mCloneBg->LocalRotation(), 90);
}

// A board cell finds the piece on it through the level's list: a destroyed piece must leave it.
TEST_F(Piece, ADestroyedPieceLeavesTheLevelsList) {
  p.Start(PuzzleWorld::Grid({{1, 1, 1}}));
  UIBlockContainer* piece = p.game->blockContainerList.front();
  const auto& pieces = p.game->play->pieces;
  ASSERT_EQ(std::count(pieces.begin(), pieces.end(), piece), 1);
  // From here on the pointer serves only as an address to search for; the piece itself must not be
  // read after Destroy. The list is held by reference, so the second count sees its current
  // content.
  p.world.Destroy(&piece->Object());
  EXPECT_EQ(std::count(pieces.begin(), pieces.end(), piece), 0);
}

TEST_F(Piece, AnEmptyGroupMakesNoPiece) {
  // Callers of Creat have to expect null: a group without cells gives no piece at all, not one of
  // size 0 × 0.
  EXPECT_EQ(UIBlockContainer::Creat(p.game->uiBlockContainerBoard, {}), nullptr);
}

}  // namespace
}  // namespace tessera::test
