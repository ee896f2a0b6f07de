/*
 * Builds a playable level on screen: the level grid becomes board cells, the cells are grouped by
 * piece number, and each group is cut into a piece that waits in the tray over a dark silhouette.
 * StartNewGame drives this from the selection held by UIControl, and the board step has to run
 * before the tray step because the tray is cut from the groups the board step fills. OpenLevel is
 * the direct way in: it checks a selection, writes it to the controller and then asks for the game
 * screen.
 */
#include "game/puzzle/UIGame.h"

#include <array>

#include <spdlog/spdlog.h>

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweener.h"
#include "engine/uigfx/Text.h"
#include "game/app/UIControl.h"
#include "game/level/DataLevelCsv.h"
#include "game/progress/DataGameProgress.h"
#include "game/puzzle/TrayLayout.h"
#include "game/puzzle/UIBlock.h"
#include "game/puzzle/UIBlockBoardControl.h"
#include "game/puzzle/UIBlockContainer.h"
#include "game/ui/UIHome.h"

namespace tessera {

namespace {

// The daily screen keeps the day's chapter and level records; until it exists a level opened directly
// borrows these.
struct DirectDailyRecords {
  std::array<DataGameModeSave, 3> chapters;
  DataGameLevelSave level;
};

// Copies the piece into the tray, drawn behind every piece, as a dark marker of its place.
engine::SceneObject* MakeSilhouette(UIBlockContainer& piece, engine::SceneObject& tray) {
  engine::SceneObject* copy = piece.GetWorld().Instantiate(piece.Object(), &tray);
  copy->SetName(piece.Object().Name() + "Bg");
  copy->SetAsFirstSibling();
  // The copied container starts with empty cell lists, so the cells are found through the object
  // tree instead.
  for (UIBlock* cell : copy->GetComponentsInChildren<UIBlock>(true)) {
    // The hidden filler cells stay as they are.
    if (!cell->Object().ActiveSelf()) continue;
    cell->id = 1000;
    // The cell has to be darkened while its UIBlock still exists; two lines on, the component is
    // removed and only the picture stays.
    cell->ShowBlackImg();
    RemoveComponent(cell->Object().GetComponent<engine::Collider>());
    RemoveComponent(cell);
  }
  // With neither collider nor container left, the copy cannot be pressed, dragged or taken for a
  // piece.
  RemoveComponent(copy->GetComponent<engine::Collider>());
  RemoveComponent(copy->GetComponent<UIBlockContainer>());
  return copy;
}

}  // namespace

std::string UIGame::ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::normal: return "normal";
    case GameMode::daily: return "daily";
    case GameMode::rotate: return "rotate";
  }
  // Reached only for a value outside the enum.
  return "normal";
}

// Finds the widgets by object name. A missing one leaves its pointer null, and the level steps
// test the board, the tray and the title before using them, so a layout without a title still
// starts a level.
void UIGame::Awake() {
  UIDialog::Awake();
  engine::SceneObject& self = Object();
  mBlockBoardControl = self.GetComponentInChildren<UIBlockBoardControl>(true);
  uiBlockContainerBoard = self.FindDeep("Tray");
  engine::SceneObject* title = self.FindDeep("Title");
  uiLevelName = title ? title->GetComponent<engine::Text>() : nullptr;
  engine::SceneObject* hint = self.FindDeep("BtnHint");
  mTipNumber = hint ? hint->FindDeep("mTipNumber") : nullptr;
  mTipAdd = hint ? hint->FindDeep("mTipAdd") : nullptr;
  engine::SceneObject* tipNum = mTipNumber ? mTipNumber->FindDeep("uiLevelTipNum") : nullptr;
  uiLevelTipNum = tipNum ? tipNum->GetComponent<engine::Text>() : nullptr;
  mHitAnim = hint ? hint->GetComponent<engine::Tweener>() : nullptr;
  if (!mBlockBoardControl) spdlog::error("UIGame: the layout has no board (UIBlockBoardControl)");
  if (!uiBlockContainerBoard) spdlog::error("UIGame: the layout has no Tray");
}

void UIGame::BeforeShow() { StartNewGame(); }

