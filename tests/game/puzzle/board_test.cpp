// The board step and the looks and overlap rules of its cells.

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenRotation.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace tessera::test {
namespace {

// Each test gets its own `PuzzleWorld`, so a finished flag, a hint or a filled cell set by one
// test does not reach the next.
class Board : public ::testing::Test {
 protected:
  PuzzleWorld p;
  UIBlockBoardControl& board() { return *p.game->mBlockBoardControl; }
  // Background pieces carry the same name as their cell, column first and counted from 1, such as
  // "Block4_2", and are told apart by the group they are in.
  engine::SceneObject* Bg(engine::SceneObject* group, int c, int r) {
    return group->Find("Block" + std::to_string(c) + "_" + std::to_string(r));
  }
};

TEST_F(Board, FindsAllHundredCellsByColumnAndRow) {
  const auto& columns = board().blockColumnList();
  ASSERT_EQ(columns.size(), 10u);
  for (int c = 1; c <= 10; ++c) {
    ASSERT_EQ(columns[std::size_t(c - 1)].size(), 10u);
    EXPECT_EQ(p.Cell(c, 4).Object().Name(), "Block" + std::to_string(c) + "_4");
  }
  // A dragged piece's cells are 30 × 1.9 = 57 units apart; so are the board's.
  const engine::Vec2 step = p.Cell(2, 1).Object().WorldPosition() - p.Cell(1, 1).Object().WorldPosition();
  // World positions include the canvas scale of 0.01, so 57 units become 0.57. A different spacing
  // would leave the cells of a dragged piece out of step with the board cells under them.
  EXPECT_NEAR(step.x, 0.57f, 1e-4f);
  const engine::Vec2 down = p.Cell(1, 2).Object().WorldPosition() - p.Cell(1, 1).Object().WorldPosition();
  // Row numbers grow downwards while y grows upwards, hence the minus sign.
  EXPECT_NEAR(down.y, -0.57f, 1e-4f);
}

TEST_F(Board, AHiddenPositionComesBackInTheNextLevel) {
  UIBlock& cell = p.Cell(4, 2);
  // Set by hand to show that building a level clears an old hint, even on a cell which that level
  // hides.
  cell.mTip = true;
  p.game->CreatBlockBoard(PuzzleWorld::Grid({{1, 1, 1}}));
  EXPECT_FALSE(cell.Object().ActiveSelf());
  EXPECT_FALSE(Bg(board().blockGroupBgBelow, 4, 2)->ActiveSelf());
  EXPECT_FALSE(Bg(board().blockGroupBgCenter, 4, 2)->ActiveSelf());
  EXPECT_FALSE(cell.mTip);

  // The value 0 is a locked cell and is shown; -1 is what hides a position. The cell and both of
  // its backgrounds have to come back together.
  p.game->CreatBlockBoard(PuzzleWorld::Grid({{4, 2, 0}}));
  EXPECT_TRUE(cell.Object().ActiveSelf());
  EXPECT_TRUE(Bg(board().blockGroupBgBelow, 4, 2)->ActiveSelf());
  EXPECT_EQ(cell.uiBlockBgCenter, Bg(board().blockGroupBgCenter, 4, 2));
}

TEST_F(Board, LooksAndStatesOfALevelStart) {
  struct Case {
    bool finished;
    int value;
    std::string sprite;
    BlockState state;
  };
  // A locked cell, value 0, looks the same and is filled either way. A piece number is an empty,
  // unfilled cell while playing, but shows its colour and counts as filled once the level is
  // finished.
  const Case cases[] = {
      {false, 0, "g_block_lock_medium", BlockState::isFilled},
      {false, 3, "g_block_border_medium", BlockState::unFilled},
      {true, 3, "g_block_darkblue_medium", BlockState::isFilled},
      {true, 0, "g_block_lock_medium", BlockState::isFilled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.finished ? " finished" : " playing"));
    // The flag must be set before the board is built, because building picks the look and state
    // from it.
    p.game->mFinish = c.finished;
    p.game->CreatBlockBoard(PuzzleWorld::Grid({{5, 5, c.value}}));
    UIBlock& cell = p.Cell(5, 5);
    EXPECT_EQ(Sprite(cell), c.sprite);
    EXPECT_EQ(cell.mState, c.state);
    EXPECT_EQ(cell.Object().GetComponent<engine::BoxCollider>()->size, UIBlock::kFreeBoardCollider);
  }
  // The empty look of a free board cell is the colour the layout gave it.
  p.game->mFinish = false;
  p.game->CreatBlockBoard(PuzzleWorld::Grid({{5, 5, 3}}));
  EXPECT_EQ(Colour(p.Cell(5, 5)), p.Cell(5, 5).mOriginalSpritColor);
}

TEST_F(Board, GroupsFollowPieceNumbersInColumnOrder) {
  // Piece numbers 1, 2 and 5: groups 2 and 3 stay empty.
  p.game->CreatBlockBoard(PuzzleWorld::Grid({{1, 1, 1}, {2, 1, 2}, {3, 1, 5}, {3, 2, 5}}));
  const auto& groups = p.game->blockCombinationInBoardList;
  // The highest piece number sets the number of groups, and piece n sits at index n - 1. Unused
  // numbers keep an empty group so that the later ones do not shift.
  ASSERT_EQ(groups.size(), 5u);
  EXPECT_EQ(groups[1].size(), 1u);
  EXPECT_TRUE(groups[2].empty());
  EXPECT_TRUE(groups[3].empty());
  EXPECT_EQ(groups[4].size(), 2u);

  // The example level "1;1;2,1;2;2,-1;-1;2": columns left to right, top to bottom within each.
  LevelGrid example(10, std::vector<std::int32_t>(10, -1));
  // The outer index is the column. Column 2 holds 1, 2, 2, so (2,1) joins the first group and
  // (2,2) and (2,3) the second.
  example[0] = {1, 1, 2, -1, -1, -1, -1, -1, -1, -1};
  example[1] = {1, 2, 2, -1, -1, -1, -1, -1, -1, -1};
  example[2] = {-1, -1, 2, -1, -1, -1, -1, -1, -1, -1};
  p.game->CreatBlockBoard(example);
  // `groups` refers to the game's own list, so it shows the second board here without being
  // fetched again.
  ASSERT_EQ(groups.size(), 2u);
  auto places = [](const std::vector<UIBlock*>& group) {
    std::vector<std::pair<int, int>> out;
    for (const UIBlock* cell : group) out.emplace_back(cell->columnIndex, cell->rowIndex);
    return out;
  };
  EXPECT_EQ(places(groups[0]), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}}));
  EXPECT_EQ(places(groups[1]), (std::vector<std::pair<int, int>>{{1, 3}, {2, 2}, {2, 3}, {3, 3}}));
}

