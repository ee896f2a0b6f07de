/*
 * Builds a piece from a group of board cells and carries it through press, turn, drag and drop. A
 * tap arms canRotate or canMove; LateUpdate then follows the pointer, and the release either turns
 * the piece or tries to settle it. While it is held, CheckMatch turns the cells' physics links
 * into a move the play board accepts, kept in fit_, and MatchOrGoback hands that move to the
 * board. uiBlocksMatch holds the board cells under the piece and outlives a successful drop,
 * because lifting the piece again needs them. PerfectBoxCollider has to run after Creat and before
 * the first turn, since the later collider sizes come from it.
 */
#include "game/puzzle/UIBlockContainer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScreenMapping.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "engine/uigfx/Image.h"
#include "game/puzzle/PlayContext.h"
#include "game/puzzle/UIBlock.h"
#include "game/rules/TrayLayout.h"

namespace tessera {

namespace {

// Counter-clockwise about the screen axis, kept within a full turn.
void Turn(engine::SceneObject& object, float degrees) {
  object.SetLocalRotation(std::fmod(object.LocalRotation() + degrees, 360.0f));
}

// A held piece over the board where it cannot lie says so: its outline turns red until it is moved to
// where it fits, or off the board.
void ShowRefusal(const std::vector<UIBlock*>& cells, bool refused) {
  const engine::Color outline = refused ? engine::Color::Rgba8(255, 82, 82) : engine::Color::White();
  for (UIBlock* cell : cells) {
    if (!cell->mCloneBg) continue;
    if (auto* image = cell->mCloneBg->GetComponent<engine::Image>()) image->color = outline;
  }
}

}  // namespace

// The cell lists, the play context and the running drag are not copied: the lists would point at
// the original's cells.
UIBlockContainer::UIBlockContainer(const UIBlockContainer& o)
    : engine::Component(o),
      rotateSum(o.rotateSum),
      containerWidth(o.containerWidth),
      containerHeight(o.containerHeight),
      containerBlockColumnNum(o.containerBlockColumnNum),
      containerBlockRowNum(o.containerBlockRowNum),
      id(o.id),
      originalPosition(o.originalPosition),
      colBeginWithZero(o.colBeginWithZero),
      perfectContainerWidth(o.perfectContainerWidth),
      perfectContainerHeight(o.perfectContainerHeight) {}

engine::BoxCollider* UIBlockContainer::GetBox() const { return Object().GetComponent<engine::BoxCollider>(); }

UIBlockContainer* UIBlockContainer::Creat(engine::SceneObject* parent, const std::vector<UIBlock*>& blockList) {
  if (!parent) return nullptr;
  engine::World& world = parent->GetWorld();
  if (blockList.empty()) {
    spdlog::error("UIBlockContainer::Creat: an empty board group makes no piece");
    return nullptr;
  }
  auto* layouts = world.Service<engine::LayoutLoader>();
  engine::SceneObject* object = layouts ? layouts->Instantiate("Prefabs/UIBlockContainer", parent) : nullptr;
  UIBlockContainer* piece = object ? object->GetComponent<UIBlockContainer>() : nullptr;
  if (!piece) {
    spdlog::error("UIBlockContainer::Creat: the template Prefabs/UIBlockContainer is missing or has no piece");
    if (object) world.Destroy(object);
    return nullptr;
  }
  object->SetLocalScale(1);
  object->SetLocalPosition({1, 1});

  // Only the positions of the board cells matter for the measurements; MeasurePiece turns them
  // into a box with its own local columns and rows.
  std::vector<GridCell> cells;
  cells.reserve(blockList.size());
  for (const UIBlock* b : blockList) cells.push_back({b->columnIndex, b->rowIndex});
  const PieceBox box = MeasurePiece(cells);
  piece->containerWidth = box.width;
  piece->containerHeight = box.height;
  piece->containerBlockColumnNum = box.columns;
  piece->containerBlockRowNum = box.rows;
  object->SetSizeDelta({float(box.width), float(box.height)});
  if (engine::BoxCollider* touch = piece->GetBox()) {
    touch->size = {float(box.width + kTouchMargin), float(box.height + kTouchMargin)};
    touch->offset = {};
  }
  piece->colBeginWithZero = box.colBeginWithZero;
  object->SetName("Piece" + std::to_string(blockList.front()->id));

  // The whole bounding box first; the piece's own cells are then picked out of it by name.
  const int firstColumn = box.colBeginWithZero ? 0 : 1;
  for (int i = firstColumn; i < firstColumn + box.columns; ++i) {
    for (int j = 1; j <= box.rows; ++j) {
      UIBlock* cell = UIBlock::Create(object, "Block" + std::to_string(i) + "_" + std::to_string(j), 0.5f);
      if (!cell) continue;
      // 100 is a placeholder value: it has no colour sprite, and not being negative it keeps the
      // cell active. The piece's own cells get their real value below.
      cell->SetBlockState(BlockType::container, 100, i, j);
      cell->mTip = false;
      cell->Object().SetAnchoredPosition({box.CellX(i), box.CellY(j)});
      piece->uiBlocksBoardList.push_back(cell);
    }
  }
  const int value = blockList.front()->id;
  for (const UIBlock* b : blockList) {
    const int column = box.LocalColumn(b->columnIndex);
    const int row = box.LocalRow(b->rowIndex);
    // The list was filled column by column, so with 3 rows and columns starting at 1, column 2,
    // row 3 is at (2 - 1) * 3 + (3 - 1) = 5. This needs one entry for each position of the box.
    const int index = (column - firstColumn) * box.rows + (row - 1);
    if (index < 0 || index >= int(piece->uiBlocksBoardList.size())) continue;
    UIBlock* cell = piece->uiBlocksBoardList[std::size_t(index)];
    // A board group never lists a position twice, but a cell taken once must not be taken again.
    if (std::find(piece->uiBlocksList.begin(), piece->uiBlocksList.end(), cell) != piece->uiBlocksList.end()) {
      continue;
    }
    cell->SetBlockState(BlockType::container, value, column, row);
    piece->uiBlocksList.push_back(cell);
    cell->ShowColorImg(true, 1);
  }
  // From here on uiBlocksBoardList holds only the fillers, the box positions that do not belong to
  // the piece, and they are hidden.
  std::erase_if(piece->uiBlocksBoardList, [piece](UIBlock* cell) {
    return std::find(piece->uiBlocksList.begin(), piece->uiBlocksList.end(), cell) != piece->uiBlocksList.end();
  });
  for (UIBlock* filler : piece->uiBlocksBoardList) filler->Object().SetActive(false);

  piece->id = value;
  piece->canMove = piece->canRotate = false;
  piece->rotateSum = 0;
  piece->perfectContainerWidth = piece->perfectContainerHeight = 0;
  piece->play = blockList.front()->play;
  if (piece->play) {
    piece->play->pieces.push_back(piece);
    // Cells know only a piece number, so the tap is routed by id and the first match takes it; ids
    // must be unique within a level. The lambda captures nothing because pieceTapped is a plain
    // function pointer, which also makes it harmless that each new piece assigns it again.
    piece->play->pieceTapped = [](PlayContext& play, int number, bool inTray) {
      for (UIBlockContainer* tapped : play.pieces) {
        if (tapped->id == number) return tapped->OnCellTapped(inTray);
      }
    };
  }
  for (UIBlock* cell : piece->uiBlocksList) {
    cell->uiBlockContainer = piece;
    cell->play = piece->play;
  }
  return piece;
}

// The context keeps raw pointers and may outlive the piece; an entry left behind would be followed
// by the next tap.
void UIBlockContainer::OnDestroy() {
  if (play) std::erase(play->pieces, this);
}

void UIBlockContainer::SetWhiteBg(bool ison) {
  // Hiding also takes the red away, so the outline comes up white at the next press.
  if (!ison) ShowRefusal(uiBlocksList, false);
  for (UIBlock* cell : uiBlocksList) {
    // An outline that was never made is as good as a hidden one.
    if (ison) cell->CloneBorderBg();
    if (cell->mCloneBg) cell->mCloneBg->SetActive(ison);
  }
}

void UIBlockContainer::OnTap() {
  if (play) play->PlaySound("se_blockup");
  if (!IsRealPress(GetWorld(), play.get())) return;
  SetWhiteBg(true);
  // In rotate mode a press does not move the piece yet: LateUpdate decides between a turn and a
  // drag by how far the pointer travels.
  if (play && play->mode == GameMode::rotate) {
    canRotate = true;
  } else {
    canMove = true;
  }
}

void UIBlockContainer::LateUpdate() {
  engine::World& world = GetWorld();
  const engine::Input* input = world.Service<engine::Input>();
  if (!input || !play) return;
  const bool editor = play->device == DeviceType::editor;
  const engine::Touch* touch = input->FirstTouch();

  // An armed piece becomes a dragged one once the pointer has moved kDragDistance along either
  // axis. A zero beginDragPosition means that no start has been recorded for this press.
  if (play->mode == GameMode::rotate && (input->GetMouseButton(0) || touch) && !canMove && canRotate) {
    const bool byMouse = editor || !touch;
    const engine::Vec2 at = byMouse ? input->MousePosition() : touch->position;
    // Measured from where the finger landed: on a slow phone it may already have moved in that frame.
    if (beginDragPosition == engine::Vec2{}) beginDragPosition = byMouse ? at : touch->startPosition;
    endDragPosition = at;
    if (std::abs(endDragPosition.x - beginDragPosition.x) >= kDragDistance ||
        std::abs(endDragPosition.y - beginDragPosition.y) >= kDragDistance) {
      canMove = true;
    }
  }

  // A touch that ends in this frame is still followed here first, so the drop below is judged
  // after a last CheckMatch.
  if (editor) {
    if (input->GetMouseButton(0)) ClickScaleAndMove(input->MousePosition());
  } else if (touch) {
    ClickScaleAndMove(touch->position);
  }

  // A canceled touch (the window lost focus) ends the press like a release, or the piece would hang in the air.
  const bool released =
      editor ? input->GetMouseButtonUp(0)
             : touch && (touch->phase == engine::TouchPhase::Ended || touch->phase == engine::TouchPhase::Canceled);
  if (!released) return;
  beginDragPosition = endDragPosition = {};
  SetWhiteBg(false);
  // Each piece sees the release, not just the pressed one. For an untouched piece canMove is false
  // and Rotate90 returns at once, because canRotate is false too.
  if (!canMove) {
    Rotate90();
  } else {
    MatchOrGoback();
    canMove = canRotate = false;
  }
}

void UIBlockContainer::ClickScaleAndMove(engine::Vec2 clickposition) {
  if (!canMove) return;
  SetWhiteBg(true);
  engine::SceneObject& self = Object();
  self.SetLocalScale(kHeldScale);
  self.SetAsLastSibling();
  const engine::ScreenMapping* mapping = GetWorld().Service<engine::ScreenMapping>();
  const engine::Vec2 world = mapping ? mapping->ScreenToWorld(clickposition) : clickposition;
  self.SetWorldPosition({world.x, world.y + kLiftAboveFinger});
  CheckMatch();
  // Red needs at least one free board cell under the piece: with 3 of 4 cells over free places it
  // is refused, with none it is simply off the board and stays white.
  ShowRefusal(uiBlocksList, !isMatch && !uiBlocksMatch.empty());
}

void UIBlockContainer::CheckMatch() {
  // The previous preview is undone before the new one is collected. After a lift these are the
  // cells the piece lay on, so this also clears their colour and shrinks their tap area.
  for (UIBlock* cell : uiBlocksMatch) {
    cell->ShowBlackImg();
    cell->ShrinkCollider();
    cell->matchBlock = nullptr;
  }
  uiBlocksMatch.clear();
  isMatch = false;
  fit_.reset();
  for (UIBlock* cell : uiBlocksList) {
    UIBlock* under = cell->matchBlock;
    if (under && std::find(uiBlocksMatch.begin(), uiBlocksMatch.end(), under) == uiBlocksMatch.end()) {
      uiBlocksMatch.push_back(under);
    }
  }
  // Missing and repeated links both make the list shorter, so equal sizes prove that each cell has
  // a board cell of its own; a piece of 4 with two cells over the same place collects only 3. That
  // is also why matchBlock can be used unchecked below.
  if (!play || uiBlocksList.empty() || uiBlocksMatch.size() != uiBlocksList.size()) return;
  // Physics says which board cell lies under each cell; the board says whether the piece may lie there.
  const UIBlock* first = uiBlocksList.front()->matchBlock;
  const Move move = Move::Place(id, first->columnIndex, first->rowIndex, QuarterTurns());
  const std::vector<GridCell> cells = play->board.Preview(move);
  if (cells.size() != uiBlocksList.size()) return;
  // Compared entry by entry, so Preview must list the cells in the order of uiBlocksList. A piece
  // whose links are bent out of shape, say with one cell caught by a neighbouring place, fails
  // here.
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const UIBlock* under = uiBlocksList[k]->matchBlock;
    if (cells[k].column != under->columnIndex || cells[k].row != under->rowIndex) return;
  }
  fit_ = move;
  isMatch = true;
  for (UIBlock* cell : uiBlocksMatch) {
    // Only the picture changes. The board has not settled anything, so the sync leaves these cells
    // free and the piece can go on matching them.
    cell->ShowMatchShadowImg(uiBlocksList.front()->mSprit);
    cell->SyncWithBoard();
  }
}