// Clears the tray, settles the finished flag, then builds board and tray. With nothing selected it
// returns before touching the level that is already there.
void UIGame::StartNewGame() {
  engine::World& world = GetWorld();
  UIControl* c = UIControl::gUIControl(world);
  if (!c || !c->mPresentMode) {
    spdlog::error("UIGame::StartNewGame: no level is selected");
    return;
  }
  if (uiBlockContainerBoard) {
    // The pointers are gathered first, so whatever deactivating or destroying does to the tray's
    // child list cannot disturb the loop. Pieces and silhouettes are both children of the tray, so
    // both go.
    const std::vector<engine::SceneObject*> old = [&] {
      std::vector<engine::SceneObject*> list;
      for (const auto& child : uiBlockContainerBoard->Children()) list.push_back(child.get());
      return list;
    }();
    for (engine::SceneObject* child : old) {
      // Out of play at once: destruction waits for the end of the frame.
      child->SetActive(false);
      world.Destroy(child);
    }
  }
  const std::string& chapterName = c->mPresentMode->gameModeName;
  if (uiLevelName) {
    uiLevelName->SetText(c->gameMode == GameMode::daily
                             ? chapterName
                             : chapterName + " Level " + std::to_string(c->mPresentLevelId));
  }
  // The finished flag is read again only when the chapter record (compared by address) or the
  // level number differs from the last start. Restarting the same level therefore keeps the flag
  // it began with, even if the saved progress has changed since.
  if (c->mPresentMode != gameMode || c->mPresentLevelId != gameLevelId) {
    gameMode = c->mPresentMode;
    gameLevelId = c->mPresentLevelId;
    if (c->gameMode == GameMode::daily) {
      mFinish = c->mDailyLevel && c->mDailyLevel->levelState == LevelState::isFinish;
    } else {
      DataGameProgress* progress = DataGameProgress::Instance(world);
      const DataGameLevelSave* level = progress ? progress->GetGameLevelData(chapterName, gameLevelId) : nullptr;
      mFinish = level && level->levelState == LevelState::isFinish;
    }
  }
  mWin = false;
  DataLevelCsv* levels = DataLevelCsv::Instance(world);
  blockList = levels ? levels->GetLevelData(ModeName(c->gameMode), c->mPresentMode->id, c->mPresentLevelId)
                     : LevelGrid{};
  // mFinish must be settled by now: the board step hands it to the board, and the tray step hides
  // the pieces by it.
  CreatBlockBoard(blockList);
  CreatBlockContainerBoard();
}

void UIGame::CreatBlockBoard(const LevelGrid& blocklist) {
  // Cleared before the early return, so that the tray step never cuts pieces from cells of an
  // earlier level.
  blockCombinationInBoardList.clear();
  if (!mBlockBoardControl) return;
  const auto& columns = mBlockBoardControl->CreatBlockBoard(blocklist, mFinish);
  for (const auto& column : columns) {
    for (UIBlock* cell : column) {
      const int v = cell->id;
      // Only positive values are piece numbers; other cells join no group.
      if (v <= 0) continue;
      // Piece number v lives at index v - 1, and the list grows as numbers turn up. If the first
      // piece cell has number 3, the list becomes three long, and groups 1 and 2 stay empty until
      // their cells come.
      if (blockCombinationInBoardList.size() < std::size_t(v)) blockCombinationInBoardList.resize(std::size_t(v));
      blockCombinationInBoardList[std::size_t(v - 1)].push_back(cell);
    }
  }
}

