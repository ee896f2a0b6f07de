/*
 * Draws one square cell, links it to the cell beneath it and passes taps on. A piece cell's
 * trigger callbacks keep matchBlock pointing at a free board cell; the piece reads those links to
 * judge a fit and repaints the board cells through the Show methods. Whether a board cell is
 * filled is decided by the play board, and SyncWithBoard copies the answer into mState, so it has
 * to run after a change on that board. Hints and the fall of a won level are driven frame by frame
 * from LateUpdate.
 */
#include "game/puzzle/UIBlock.h"

#include <spdlog/spdlog.h>

#include <array>
#include <typeinfo>

#include "engine/assets/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenRotation.h"
#include "engine/uigfx/Image.h"
#include "game/puzzle/PlayContext.h"

namespace tessera {

namespace {

// Indexed by cell value, so the order matters: 0 is the lock and 1 to 12 are the piece colours.
// Value 3, for example, gives "g_block_darkblue_medium".
constexpr std::array<std::string_view, 13> kColorSprites{
    "g_block_lock_medium",       "g_block_pink_medium",   "g_block_yellow_medium",     "g_block_darkblue_medium",
    "g_block_green_medium",      "g_block_brown_medium",  "g_block_blue_medium",       "g_block_purple_medium",
    "g_block_lightgreen_medium", "g_block_orange_medium", "g_block_bluepurple_medium", "g_block_red_medium",
    "g_block_cyan_medium"};

// The cell on an object, asked for every overlap of every step: the type's name is compared before
// its identity (UIBlock is final), which spares a dynamic_cast of each of the object's components.
UIBlock* CellOn(const engine::SceneObject& object) {
  for (const auto& c : object.Components()) {
    if (c->TypeName() == "UIBlock" && typeid(*c) == typeid(UIBlock)) return static_cast<UIBlock*>(c.get());
  }
  return nullptr;
}

}  // namespace

// Without a play context the press is judged as on a phone, by touches; without an input service
// nothing counts as a press.
bool IsRealPress(engine::World& world, const PlayContext* play) {
  const engine::Input* input = world.Service<engine::Input>();
  if (!input) return false;
  if (play && play->device == DeviceType::editor) return input->GetMouseButton(0);
  return input->TouchCount() > 0;
}

void RemoveComponent(engine::Component* component) {
  if (!component) return;
  component->SetEnabled(false);
  component->GetWorld().Destroy(component);
}

// image_ is left out as well, so a copy finds its own Image through GetImage; with the pointer
// copied it would repaint the original.
UIBlock::UIBlock(const UIBlock& o)
    : engine::Component(o),
      mType(o.mType),
      mOriginalSpritColor(o.mOriginalSpritColor),
      id(o.id),
      columnIndex(o.columnIndex),
      rowIndex(o.rowIndex),
      mState(o.mState),
      mSprit(o.mSprit),
      mTip(o.mTip),
      leftOrRight(o.leftOrRight) {}

std::string_view UIBlock::ColorSpriteName(int value) {
  return value >= 0 && value < int(kColorSprites.size()) ? kColorSprites[std::size_t(value)] : std::string_view{};
}

UIBlock* UIBlock::Create(engine::SceneObject* parent, const std::string& name, float localscale) {
  if (!parent) return nullptr;
  auto* layouts = parent->GetWorld().Service<engine::LayoutLoader>();
  engine::SceneObject* copy = layouts ? layouts->Instantiate("Prefabs/UIBlock", parent) : nullptr;
  UIBlock* cell = copy ? copy->GetComponent<UIBlock>() : nullptr;
  if (!cell) {
    spdlog::error("UIBlock::Create: the template Prefabs/UIBlock is missing or has no UIBlock");
    if (copy) parent->GetWorld().Destroy(copy);
    return nullptr;
  }
  copy->SetLocalScale(localscale);
  copy->SetLocalPosition({0, 0});
  copy->SetName(name);
  // Piece cells overlap the board with a circle, while the collider sizes set further down apply
  // to a BoxCollider.
  if (auto* circle = copy->GetComponent<engine::CircleCollider>()) circle->radius = kPieceCellRadius;
  cell->canRotate = false;
  // Both tweens stay off until RotateAndFall enables them, otherwise a new piece cell could spin
  // or fall in the tray.
  if (auto* spin = copy->GetComponent<engine::TweenRotation>()) spin->SetEnabled(false);
  if (auto* fall = copy->GetComponent<engine::TweenPath>()) fall->SetEnabled(false);
  return cell;
}

engine::Image* UIBlock::GetImage() {
  // Looked up on demand as well: a cell copied under a hidden parent has not woken yet.
  if (!image_) image_ = Object().GetComponent<engine::Image>();
  return image_;
}

// The colour is read here as the board cell's empty look, so it must happen before a Show method
// tints the image. The two random factors give each cell its own arc in RotateAndFall.
void UIBlock::Awake() {
  engine::Random& random = GetWorld().GetRandom();
  horizontalPresent = random.Range(0.1f, 0.9f);
  verticalPresent = random.Range(0.5f, 1.0f);
  image_ = Object().GetComponent<engine::Image>();
  mAniRotate = Object().GetComponent<engine::TweenRotation>();
  mAniFall = Object().GetComponent<engine::TweenPath>();
  if (image_) mOriginalSpritColor = image_->color;
}

bool UIBlock::AtlasHas(std::string_view sprite) const {
  auto* assets = GetWorld().Service<engine::AssetStore>();
  const engine::Atlas* atlas = assets ? assets->GetAtlas(engine::Image::kAtlas) : nullptr;
  return atlas && atlas->Find(sprite);
}

// A negative value hides the cell and its two background layers. Nothing here shows them again or
// resets mState; a caller that reuses the cell has to do that.
void UIBlock::SetBlockState(BlockType type, int blockId, int columnindex, int rowindex) {
  mType = type;
  id = blockId;
  columnIndex = columnindex;
  rowIndex = rowindex;
  mTip = false;
  if (id < 0) {
    Object().SetActive(false);
    if (uiBlockBgBelow) uiBlockBgBelow->SetActive(false);
    if (uiBlockBgCenter) uiBlockBgCenter->SetActive(false);
  }
}

// A value without a picture in the atlas keeps the sprite used before. With isfilled false the
// state is left alone, which lets a hint show a colour without making the cell count as filled.
void UIBlock::ShowColorImg(bool isfilled, float alpha) {
  if (id < 0) return;
  const std::string_view name = ColorSpriteName(id);
  if (!name.empty() && AtlasHas(name)) mSprit = name;
  if (engine::Image* image = GetImage()) {
    image->SetSprite(mSprit);
    image->color = {1, 1, 1, alpha};
  }
  if (isfilled) mState = BlockState::isFilled;
}

// The lock value keeps its own picture in white; other values get the border sprite, in the
// layout's colour on the board and in a dark tint on a piece. The outputs are written even when
// the atlas lacks the sprite, so they are valid only on true.
bool UIBlock::EmptyLook(std::string_view& sprite, engine::Color& color) const {
  if (id < 0) return false;
  if (id == 0) {
    sprite = kLockSprite;
    color = engine::Color::White();
  } else {
    sprite = kEmptySprite;
    color = mType == BlockType::board ? mOriginalSpritColor : kPieceEmptyColor;
  }
  return AtlasHas(sprite);
}

bool UIBlock::ApplyEmptyLook() {
  std::string_view sprite;
  engine::Color color;
  if (!EmptyLook(sprite, color)) return false;
  mSprit = sprite;
  if (engine::Image* image = GetImage()) {
    image->SetSprite(mSprit);
    image->color = color;
  }
  return true;
}

// A hinted cell keeps both its look and its state, so a piece dragged across it does not wipe the
// hint.
void UIBlock::ShowBlackImg() {
  if (mTip || !ApplyEmptyLook()) return;
  SyncWithBoard();
}

// The lock counts as filled although no piece covers it. Without a play context only the lock
// does.
void UIBlock::SyncWithBoard() {
  if (mType != BlockType::board) return;
  const bool covered = play && play->board.CoveredBy(columnIndex, rowIndex) != 0;
  mState = id == 0 || covered ? BlockState::isFilled : BlockState::unFilled;
}

// Unlike ShowBlackImg, this repaints hinted cells too and leaves mState as it was.
void UIBlock::ShowWinBlackImg() { ApplyEmptyLook(); }

// mSprit is not touched: the shadow is only a preview, which ShowBlackImg replaces when the piece
// moves on.
void UIBlock::ShowMatchShadowImg(const std::string& picture) {
  if (engine::Image* image = GetImage()) {
    image->SetSprite(picture);
    // Asked for as (150, 150, 150, 0.5); the channels saturate at 1.
    image->color = {1, 1, 1, 0.5f};
  }
}

void UIBlock::ShowMatchImg(const std::string& picture) {
  if (engine::Image* image = GetImage()) {
    image->SetSprite(picture);
    image->color = engine::Color::White();
  }
}

void UIBlock::CloneBorderBg() {
  if (mCloneBg) return;
  engine::SceneObject* parent = Object().Parent();
  if (!parent) return;
  engine::SceneObject* copy = GetWorld().Instantiate(Object(), parent);
  mCloneBg = copy;
  // Its own name: the piece finds its cells by name.
  copy->SetName(Object().Name() + "(Outline)");
  copy->SetSizeDelta(kOutlineSize);
  copy->SetAsFirstSibling();
  if (auto* image = copy->GetComponent<engine::Image>()) {
    image->SetSprite(std::string(kEmptySprite));
    image->color = engine::Color::White();
  }
  // The outline must be a picture only. With its collider and UIBlock left on, it would link to
  // board cells and take taps like a real cell.
  RemoveComponent(copy->GetComponent<engine::CircleCollider>());
  RemoveComponent(copy->GetComponent<UIBlock>());
}

void UIBlock::SetBoxSize(engine::Vec2 size) {
  if (auto* box = Object().GetComponent<engine::BoxCollider>()) box->size = size;
}

void UIBlock::EnlargeCollider() { SetBoxSize(kFilledBoardCollider); }

void UIBlock::ShrinkCollider() { SetBoxSize(kLiftedBoardCollider); }

// Called each frame while canRotate is set. With leftOrRight 1, horizontalPresent 0.5,
// verticalPresent 0.8 and a start at (0, 0), the path hops to (87.5, 80) and ends at (247.5,
// -900). The final -900 is an absolute height, not an offset from the start; leftOrRight 0 gives a
// straight drop.
void UIBlock::RotateAndFall() {
  const bool anchored = Object().HasRect();
  const engine::Vec2 p = anchored ? Object().AnchoredPosition() : Object().LocalPosition();
  const float d = float(leftOrRight);
  if (mAniFall) {
    // The path is worked out again every frame, but from where the fall began: measured from the
    // cell's moving position, the hop would feed on itself and fling the cell off the screen at once.
    if (!mAniFall->Enabled()) fallStart_ = p;
    const engine::Vec2 start = fallStart_;
    mAniFall->anchored = anchored;
    mAniFall->points = {start,
                        {start.x + horizontalPresent * (d * 250) * 0.7f, start.y + verticalPresent * 100},
                        {start.x + horizontalPresent * (d * 450) * 1.1f, -900}};
    mAniFall->SetEnabled(true);
  }
  if (mAniRotate) mAniRotate->SetEnabled(true);
}

void UIBlock::LateUpdate() {
  // Repainted every frame because the hint's alpha changes with time; it stops once the cell is
  // filled or mTip is cleared.
  if (mState != BlockState::isFilled && mTip) ShowColorImg(false, play ? play->HintAlpha() : 1.0f);
  if (canRotate) RotateAndFall();
}

// Filled cells are refused, so a lifted piece can match its old place only after those cells were
// synced with the board.
UIBlock* UIBlock::FreeBoardCellOf(engine::Collider& other) const {
  if (mType != BlockType::container) return nullptr;
  UIBlock* cell = CellOn(other.Object());
  if (!cell || !cell->IsActiveAndEnabled() || cell->mType != BlockType::board) return nullptr;
  return cell->mState == BlockState::isFilled ? nullptr : cell;
}

void UIBlock::OnTriggerStay(engine::Collider& other) {
  if (UIBlock* cell = FreeBoardCellOf(other)) matchBlock = cell;
}

void UIBlock::OnTriggerExit(engine::Collider& other) {
  if (FreeBoardCellOf(other)) matchBlock = nullptr;
}

void UIBlock::OnTap() {
  if (!play || play->frozen || !play->pieceTapped || !IsRealPress(GetWorld(), play.get())) return;
  const bool inTray = mType == BlockType::container;
  // A tray cell answers with its own value, a board cell with the number of the piece covering it.
  // 0 means no piece, so piece numbers have to be positive.
  const int piece = inTray ? (uiBlockContainer ? id : 0) : play->board.CoveredBy(columnIndex, rowIndex);
  if (piece <= 0) return;
  play->pieceTapped(*play, piece, inTray);
  play->PlaySound("se_blockup");
}

}  // namespace tessera
