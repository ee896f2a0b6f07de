// The tray step: pieces placed by the shared layout, their silhouettes, a finished level.

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/rules/TrayLayout.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace tessera::test {
namespace {

class Tray : public ::testing::Test {
 protected:
  PuzzleWorld p;
  engine::SceneObject& tray() { return *p.game->uiBlockContainerBoard; }
};

// Seven pieces whose widths add up to 660: too wide for one row.
const LevelGrid kPairs = PuzzleWorld::Grid({
    {1, 1, 1}, {2, 1, 1},  {3, 1, 1}, {4, 1, 1}, {5, 1, 1},  // 150 × 30
    {1, 3, 2}, {2, 3, 2},  {3, 3, 2},                        // 90 × 30
    {1, 5, 3}, {2, 5, 3},  {3, 5, 3}, {1, 6, 3},             // 90 × 60
    {6, 1, 4}, {7, 1, 4},  {8, 1, 4}, {9, 1, 4},             // 120 × 30
    {5, 3, 5}, {5, 4, 5},  {6, 3, 5}, {7, 3, 5},             // 90 × 60
    {9, 9, 6}, {10, 9, 6},                                   // 60 × 30
    {9, 7, 7}, {10, 7, 7}, {9, 6, 7},                        // 60 × 60
});

TEST_F(Tray, PiecesTakeTheSlotsOfTheSharedLayout) {
  p.Start(kPairs);
  const auto& pieces = p.game->blockContainerList;
  ASSERT_EQ(pieces.size(), 7u);
  // The sizes are measured again from the board groups, not read from the pieces, so the expected
  // layout does not depend on what the pieces report about themselves. Entry i belongs to group i,
  // whose value is i + 1.
  std::vector<PieceSize> sizes;
  for (const auto& group : p.game->blockCombinationInBoardList) {
    std::vector<GridCell> cells;
    for (const UIBlock* cell : group) cells.push_back({cell->columnIndex, cell->rowIndex});
    const PieceBox box = MeasurePiece(cells);
    sizes.push_back({box.width, box.height});
  }
  const TrayLayout layout = LayOutTray(sizes);
  // The grid has to stay too wide for one row, or the order of uppers, lowers and singles would
  // not be put to the test.
  ASSERT_FALSE(layout.oneRow);
  ASSERT_EQ(layout.order.size(), pieces.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    // Two numberings meet here: pieces and layout.order run in dealing order, while layout.slots
    // runs in group order. If order[0] is 2, the first piece dealt has id 3 and takes slots[2].
    const int index = layout.order[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(pieces[k]->id, index + 1) << "uppers, then lowers, then singles";
    const TraySlot& slot = layout.slots[std::size_t(index)];
    EXPECT_EQ(pieces[k]->Object().AnchoredPosition(), (engine::Vec2{slot.x, slot.y}));
    EXPECT_EQ(pieces[k]->originalPosition, pieces[k]->Object().LocalPosition());
    EXPECT_FLOAT_EQ(pieces[k]->perfectContainerWidth, float(pieces[k]->containerWidth) + slot.wdiff);
    EXPECT_FLOAT_EQ(pieces[k]->perfectContainerHeight, float(pieces[k]->containerHeight) + slot.hdiff);
    EXPECT_FLOAT_EQ(pieces[k]->rotateSum, 0) << "only the rotate mode deals turned pieces";
  }
  // Slots are measured from the tray's top-left corner, y upward.
  const engine::Vec2 topLeft = tray().LocalToWorld(tray().RectMin() + engine::Vec2{0, tray().RectSize().y});
  // RectMin is the bottom-left corner, so adding the height gives the top-left one. One tray unit
  // is 0.01 world units: a slot at x = 150 lies 1.5 to the right.
  const engine::Vec2 first = pieces[0]->Object().WorldPosition() - topLeft;
  const TraySlot& slot = layout.slots[std::size_t(layout.order[0])];
  EXPECT_NEAR(first.x, slot.x * 0.01f, 1e-4f);
  EXPECT_NEAR(first.y, slot.y * 0.01f, 1e-4f);
}

TEST_F(Tray, EveryPieceLeavesADarkSilhouetteBehindThePieces) {
  p.Start(PuzzleWorld::Grid({{1, 1, 1}, {1, 2, 1}, {2, 2, 1}, {4, 4, 2}}));
  const auto& pieces = p.game->blockContainerList;
  ASSERT_EQ(pieces.size(), 2u);
  // Two pieces and one silhouette for each.
  ASSERT_EQ(tray().ChildCount(), 4u);
  for (UIBlockContainer* piece : pieces) {
    engine::SceneObject* bg = piece->mCloneBg;
    ASSERT_NE(bg, nullptr);
    // Earlier siblings are drawn first, so the two silhouettes must hold indices 0 and 1, ahead of
    // both pieces.
    EXPECT_LT(bg->SiblingIndex(), 2) << "drawn behind every piece";
    EXPECT_EQ(bg->LocalPosition(), piece->Object().LocalPosition());
    // A silhouette is only a picture: without a container or collider it can neither act as a
    // piece nor be touched as one.
    EXPECT_EQ(bg->GetComponent<UIBlockContainer>(), nullptr);
    EXPECT_EQ(bg->GetComponent<engine::Collider>(), nullptr);
    int dark = 0;
    for (const auto& child : bg->Children()) {
      // Both directions are checked: a visible cell must have lost its collider and a hidden
      // filler must still have one. The L has one such filler.
      EXPECT_EQ(child->GetComponent<engine::Collider>() != nullptr, !child->ActiveSelf())
          << child->Name() << ": only hidden fillers keep theirs";
      if (!child->ActiveSelf()) continue;
      EXPECT_EQ(child->GetComponent<UIBlock>(), nullptr);
      const auto* image = child->GetComponent<engine::Image>();
      EXPECT_EQ(image->SpriteName(), UIBlock::kEmptySprite);
      EXPECT_EQ(image->color, UIBlock::kPieceEmptyColor);
      ++dark;
    }
    // Fillers were skipped above, so the L counts three dark cells out of the four in its box, and
    // the single cell counts one.
    EXPECT_EQ(dark, int(piece->uiBlocksList.size()));
  }
}

TEST_F(Tray, AFinishedLevelShowsItsSilhouettesAndNoPieces) {
  // The flag has to be set before Start, because Start is what deals the pieces and decides
  // whether they are shown.
  p.game->mFinish = true;
  p.Start(PuzzleWorld::Grid({{1, 1, 1}, {3, 3, 2}}));
  for (UIBlockContainer* piece : p.game->blockContainerList) {
    EXPECT_FALSE(piece->Object().ActiveSelf());
    EXPECT_TRUE(piece->mCloneBg->ActiveSelf());
  }
  // With the pieces hidden, the board itself shows the solution: this cell belongs to group 2 and
  // carries its yellow sprite.
  EXPECT_EQ(Sprite(p.Cell(3, 3)), "g_block_yellow_medium");
}

}  // namespace
}  // namespace tessera::test