// The order of steps matters. Sizes, slots and turns share the indexes of blockContainerList, so
// the list is reordered only after they are applied, and silhouettes are copied last so that they
// take over the final place and turn.
void UIGame::CreatBlockContainerBoard() {
  blockContainerList.clear();
  if (!uiBlockContainerBoard) return;
  for (const auto& group : blockCombinationInBoardList) {
    if (group.empty()) continue;
    if (UIBlockContainer* piece = UIBlockContainer::Creat(uiBlockContainerBoard, group)) {
      blockContainerList.push_back(piece);
    }
  }

  // Measured from the finished list, so slot k belongs to the k-th piece made, which need not be
  // piece number k + 1: empty groups and failed pieces have dropped out.
  std::vector<PieceSize> sizes;
  sizes.reserve(blockContainerList.size());
  for (const UIBlockContainer* piece : blockContainerList) sizes.push_back({piece->containerWidth, piece->containerHeight});
  const TrayLayout layout = LayOutTray(sizes);
  for (std::size_t k = 0; k < blockContainerList.size(); ++k) {
    const TraySlot& slot = layout.slots[k];
    blockContainerList[k]->Object().SetAnchoredPosition({slot.x, slot.y});
    blockContainerList[k]->PerfectBoxCollider(slot.wdiff, slot.hdiff);
  }

  const UIControl* c = UIControl::gUIControl(GetWorld());
  // Turns are dealt after the layout because the dealing takes both the sizes and the layout. In
  // the other modes the pieces stay as cut.
  if (c && c->gameMode == GameMode::rotate) {
    engine::Random& random = GetWorld().GetRandom();
    const std::vector<int> turns =
        DealTurns(sizes, layout, [&random](int lo, int hi) { return random.Range(lo, hi + 1); });
    for (std::size_t k = 0; k < blockContainerList.size(); ++k) {
      if (turns[k] != 0) blockContainerList[k]->RotatePro(float(turns[k]));
    }
  }

  // The layout's order holds indexes into the present list: with order 2, 0, 1 the third piece
  // comes first. A piece left out of it would get neither an original position nor a silhouette
  // below.
  std::vector<UIBlockContainer*> ordered;
  ordered.reserve(layout.order.size());
  for (int k : layout.order) ordered.push_back(blockContainerList[std::size_t(k)]);
  blockContainerList = std::move(ordered);

  for (UIBlockContainer* piece : blockContainerList) {
    // Recorded once the piece has been placed and turned, since this is where it flies back to
    // when it does not fit.
    piece->originalPosition = piece->Object().LocalPosition();
    piece->mCloneBg = MakeSilhouette(*piece, *uiBlockContainerBoard);
  }
  // A finished level shows no loose pieces. They are hidden, not destroyed, so the pointers in the
  // list stay usable, and the silhouettes are separate objects that this does not touch.
  if (mFinish) {
    for (UIBlockContainer* piece : blockContainerList) piece->Object().SetActive(false);
  }
}

bool OpenLevel(engine::World& world, const std::string& mode, int chapter, int level) {
  UIControl* c = UIControl::gUIControl(world);
  if (!c || !c->uigame) {
    spdlog::error("Opening level {} {} {}: the game has not started", mode, chapter, level);
    return false;
  }
  const DataGameModeSave* record = nullptr;
  GameMode gameMode = GameMode::normal;
  if (mode == "normal" || mode == "rotate") {
    gameMode = mode == "normal" ? GameMode::normal : GameMode::rotate;
    DataGameProgress* progress = DataGameProgress::Instance(world);
    const auto* chapters = progress ? progress->GetDataGameModeList(mode) : nullptr;
    // Chapters count from 1 and the list from 0, so chapter 3 is entry 2. The bounds are tested
    // first, and a failed test leaves the record null for the check below.
    if (chapters && chapter >= 1 && std::size_t(chapter) <= chapters->size()) {
      record = &(*chapters)[std::size_t(chapter - 1)];
    }
  } else if (mode == "daily") {
    gameMode = GameMode::daily;
    static constexpr const char* kDailyNames[] = {"DailyEasy", "DailyNormal", "DailyHard"};
    if (chapter >= 1 && chapter <= 3) {
      // The controller keeps plain pointers to these records after this function returns, so they
      // live in the world and not on the stack.
      auto& daily = world.Global<DirectDailyRecords>();
      DataGameModeSave& day = daily.chapters[std::size_t(chapter - 1)];
      day.id = chapter;
      day.gameModeName = kDailyNames[chapter - 1];
      // Unlocked is not finished, so StartNewGame puts the pieces in play when it reads this state
      // for a newly chosen level.
      daily.level = DataGameLevelSave(level, LevelState::unLock);
      record = &day;
      c->mDailyLevel = &daily.level;
    }
  } else {
    spdlog::error("Opening a level: unknown mode '{}' (normal, rotate or daily)", mode);
    return false;
  }
  if (!record) {
    spdlog::error("Opening a level: {} has no chapter {}", mode, chapter);
    return false;
  }
  DataLevelCsv* levels = DataLevelCsv::Instance(world);
  // An empty grid counts as a missing level.
  if (!levels || levels->GetLevelData(mode, chapter, level).empty()) {
    spdlog::error("Opening a level: {} chapter {} has no level {}", mode, chapter, level);
    return false;
  }
  // These three are set only after all checks have passed, so a refused call leaves them alone.
  // They must be in place before the game screen is shown, because StartNewGame reads them.
  c->gameMode = gameMode;
  c->mPresentMode = record;
  c->mPresentLevelId = level;
  // Whatever start-up opened gives way to the game screen.
  for (UIDialog* dialog : world.FindObjectsOfType<UIDialog>()) {
    if (dialog != c->uigame) dialog->Close(false, false, nullptr);
  }
  c->ShowGame(false, c->uihome, nullptr);
  return true;
}

}  // namespace tessera
