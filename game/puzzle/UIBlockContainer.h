#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vec2.h"
#include "game/rules/PlayBoard.h"
#include "game/rules/BoardGeometry.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

namespace tessera {

class UIBlock;
struct PlayContext;

// One piece: the cells of one piece number cut out of a board group, on their own 30-unit grid. It
// waits in the tray, follows the finger at scale 1.9 while held, previews where it fits and, on
// release, settles on the board (and hides) or flies back to its tray place. In the rotate mode a
// short press turns it a quarter turn; only a press that travels far enough drags it.
class UIBlockContainer : public engine::Component {
  ENGINE_COMPONENT(UIBlockContainer)

 public:
  static constexpr float kHeldScale = BoardGeometry::kHeldScale;
  static constexpr float kLiftAboveFinger = 1.5f;  // world units
  static constexpr float kDragDistance = 85;       // screen pixels
  static constexpr int kTouchMargin = 5;

  UIBlockContainer() = default;
  // A copy carries sizes and turn only; its cells and links belong to the original.
  UIBlockContainer(const UIBlockContainer& o);

  bool isMatch = false;
  float rotateSum = 0;
  engine::Vec2 beginDragPosition{};
  engine::Vec2 endDragPosition{};
  int containerWidth = 0;
  int containerHeight = 0;
  int containerBlockColumnNum = 0;
  int containerBlockRowNum = 0;
  std::vector<UIBlock*> uiBlocksBoardList;  // filler cells of the bounding box (hidden)
  std::vector<UIBlock*> uiBlocksList;       // the piece's own cells, in board group order
  engine::SceneObject* mCloneBg = nullptr;  // the dark silhouette in the tray
  int id = 0;
  engine::Vec2 originalPosition{};
  bool canMove = false;
  bool canRotate = false;
  std::vector<UIBlock*> uiBlocksMatch;
  bool colBeginWithZero = false;
  float perfectContainerWidth = 0;
  float perfectContainerHeight = 0;
  // The level the piece belongs to: the board group it was cut from tells it.
  std::shared_ptr<PlayContext> play;

  // A piece from "Prefabs/UIBlockContainer" under `parent` (the tray), cut from one board group in
  // group order. Null (logged) for an empty group or a missing template.
  static UIBlockContainer* Creat(engine::SceneObject* parent, const std::vector<UIBlock*>& blockList);

  void ClickScaleAndMove(engine::Vec2 clickposition);
  // Asks the board whether the piece fits where its cells lie and shows the cells it would cover.
  void CheckMatch();
  void MatchOrGoback();
  void GoBackOriginalPosition();
  void SetWhiteBg(bool ison);
  void Rotate90();
  void RotatePro(float rotation);
  void RotateBack();
  void PerfectBoxCollider(float wdiff, float hdiff);
  void AutoMatchCollider();
  // A press on one of its cells: in the tray it is picked up (in the rotate mode, armed to turn); on the
  // board it is taken off.
  void OnCellTapped(bool inTray);
  // A tap on its cells on the board takes it off the board and into the finger; it cannot be turned
  // while it lies there.
  void LiftOffBoard();
  // Puts the piece down without a finger, as the level is brought back where it stood: turned as the
  // move says, over the move's board cells (column c, row r at entry r - 1 of list c - 1). False, and
  // nothing changed, when the board refuses the move.
  bool SettleAt(const Move& move, const std::vector<std::vector<UIBlock*>>& boardColumns);
  // Its turn in quarter turns counter-clockwise, 0 to 3.
  int QuarterTurns() const;

  engine::BoxCollider* GetBox() const;

  void LateUpdate() override;
  void OnTap() override;
  void OnDestroy() override;

 private:
  // The cells under the piece show its colour, and it leaves the tray.
  void ShowSettled();
  std::optional<Move> fit_;  // the move the last preview showed
};

}  // namespace tessera
