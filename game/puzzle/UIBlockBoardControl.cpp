/*
 * Maps the layout's named objects to columns and rows once in Awake, then refills the same cells
 * for each level. CreatBlockBoard first undoes what the last level left behind, hidden positions
 * and links to pieces, and then writes value, collider size and look into the cells that the grid
 * lists. Awake has to run first, since it fills the lists that the grid is matched against.
 */
#include "game/puzzle/UIBlockBoardControl.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/scene/SceneObject.h"
#include "game/puzzle/UIBlock.h"

namespace tessera {

namespace {

std::string CellName(int column, int row) { return "Block" + std::to_string(column) + "_" + std::to_string(row); }

void ShowChildren(engine::SceneObject* group) {
  if (!group) return;
  for (const auto& child : group->Children()) child->SetActive(true);
}

}  // namespace

void UIBlockBoardControl::Awake() {
  blockGroup = Object().Find("BlockGroup");
  blockGroupBgBelow = Object().Find("BlockGroupBgBelow");
  blockGroupBgCenter = Object().Find("BlockGroupBgCenter");
  if (!blockGroup) spdlog::error("UIBlockBoardControl on '{}': no child BlockGroup", Object().Path());
  columns_.assign(kSize, {});
  for (int c = 1; c <= kSize; ++c) {
    for (int r = 1; r <= kSize; ++r) {
      const std::string name = CellName(c, r);
      // Names count from 1 and the arrays from 0, so "Block3_5" goes to [2][4].
      below_[std::size_t(c - 1)][std::size_t(r - 1)] = blockGroupBgBelow ? blockGroupBgBelow->Find(name) : nullptr;
      center_[std::size_t(c - 1)][std::size_t(r - 1)] = blockGroupBgCenter ? blockGroupBgCenter->Find(name) : nullptr;
      engine::SceneObject* object = blockGroup ? blockGroup->Find(name) : nullptr;
      // A missing cell is skipped: the later cells of its column move up by one.
      if (UIBlock* cell = object ? object->GetComponent<UIBlock>() : nullptr)
        columns_[std::size_t(c - 1)].push_back(cell);
    }
  }
}

const std::vector<std::vector<UIBlock*>>& UIBlockBoardControl::CreatBlockBoard(const LevelGrid& blocklist,
                                                                               bool showcolor) {
  // This must come before the values are set, because SetBlockState hides positions with a
  // negative value again.
  ShowChildren(blockGroup);
  ShowChildren(blockGroupBgBelow);
  ShowChildren(blockGroupBgCenter);
  // The previous level's pieces are on their way out; no cell may lead to one of them.
  for (const auto& column : columns_) {
    for (UIBlock* cell : column) {
      cell->uiBlockContainer = nullptr;
      cell->matchBlock = nullptr;
    }
  }
  bool reported = false;
  for (std::size_t c = 0; c < blocklist.size(); ++c) {
    for (std::size_t r = 0; r < blocklist[c].size(); ++r) {
      if (c >= columns_.size() || r >= columns_[c].size()) {
        if (!reported) {
          spdlog::error("Board: the level grid reaches column {} row {}, beyond the board; those cells are ignored",
                        c + 1, r + 1);
          reported = true;
        }
        continue;
      }
      UIBlock* cell = columns_[c][r];
      const int v = blocklist[c][r];
      cell->uiBlockBgBelow = c < kSize && r < kSize ? below_[c][r] : nullptr;
      cell->uiBlockBgCenter = c < kSize && r < kSize ? center_[c][r] : nullptr;
      // SetBlockState also clears mTip, so it has to come before ShowBlackImg, which leaves hinted
      // cells untouched.
      cell->SetBlockState(BlockType::board, v, int(c) + 1, int(r) + 1);
      cell->SetBoxSize(UIBlock::kFreeBoardCollider);
      if (showcolor) {
        // Marks the cell filled as well, except for a negative value, which ShowColorImg ignores.
        cell->ShowColorImg(true, 1);
      } else {
        cell->ShowBlackImg();
      }
    }
  }
  return columns_;
}

}  // namespace tessera
