#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vec2.h"
#include "game/progress/Define.h"

namespace engine {
class BoxCollider;
class CircleCollider;
class Collider;
class Image;
class SceneObject;
class TweenPath;
class World;
class TweenRotation;
}  // namespace engine

namespace tessera {

class UIBlockContainer;
struct PlayContext;

// One square cell: a cell of the board (placed by the game screen's layout) or a cell of a piece
// (made from "Prefabs/UIBlock"). It carries its value, place and fill state, its picture, the links
// between a piece cell and the free board cell under it, a board cell's hint mark, and the fall that
// piece cells play when a level is won.
class UIBlock final : public engine::Component {
  ENGINE_COMPONENT(UIBlock)

 public:
  static constexpr float kPieceCellRadius = 29;
  static constexpr engine::Vec2 kFreeBoardCollider{2, 2};
  // Large enough to tap a placed piece anywhere on its cells.
  static constexpr engine::Vec2 kFilledBoardCollider{65, 65};
  static constexpr engine::Vec2 kLiftedBoardCollider{1, 1};
  static constexpr engine::Vec2 kOutlineSize{70, 70};
  static constexpr engine::Color kPieceEmptyColor{0.024f, 0.046f, 0.11f, 1};
  static constexpr std::string_view kEmptySprite = "g_block_border_medium";
  static constexpr std::string_view kLockSprite = "g_block_lock_medium";

  UIBlock() = default;
  // A copy keeps the cell's value, place and looks, but no links: those belong to the original.
  UIBlock(const UIBlock& o);

  BlockType mType = BlockType::board;
  engine::Color mOriginalSpritColor;
  float horizontalPresent = 0.5f;
  float verticalPresent = 0.75f;
  engine::TweenRotation* mAniRotate = nullptr;
  engine::TweenPath* mAniFall = nullptr;
  int id = 0;
  int columnIndex = 0;
  int rowIndex = 0;
  // Board cells: whether a piece (or the lock) fills it, as the play board says; SyncWithBoard keeps it.
  BlockState mState = BlockState::unFilled;
  std::string mSprit;  // the picture last found by a lookup
  engine::SceneObject* uiBlockBgBelow = nullptr;
  engine::SceneObject* uiBlockBgCenter = nullptr;
  UIBlock* matchBlock = nullptr;
  // Piece cells: their piece. Which piece lies on a board cell only the play board knows.
  UIBlockContainer* uiBlockContainer = nullptr;
  engine::SceneObject* mCloneBg = nullptr;
  bool mTip = false;
  bool canRotate = false;  // the fall is running
  int leftOrRight = 0;
  // The level this cell belongs to; set by the game screen when it builds the board.
  std::shared_ptr<PlayContext> play;

  // A piece cell from "Prefabs/UIBlock" under `parent`; null (logged) when the template is missing.
  static UIBlock* Create(engine::SceneObject* parent, const std::string& name, float localscale);

  // Picture name of a cell value; empty for values without one.
  static std::string_view ColorSpriteName(int value);

  void SetBlockState(BlockType type, int blockId, int columnindex, int rowindex);
  void ShowColorImg(bool isfilled, float alpha);
  // Reads the cell's state off the play board (a board cell; a piece cell keeps its own).
  void SyncWithBoard();
  void ShowBlackImg();
  void ShowWinBlackImg();
  void ShowMatchShadowImg(const std::string& picture);
  void ShowMatchImg(const std::string& picture);
  void CloneBorderBg();
  void EnlargeCollider();
  void ShrinkCollider();
  void SetBoxSize(engine::Vec2 size);
  void RotateAndFall();

  engine::Image* GetImage();

  void Awake() override;
  void LateUpdate() override;
  void OnTap() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  // The free board cell `other` belongs to, when this is a piece cell.
  UIBlock* FreeBoardCellOf(engine::Collider& other) const;
  // The empty-look picture and colour for this cell; false when the value has no empty look.
  bool EmptyLook(std::string_view& sprite, engine::Color& color) const;
  // Shows the empty look; false (nothing changed) when the value has none.
  bool ApplyEmptyLook();
  bool AtlasHas(std::string_view sprite) const;

  engine::Image* image_ = nullptr;
  engine::Vec2 fallStart_{};  // where the running fall began
};

// Helpers the cells and the pieces share.
// A press that counts: a touch down on a phone, the left mouse button held in the editor.
bool IsRealPress(engine::World& world, const PlayContext* play);
// Takes a component out of play at once and destroys it (at the end of the frame inside one).
void RemoveComponent(engine::Component* component);

}  // namespace tessera