void UIBlockContainer::MatchOrGoback() {
  SetWhiteBg(false);
  // isMatch can still be true from an earlier drop, so fit_ is needed too; it is cleared right
  // after, and a move is settled at most once. The board has the last word through Settle.
  const bool settled = isMatch && play && fit_ && play->board.Settle(*fit_) == PlayBoard::Refusal::none;
  fit_.reset();
  if (settled) {
    play->PlaySound("se_blockdown");
    ShowSettled();
    if (play->pieceSettled) play->pieceSettled();
  } else {
    if (play) play->PlaySound("se_blockwrong");
    GoBackOriginalPosition();
    uiBlocksMatch.clear();
  }
  // Dropped in both cases, so that the next hold starts from fresh physics links and not from this
  // place.
  for (UIBlock* cell : uiBlocksList) cell->matchBlock = nullptr;
}

// Must follow a successful Settle, since SyncWithBoard asks the board who covers the cell. The
// enlarged colliders take over the taps of the hidden piece and lead back to LiftOffBoard.
void UIBlockContainer::ShowSettled() {
  for (UIBlock* cell : uiBlocksMatch) {
    cell->ShowMatchImg(uiBlocksList.front()->mSprit);
    cell->EnlargeCollider();
    cell->SyncWithBoard();
  }
  // Keeps its place, scale and turn while hidden.
  Object().SetActive(false);
}