TEST_F(Board, AGridBeyondTheBoardIsCutToTheBoard) {
  // Eleven columns of twelve cells, all of piece 1. Column 11 and rows 11 and 12 have no cell on
  // the board and are dropped, leaving 10 × 10 = 100.
  LevelGrid wide(11, std::vector<std::int32_t>(12, 1));
  p.game->CreatBlockBoard(wide);
  ASSERT_EQ(p.game->blockCombinationInBoardList.size(), 1u);
  EXPECT_EQ(p.game->blockCombinationInBoardList[0].size(), 100u);
}

TEST_F(Board, CellLooks) {
  p.game->CreatBlockBoard(PuzzleWorld::Grid({{1, 1, 5}, {2, 1, 0}, {3, 1, 13}}));
  UIBlock& brown = p.Cell(1, 1);
  // The first argument decides whether the cell becomes filled, the second is its alpha. With
  // false the colour is shown but the cell stays open for a piece.
  brown.ShowColorImg(false, 0.4f);
  EXPECT_EQ(Sprite(brown), "g_block_brown_medium");
  EXPECT_FLOAT_EQ(Colour(brown).a, 0.4f);
  EXPECT_EQ(brown.mState, BlockState::unFilled);

  UIBlock& lock = p.Cell(2, 1);
  // Building the board made this cell filled, so it is opened first; otherwise the check below
  // would pass even if the call left the state alone.
  lock.mState = BlockState::unFilled;
  lock.ShowColorImg(true, 1);
  EXPECT_EQ(Sprite(lock), "g_block_lock_medium");
  EXPECT_EQ(lock.mState, BlockState::isFilled);

  // No colour picture above 12: the cell keeps the picture it had.
  UIBlock& beyond = p.Cell(3, 1);
  beyond.ShowColorImg(true, 1);
  EXPECT_EQ(Sprite(beyond), "g_block_border_medium");

  // A hinted cell keeps its hint look against the empty look, but not against the win's.
  brown.mTip = true;
  brown.ShowBlackImg();
  EXPECT_EQ(Sprite(brown), "g_block_brown_medium");
  brown.ShowWinBlackImg();
  EXPECT_EQ(Sprite(brown), "g_block_border_medium");
  EXPECT_EQ(brown.mState, BlockState::unFilled);

  // The picture comes from the caller, not from the cell's own number 5, and is drawn white at
  // half alpha.
  brown.ShowMatchShadowImg("g_block_red_medium");
  EXPECT_EQ(Sprite(brown), "g_block_red_medium");
  EXPECT_EQ(Colour(brown), (engine::Color{1, 1, 1, 0.5f}));
}

