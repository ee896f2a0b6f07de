#pragma once

#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "game/rules/LevelText.h"
#include "game/rules/BoardGeometry.h"

namespace engine {
class SceneObject;
}

namespace tessera {

class UIBlock;

// The 10 × 10 board of the game screen. Its 300 objects (cells and two background layers, each named
// "Block" + column + "_" + row) are placed by the layout; this finds them once and, for every level,
// gives each position its value from the level grid.
class UIBlockBoardControl : public engine::Component {
  ENGINE_COMPONENT(UIBlockBoardControl)

 public:
  static constexpr int kSize = BoardGeometry::kSide;

  engine::SceneObject* blockGroup = nullptr;
  engine::SceneObject* blockGroupBgBelow = nullptr;
  engine::SceneObject* blockGroupBgCenter = nullptr;

  UIBlockBoardControl() = default;
  UIBlockBoardControl(const UIBlockBoardControl& o) : engine::Component(o) {}

  // Entry r - 1 of list c - 1 is the cell of column c, row r.
  const std::vector<std::vector<UIBlock*>>& blockColumnList() const { return columns_; }
  void blockColumnList(std::vector<std::vector<UIBlock*>> columns) { columns_ = std::move(columns); }

  // Prepares the board for one level: shows every position again, then gives each position that the
  // grid lists its value and look (coloured when `showcolor`, for a level shown solved).
  const std::vector<std::vector<UIBlock*>>& CreatBlockBoard(const LevelGrid& blocklist, bool showcolor);

  void Awake() override;

 private:
  std::vector<std::vector<UIBlock*>> columns_;
  // The background objects by column and row, found once with the cells.
  std::array<std::array<engine::SceneObject*, kSize>, kSize> below_{};
  std::array<std::array<engine::SceneObject*, kSize>, kSize> center_{};
};

}  // namespace tessera