// Puts the piece down without a drag. False means that neither the board nor the piece was
// changed.
bool UIBlockContainer::SettleAt(const Move& move, const std::vector<std::vector<UIBlock*>>& boardColumns) {
  if (!play || uiBlocksList.empty() || move.piece != id) return false;
  const std::vector<GridCell> cells = play->board.Footprint(move);
  // Checked before Settle, because a refusal afterwards would leave the board filled with nothing
  // shown. Column or row 0 is caught as well: 0 - 1 becomes a huge std::size_t.
  for (const GridCell& c : cells) {
    if (std::size_t(c.column - 1) >= boardColumns.size() ||
        std::size_t(c.row - 1) >= boardColumns[std::size_t(c.column - 1)].size()) {
      return false;
    }
  }
  if (cells.empty() || play->board.Settle(move) != PlayBoard::Refusal::none) return false;
  // The quarter turns still missing, brought into 0 to 3: from 3 turns to 1 is -2, which becomes
  // 2, a half turn.
  const int turn = ((move.turns - QuarterTurns()) % 4 + 4) % 4;
  if (turn != 0) {
    RotatePro(90.0f * float(turn));
    if (mCloneBg) Turn(*mCloneBg, 90.0f * float(turn));
  }
  uiBlocksMatch.clear();
  for (const GridCell& c : cells)
    uiBlocksMatch.push_back(boardColumns[std::size_t(c.column - 1)][std::size_t(c.row - 1)]);
  ShowSettled();
  return true;
}