TEST_F(Board, APieceCellRemembersOnlyAFreeBoardCellUnderIt) {
  p.game->CreatBlockBoard(PuzzleWorld::Grid({{1, 1, 1}, {2, 1, 0}, {3, 1, 2}}));
  UIBlock* piece = UIBlock::Create(p.game->uiBlockContainerBoard, "Block1_1", 0.5f);
  ASSERT_NE(piece, nullptr);
  piece->SetBlockState(BlockType::container, 1, 1, 1);
  EXPECT_FLOAT_EQ(piece->Object().GetComponent<engine::CircleCollider>()->radius, UIBlock::kPieceCellRadius);
  UIBlock* other = UIBlock::Create(p.game->uiBlockContainerBoard, "Block2_1", 0.5f);
  other->SetBlockState(BlockType::container, 2, 2, 1);
  piece->CloneBorderBg();
  ASSERT_NE(piece->mCloneBg, nullptr);
  // Board cells are found by their box and piece cells by their circle. The trigger methods are
  // called directly with these colliders, so no physics step has to run.
  auto box = [&](int c, int r) -> engine::Collider& {
    return *p.Cell(c, r).Object().GetComponent<engine::BoxCollider>();
  };
  auto circle = [](UIBlock* cell) -> engine::Collider& {
    return *cell->Object().GetComponent<engine::CircleCollider>();
  };

  struct Case {
    const char* what;
    engine::Collider* other;
    UIBlock* expected;
  };
  const Case cases[] = {
      {"a free board cell", &box(1, 1), &p.Cell(1, 1)},
      {"a locked board cell", &box(2, 1), nullptr},
      {"another piece's cell", &circle(other), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first row leaves a link behind. Clearing it before each row means a null result shows
    // that this call set nothing.
    piece->matchBlock = nullptr;
    piece->OnTriggerStay(*c.other);
    EXPECT_EQ(piece->matchBlock, c.expected);
  }
  // Leaving any free board cell clears the link, whichever cell it named.
  piece->matchBlock = &p.Cell(1, 1);
  // The link names (1,1) but the cell being left is (3,1), and the link is dropped all the same.
  piece->OnTriggerExit(box(3, 1));
  EXPECT_EQ(piece->matchBlock, nullptr);
  // A board cell never takes a link; a filled one is ignored.
  p.Cell(1, 1).OnTriggerStay(circle(piece));
  EXPECT_EQ(p.Cell(1, 1).matchBlock, nullptr);
  // Filled only now, because the exit check above needs (3,1) to be a free cell.
  p.Cell(3, 1).mState = BlockState::isFilled;
  piece->OnTriggerStay(box(3, 1));
  EXPECT_EQ(piece->matchBlock, nullptr);
  // The outline copy takes no part.
  EXPECT_EQ(piece->mCloneBg->GetComponent<engine::CircleCollider>(), nullptr);
  // Without a collider or a `UIBlock` the copy can neither touch board cells nor hold a link of
  // its own.
  EXPECT_EQ(piece->mCloneBg->GetComponent<UIBlock>(), nullptr);
  EXPECT_EQ(piece->mCloneBg->SizeDelta(), UIBlock::kOutlineSize);
  EXPECT_EQ(piece->mCloneBg->SiblingIndex(), 0);
}

TEST_F(Board, TheFallPathGoesUpAndOutThenFarDown) {
  UIBlock* cell = UIBlock::Create(p.game->uiBlockContainerBoard, "Block1_1", 0.5f);
  cell->Object().SetAnchoredPosition({10, 20});
  cell->horizontalPresent = 0.5f;
  cell->verticalPresent = 1.0f;
  struct Case {
    int direction;
    std::vector<engine::Vec2> points;
  };
  // With a horizontal share of 0.5 the sideways offsets are 0.5 × 250 × 0.7 = 87.5 and 0.5 × 450 ×
  // 1.1 = 247.5. From x = 10 that gives 97.5 and 257.5 to the right, or -77.5 and -237.5 to the
  // left. Direction 0 cancels both, and the heights are the same in all rows.
  const Case cases[] = {
      {0, {{10, 20}, {10, 120}, {10, -900}}},
      {1, {{10, 20}, {10 + 0.5f * 250 * 0.7f, 120}, {10 + 0.5f * 450 * 1.1f, -900}}},
      {-1, {{10, 20}, {10 - 0.5f * 250 * 0.7f, 120}, {10 - 0.5f * 450 * 1.1f, -900}}},
  };
  for (const Case& c : cases) {
    cell->leftOrRight = c.direction;
    // The same cell falls once per row, so the path must be rebuilt from its position each time;
    // points added to the old path would make six on the second row.
    cell->RotateAndFall();
    ASSERT_EQ(cell->mAniFall->points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(cell->mAniFall->points[i].x, c.points[i].x, 1e-3f) << c.direction << " point " << i;
      EXPECT_NEAR(cell->mAniFall->points[i].y, c.points[i].y, 1e-3f) << c.direction << " point " << i;
    }
    // Both tweens have to be running after the one call, so the cell turns while it falls.
    EXPECT_TRUE(cell->mAniFall->Enabled());
    EXPECT_TRUE(cell->mAniRotate->Enabled());
  }
}

}  // namespace
}  // namespace tessera::test