// A piece tapped on the board can be dragged at once, even in rotate mode; there a tray piece has
// to be dragged far enough first.
void UIBlockContainer::OnCellTapped(bool inTray) {
  SetWhiteBg(true);
  if (!inTray) {
    LiftOffBoard();
  } else if (play && play->mode == GameMode::rotate) {
    canRotate = true;
  } else {
    canMove = true;
  }
}

void UIBlockContainer::LiftOffBoard() {
  // Lift comes before the sync, or the cells would still read as filled and the piece could not
  // match them again. uiBlocksMatch is kept for the next CheckMatch to repaint.
  if (play) play->board.Lift(id);
  for (UIBlock* cell : uiBlocksMatch) cell->SyncWithBoard();
  canMove = true;
  Object().SetActive(true);
  if (play && play->pieceLifted) play->pieceLifted();
}

// Rounded and brought into 0 to 3, as rotateSum keeps growing: 450 degrees is 5 quarter turns and
// gives 1, while -90 gives 3.
int UIBlockContainer::QuarterTurns() const { return ((int(std::lround(rotateSum / 90.0f)) % 4) + 4) % 4; }

void UIBlockContainer::GoBackOriginalPosition() {
  // The turn stays: a turned piece returns turned.
  Object().SetLocalScale(1);
  Object().SetLocalPosition(originalPosition);
}

void UIBlockContainer::Rotate90() {
  if (!canRotate) return;
  Object().SetAsLastSibling();
  Turn(Object(), 90);
  if (mCloneBg) Turn(*mCloneBg, 90);
  canRotate = false;
  rotateSum += 90;
  AutoMatchCollider();
}

// Does not turn mCloneBg; the caller does that, as SettleAt shows.
void UIBlockContainer::RotatePro(float rotation) {
  Turn(Object(), rotation);
  rotateSum += rotation;
  AutoMatchCollider();
}

// Uses the sizes set by PerfectBoxCollider; before that call they are 0 and the piece would be
// left with an empty touch area.
void UIBlockContainer::RotateBack() {
  rotateSum = 0;
  Object().SetLocalRotation(0);
  if (engine::BoxCollider* box = GetBox()) {
    box->size = {perfectContainerWidth, perfectContainerHeight};
    box->offset = {};
  }
}

void UIBlockContainer::PerfectBoxCollider(float wdiff, float hdiff) {
  perfectContainerWidth = float(containerWidth) + wdiff;
  perfectContainerHeight = float(containerHeight) + hdiff;
  if (engine::BoxCollider* box = GetBox()) {
    box->size = {perfectContainerWidth, perfectContainerHeight};
    box->offset = {};
  }
}

void UIBlockContainer::AutoMatchCollider() {
  engine::BoxCollider* box = GetBox();
  // Quarter turns add up exactly in a float, so comparing with 0 is reliable for multiples of 90.
  if (!box) return;
  // The collider turns with the piece, so after an odd number of quarter turns its sides swap.
  if (std::fmod(rotateSum, 180.0f) == 0) {
    box->size = {perfectContainerWidth, perfectContainerHeight};
  } else {
    // Neither side may fall below the measured piece: 100 × 200 with perfect sizes 120 × 240 gives
    // max(240, 100) × max(120, 200), that is 240 × 200.
    box->size = {std::max(perfectContainerHeight, float(containerWidth)),
                 std::max(perfectContainerWidth, float(containerHeight))};
  }
  box->offset = {};
}

}  // namespace tessera
