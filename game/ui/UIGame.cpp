/*
 * Runs one level from opening to result. BeforeShow calls StartNewGame, which clears the tray,
 * loads the grid, builds the board, makes the pieces from the board's cell groups and puts kept
 * moves back. Update watches for the win; Win records it, and timed steps then lead through gift,
 * rating and score. `play` is shared with the cells and carries the board, the mode and the
 * callbacks. mFinish marks a level finished earlier or just now, mWin only a win of the present
 * round, and a set paintedLevel makes the round a trial that is not recorded.
 */
#include "game/ui/UIGame.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/uigfx/Text.h"
#include "game/ads/AdSdk.h"
#include "game/flow/LevelRun.h"
#include "game/flow/Navigator.h"
#include "game/level/DataLevelCsv.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataSetting.h"
#include "game/progress/DataStatistics.h"
#include "game/puzzle/UIBlock.h"
#include "game/puzzle/UIBlockBoardControl.h"
#include "game/puzzle/UIBlockContainer.h"
#include "game/rules/ChapterCatalog.h"
#include "game/rules/TrayLayout.h"

namespace tessera {

namespace {

// "DailyEasy" as a player reads it: "Daily Easy".
std::string DailyTitle(const std::string& chapter) {
  // A name that does not start with "Daily", or is just that word, comes back unchanged.
  constexpr std::string_view kDaily = "Daily";
  if (!chapter.starts_with(kDaily) || chapter.size() == kDaily.size()) return chapter;
  return std::string(kDaily) + " " + chapter.substr(kDaily.size());
}

// Copies the piece into the tray, drawn behind every piece, as a dark marker of its place.
engine::SceneObject* MakeSilhouette(UIBlockContainer& piece, engine::SceneObject& tray) {
  // CreatBlockContainerBoard calls this after the layout has placed the piece, so that the copy
  // takes over its place in the tray.
  engine::SceneObject* copy = piece.GetWorld().Instantiate(piece.Object(), &tray);
  copy->SetName(piece.Object().Name() + "Bg");
  copy->SetAsFirstSibling();
  for (UIBlock* cell : copy->GetComponentsInChildren<UIBlock>(true)) {
    // The hidden filler cells stay as they are.
    if (!cell->Object().ActiveSelf()) continue;
    cell->id = 1000;
    // ShowBlackImg belongs to the component removed below, so the darkening has to come first.
    // Without its colliders and piece components the copy is only a picture and does not take part
    // in play.
    cell->ShowBlackImg();
    RemoveComponent(cell->Object().GetComponent<engine::Collider>());
    RemoveComponent(cell);
  }
  RemoveComponent(copy->GetComponent<engine::Collider>());
  RemoveComponent(copy->GetComponent<UIBlockContainer>());
  return copy;
}

}  // namespace

std::string UIGame::ModeName(GameMode mode) { return LevelRun::ModeName(mode); }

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
  replayNote = self.FindDeep("ReplayNote");
  engine::SceneObject* tipNum = mTipNumber ? mTipNumber->FindDeep("uiLevelTipNum") : nullptr;
  uiLevelTipNum = tipNum ? tipNum->GetComponent<engine::Text>() : nullptr;
  mHitAnim = hint ? hint->GetComponent<engine::Tweener>() : nullptr;
  if (!mBlockBoardControl) spdlog::error("UIGame: the layout has no board (UIBlockBoardControl)");
  if (!uiBlockContainerBoard) spdlog::error("UIGame: the layout has no Tray");
  auto bind = [&self](const char* name, std::function<void()> action) {
    engine::SceneObject* o = self.FindDeep(name);
    if (auto* button = o ? o->GetComponent<engine::Button>() : nullptr) {
      button->onClick.push_back(std::move(action));
    } else {
      spdlog::error("UIGame: the layout has no button {}", name);
    }
  };
  bind("BtnHint", [this] { HitTip(); });
  bind("BtnRestart", [this] { ReStartGame(); });
  bind("BtnOption", [this] { Option(); });
  bind("BtnBack", [this] { TipQuit(); });
  // Through these hooks in `play`, cells and pieces reach sound, hint pulse and saving without
  // knowing this screen. The navigator is looked up on each call, because there is none before the
  // controller starts or after it is gone.
  play->playSound = [this](const std::string& clip) {
    engine::World& world = GetWorld();
    DataSetting* settings = DataSetting::Instance(world);
    Navigator* nav = Navigator::Of(world);
    if (settings && settings->GetGameSound() && nav) nav->PlayAudio(clip);
  };
  play->hintAlpha = [this] {
    const Navigator* nav = Navigator::Of(GetWorld());
    return nav ? nav->HintPulse() : 1.0f;
  };
  play->pieceSettled = [this] {
    // Only the game screen the controller runs answers; a screen built on its own has no hint button
    // being watched.
    const Navigator* nav = Navigator::Of(GetWorld());
    if (nav && nav->Find(ScreenId::game) == this) StopShakeTip();
    KeepLevel();
  };
  play->pieceLifted = [this] { KeepLevel(); };
}

void UIGame::Start() {
  isShaking = false;
  // Seconds until the hint button starts to shake; UpdateHints counts them down.
  tipCountDownTime = 20;
}

void UIGame::BeforeShow() {
  engine::World& world = GetWorld();
  if (Navigator* nav = Navigator::Of(world)) nav->MusicIsPlay();
  if (mHitAnim) mHitAnim->SetEnabled(false);
  if (DataGameUser* user = DataGameUser::Instance(world)) mTipNum = user->GetDataGameUser().Hints;
  StartNewGame();
}

void UIGame::AfterShow() {
  if (cbDialogShow) cbDialogShow();
  if (paintedLevel) return;  // a designer's trial needs no guide and no ad
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  const DataGameProgress* progress = DataGameProgress::Instance(world);
  // The guide opens for rotate levels until a first rotate win is on record. A missing progress
  // store counts as no win yet.
  const bool needGuide =
      nav && nav->Selected().gameMode == GameMode::rotate && !(progress && progress->FirstRotateLevelWon());
  if (needGuide) nav->Open(ScreenId::tipRotateGuide);
  if (AdSdk* ads = AdSdk::Instance(world)) ads->ShowSwitchMenuVideo();
}

void UIGame::AfterClose() {
  UIDialog::AfterClose();
  // Leaving the level ends it: the next start does not offer it again.
  if (levelStarted_ && !paintedLevel) LevelRun(GetWorld()).Forget();
  // With this flag down KeepLevel ignores piece events until StartNewGame raises it again. The
  // painted grid goes last, since the test above still needs it; without the reset the next level
  // opened from a menu would play the painted grid.
  levelStarted_ = false;
  paintedLevel.reset();
}

// Stores the board after a piece is settled or lifted, so that the level can be brought back
// later. A painted, won or not yet started level is not kept. The test against the navigator's
// game screen stops a second instance from overwriting the kept level.
void UIGame::KeepLevel() {
  if (paintedLevel || mWin || !levelStarted_) return;
  const Navigator* nav = Navigator::Of(GetWorld());
  if (nav && nav->Find(ScreenId::game) == this) LevelRun(GetWorld()).Keep(nav->Selected(), play->board);
}

// Puts kept moves back on freshly made pieces and returns how many fitted. Pieces are found by id,
// because the tray layout may have put the list in another order. A move that finds no piece or no
// room is logged and the rest still run: three moves with one misfit return 2.
int UIGame::RestoreMoves(const std::vector<Move>& moves) {
  if (!mBlockBoardControl) return 0;
  int placed = 0;
  for (const Move& move : moves) {
    auto it = std::find_if(blockContainerList.begin(), blockContainerList.end(),
                           [&move](const UIBlockContainer* piece) { return piece->id == move.piece; });
    if (it != blockContainerList.end() && (*it)->SettleAt(move, mBlockBoardControl->blockColumnList())) {
      ++placed;
    } else {
      spdlog::warn("UIGame: the kept move of piece {} to {} {} no longer fits; the piece stays in the tray", move.piece,
                   move.column, move.row);
    }
  }
  // Stores the board as it now is, so a move that did not fit is no longer part of the kept level.
  // It takes effect because StartNewGame sets levelStarted_ before calling RestoreMoves.
  KeepLevel();
  return placed;
}

// Joins chapter name and level number without a space: "DailyEasy" and 5 give "DailyEasy5".
// Without a selected chapter the result is empty.
std::string UIGame::LevelIdentifier() const {
  const Navigator* nav = Navigator::Of(GetWorld());
  const PlaySelection selected = nav ? nav->Selected() : PlaySelection{};
  if (!selected.chapter) return {};
  return selected.chapter->gameModeName + std::to_string(selected.levelId);
}

// Builds the selected level afresh. The order matters: mFinish has to be settled before the board
// is made, because board and tray both read it, and the tray is built from the groups that
// CreatBlockBoard collects. Without a selected chapter it returns before touching the present
// level.
void UIGame::StartNewGame() {
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  const PlaySelection sel = nav ? nav->Selected() : PlaySelection{};
  if (!nav || !sel.chapter) {
    spdlog::error("UIGame::StartNewGame: no level is selected");
    return;
  }
  const std::string& chapterName = sel.chapter->gameModeName;
  if (sel.gameMode != GameMode::daily && !paintedLevel) {
    if (AdSdk* ads = AdSdk::Instance(world)) {
      ads->UmengStartLevel(LevelIdentifier());
      ads->UmengStartLevelEvent(LevelIdentifier());
    }
  }
  if (DataStatistics* stats = DataStatistics::Instance(world); stats && !paintedLevel) stats->StartBattle(chapterName);
  if (uiBlockContainerBoard) {
    // The children are gathered in a list of their own first, so that the loop below does not walk
    // the tray's list while it destroys them.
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
  if (uiLevelName) {
    uiLevelName->SetText(paintedLevel                      ? "Painted level, " + ModeName(sel.gameMode)
                         : sel.gameMode == GameMode::daily ? DailyTitle(chapterName)
                                                           : chapterName + " Level " + std::to_string(sel.levelId));
  }
  LevelRun run(world);
  // The finished state is read only when the selection has changed. For the same chapter and level
  // mFinish keeps its value, which ReStartGame relies on.
  if (sel.chapter != gameMode || sel.levelId != gameLevelId) {
    gameMode = sel.chapter;
    gameLevelId = sel.levelId;
    mFinish = run.IsFinished(sel);
  }
  mWin = false;
  winRecord_ = {};
  if (paintedLevel) {
    // A trial starts unfinished each time, even after the same grid has just been won.
    mFinish = false;
    blockList = *paintedLevel;
    // A painted number may be any int: it costs what its piece costs, as in a decoded line.
    CompactPieceNumbers(blockList);
  } else {
    blockList = run.Grid(sel);
  }
  if (blockList.empty()) {
    // Never played: the cells keep the previous level's values, and winning those would credit this level.
    spdlog::error("UIGame: {} level {} does not decode; the board stays empty", chapterName, sel.levelId);
    blockList.assign(UIBlockBoardControl::kSize, std::vector<std::int32_t>(UIBlockBoardControl::kSize, -1));
  }
  FillToBoard(blockList, UIBlockBoardControl::kSize);
  CreatBlockBoard(blockList);
  CreatBlockContainerBoard();
  if (replayNote) replayNote->SetActive(mFinish);
  if (DataGameUser* user = DataGameUser::Instance(world)) mTipNum = user->GetDataGameUser().Hints;
  levelStarted_ = true;
  // A fresh start replaces the level kept before; one brought back gets its pieces again.
  std::vector<Move> moves = std::exchange(pendingMoves, {});
  // The exchange has emptied pendingMoves, so kept moves serve one start only and a later restart
  // begins with the pieces in the tray. A finished level is shown solved and takes no moves.
  if (moves.empty() || mFinish) {
    if (!paintedLevel) run.Forget();
  } else {
    RestoreMoves(moves);
  }
}

void UIGame::ReStartGame() {
  // Lets a finished level be played again. The selection is unchanged, so StartNewGame does not
  // read the finished state anew, and this false holds until the next win.
  mFinish = false;
  StartNewGame();
}

void UIGame::Update() {
  if (BackKeyWentDown()) DoClose();
  UpdateHints();
  // mFinish holds the check back for a level shown solved, whose pieces are settled from the
  // start. mWin keeps Win to one call a round.
  if (!mWin && !mFinish && CheckWin()) Win();
}

bool UIGame::CheckWin() const { return play->board.IsWon(); }

void UIGame::Win() {
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  const PlaySelection sel = nav ? nav->Selected() : PlaySelection{};
  // A trial gets the animation and then closes, with no record, gift or score.
  if (paintedLevel) {
    mFinish = true;
    mWin = true;
    DeleteBlockMatchContainer();
    DoWaitFor(0, [this] { WinAnimation(); });
    DoWaitFor(1.5f, [this] { Close(true, true, nullptr); });
    return;
  }
  AdSdk* ads = AdSdk::Instance(world);
  const bool daily = sel.gameMode == GameMode::daily;
  if (!daily && ads) {
    ads->UmengFinishLevel(LevelIdentifier());
    ads->UmengFinishLevelEvent(LevelIdentifier());
  }
  // Both flags go up at once: Update then does not call Win again, and KeepLevel stops storing the
  // board.
  mFinish = true;
  mWin = true;
  DeleteBlockMatchContainer();
  DoWaitFor(0, [this] { WinAnimation(); });
  // In the store before anything else shows: a back key, a quit or a kill from here on keeps the win.
  winRecord_ = LevelRun(world).Win(sel);
  if (ads) ads->ShowSmartInterstitial();
  DoWaitFor(1.5f, [this] { RewardStep(); });
}

// Ends play on the board and unlinks the cells from their pieces. The piece lists themselves stay
// filled, because WinAnimation and RewardStep still walk them.
void UIGame::DeleteBlockMatchContainer() {
  play->frozen = true;
  for (UIBlockContainer* piece : blockContainerList) {
    for (UIBlock* cell : piece->uiBlocksList) cell->uiBlockContainer = nullptr;
  }
}

// Tells on which side of its piece a column lies: -1 left, 0 middle, 1 right. Of five columns the
// middle is 2 when counted from 0 and 3 when counted from 1. Of four, columns 0 and 1 are left
// when counted from 0, and 1 and 2 when counted from 1.
int UIGame::LeftOrRight(int columns, bool fromZero, int column) {
  const int a = columns / 2;
  if (columns % 2 == 1) {
    const int middle = fromZero ? a : a + 1;
    return column < middle ? -1 : (column == middle ? 0 : 1);
  }
  // An even number of columns has no middle one: the halves split after column a (from 1) or a - 1.
  return (fromZero ? column < a : column <= a) ? -1 : 1;
}

void UIGame::WinAnimation() {
  for (const auto& group : blockCombinationInBoardList) {
    for (UIBlock* cell : group) cell->ShowWinBlackImg();
  }
  for (UIBlockContainer* piece : blockContainerList) {
    // Pieces may have been hidden, so each is shown again for the animation; RewardStep hides them
    // afterwards.
    piece->Object().SetActive(true);
    for (UIBlock* cell : piece->uiBlocksList) {
      // The side is worked out within the piece, from its own column count and numbering base, and
      // not across the board.
      cell->leftOrRight = LeftOrRight(piece->containerBlockColumnNum, piece->colBeginWithZero, cell->columnIndex);
      piece->RotateBack();
      cell->canRotate = true;
    }
  }
}

// Picks what follows the win animation. A normal or rotate win shows its gift, if it has one, and
// goes on to rating and score 0.3 seconds after the gift is done; with no gift, or when the offer
// is refused, it goes there directly. A daily win with a gift closes the screen after it and shows
// no score.
void UIGame::RewardStep() {
  Navigator* nav = Navigator::Of(GetWorld());
  const PlaySelection sel = nav ? nav->Selected() : PlaySelection{};
  if (!nav || !sel.chapter) return;
  if (sel.gameMode != GameMode::daily) {
    if (winRecord_.gift) {
      // The callback is set on a copy, so winRecord_ stays as LevelRun returned it.
      GiftOffer gift = *winRecord_.gift;
      gift.then = [this] { DoWaitFor(0.3f, [this] { ShowRateAndScore(); }); };
      if (!nav->OfferGift(gift)) ShowRateAndScore();
    } else {
      ShowRateAndScore();
    }
  } else if (winRecord_.gift) {
    GiftOffer gift = *winRecord_.gift;
    gift.then = [this] { Close(true, true, nullptr); };
    nav->OfferGift(gift);
  }
  for (UIBlockContainer* piece : blockContainerList) piece->Object().SetActive(false);
}

void UIGame::ShowRateAndScore() {
  Navigator* nav = Navigator::Of(GetWorld());
  // A false answer means the score is not left to the callback, so it has to be shown from here or
  // the chain would end without it.
  if (!nav || !nav->OfferRating([this] { DoWaitFor(0.3f, [this] { ShowScore(); }); })) ShowScore();
}

void UIGame::ShowScore() {
  Navigator* nav = Navigator::Of(GetWorld());
  const PlaySelection sel = nav ? nav->Selected() : PlaySelection{};
  if (!nav || !sel.chapter) return;
  nav->Open(sel.gameMode == GameMode::rotate ? ScreenId::tipScoreRotate : ScreenId::tipScore);
  // Only the win that opened the chapter tells of it.
  if (!winRecord_.chapterOpened.empty()) nav->AnnounceChapter(winRecord_.chapterOpened);
}

void UIGame::DoClose() {
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  // The selection is copied before TipQuit closes the screen, so the mode tested below is that of
  // the level being left.
  const PlaySelection sel = nav ? nav->Selected() : PlaySelection{};
  // Another visible dialog answers the back key itself.
  if (!nav || !nav->ShownAlone(*this)) return;
  TipQuit();
  // Leaving a normal or rotate level by the back key before it is won is reported as a failure.
  if (sel.gameMode != GameMode::daily && !mFinish && !mWin && !paintedLevel) {
    if (AdSdk* ads = AdSdk::Instance(world)) ads->UmengFailLevel(LevelIdentifier());
  }
}

void UIGame::Option() {
  if (Navigator* nav = Navigator::Of(GetWorld())) nav->Open(ScreenId::option);
}

void UIGame::TipQuit() { Close(true, true, nullptr); }

void UIGame::ShowWin() {
  if (Navigator* nav = Navigator::Of(GetWorld())) nav->Open(ScreenId::tipScore);
}

void UIGame::DoWaitFor(float time, Callback cb) { StartCoroutine(WaitThen(time, std::move(cb))); }

// Both parameters are taken by value, so the coroutine owns them while it is suspended. References
// would dangle, because DoWaitFor has returned long before the callback runs.
engine::Routine UIGame::WaitThen(float time, Callback cb) {
  co_await engine::WaitForSeconds{time};
  if (cb) cb();
}

void UIGame::UpdateHints() {
  if (uiLevelTipNum) uiLevelTipNum->SetText(std::to_string(mTipNum));
  if (mTipNumber) mTipNumber->SetActive(mTipNum > 0);
  if (mTipAdd) mTipAdd->SetActive(mTipNum <= 0);
  // The countdown runs only while there is a hint to offer, the level is unfinished and the button
  // is at rest. At 0.02 seconds a frame, 20 seconds take about 1000 frames.
  if (!isShaking && mTipNum > 0 && !mFinish) {
    tipCountDownTime -= static_cast<float>(GetWorld().Clock().DeltaTime());
    if (tipCountDownTime <= 0) BeginShakeTip();
  }
}

void UIGame::updataHintsNum() {
  // mTipNum is a copy of the wallet's count and has to be read again when that changes;
  // UpdateHints shows it on the next frame.
  if (DataGameUser* user = DataGameUser::Instance(GetWorld())) mTipNum = user->GetDataGameUser().Hints;
}

void UIGame::BeginShakeTip() {
  if (mFinish) return;
  isShaking = true;
  if (mHitAnim) {
    mHitAnim->style = engine::TweenStyle::PingPong;
    mHitAnim->SetEnabled(true);
  }
}

// Plays the tween back to rest and disables it only after its duration, since disabling it at once
// would leave the button stopped in mid-swing. Until then a set isShaking keeps the countdown from
// starting a new shake. As each settled piece on the running game screen also leads here, a player
// who keeps placing pieces puts the shake off by another 20 seconds.
void UIGame::StopShakeTip() {
  float settle = 0;
  if (mHitAnim) {
    mHitAnim->style = engine::TweenStyle::Once;
    mHitAnim->PlayReverse();
    settle = mHitAnim->duration;
  }
  DoWaitFor(settle, [this] {
    if (mHitAnim) mHitAnim->SetEnabled(false);
    tipCountDownTime = 20;
    isShaking = false;
  });
}

void UIGame::HitTip() {
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  if (mTipNum <= 0) {
    // With no hints left the button offers the dialog for more instead.
    if (nav) nav->Open(ScreenId::tipVideoAddHints);
    return;
  }
  // The answer is a piece number counted from 1, so piece 3 lights the group at index 2. Zero, a
  // negative number or one beyond the groups lights nothing.
  const int hinted = LevelRun(world).Hint(play->board, mFinish, paintedLevel.has_value());
  if (hinted <= 0 || std::size_t(hinted) > blockCombinationInBoardList.size()) return;  // nothing to show: none spent
  for (UIBlock* cell : blockCombinationInBoardList[std::size_t(hinted - 1)]) cell->mTip = true;
  // The wallet's announcement brings the count down.
  StopShakeTip();
}

// Sets up the rules board in `play` and the cells on screen from the same grid, then sorts the
// cells into groups by piece number. HitTip, WinAnimation and the tray builder read those groups,
// so this has to run before them.
void UIGame::CreatBlockBoard(const LevelGrid& blocklist) {
  blockCombinationInBoardList.clear();
  const Navigator* nav = Navigator::Of(GetWorld());
  play->mode = nav ? nav->Selected().gameMode : GameMode::normal;
  play->device = nav ? nav->InputDevice() : DeviceType::phone;
  play->board = PlayBoard(blocklist);
  play->pieces.clear();
  // Undoes the freeze that the previous win left behind.
  play->frozen = false;
  // A finished level is shown solved: every piece lies on its own cells, on the board as on screen.
  if (mFinish) {
    for (int piece : play->board.Pieces()) {
      // Each piece is placed by the first cell of its own group, which puts it exactly where the
      // grid has it. front() needs that group to hold at least one cell.
      const GridCell first = play->board.Group(piece).front();
      play->board.Settle(Move::Place(piece, first.column, first.row));
    }
  }
  if (!mBlockBoardControl) return;
  const auto& columns = mBlockBoardControl->CreatBlockBoard(blocklist, mFinish);
  for (const auto& column : columns) {
    for (UIBlock* cell : column) {
      // Set before the skip below, so that cells belonging to no piece share `play` too.
      cell->play = play;
      const int v = cell->id;
      if (v <= 0) continue;
      // Meeting piece 5 first grows the list to five groups, and the other four stay empty until
      // their cells turn up. The list is as long as the highest number, so gaps in the numbering
      // leave empty groups.
      if (blockCombinationInBoardList.size() < std::size_t(v)) blockCombinationInBoardList.resize(std::size_t(v));
      blockCombinationInBoardList[std::size_t(v - 1)].push_back(cell);
    }
  }
}

// Makes one piece for each group that has cells, lays the pieces out, turns them in rotate mode,
// sorts them and adds the dark markers. The sizes, slots and turns share their index with
// blockContainerList, so the sorting may only come after the last of them has been used.
void UIGame::CreatBlockContainerBoard() {
  blockContainerList.clear();
  if (!uiBlockContainerBoard) return;
  for (const auto& group : blockCombinationInBoardList) {
    // A number that no cell carries has no piece to make.
    if (group.empty()) continue;
    if (UIBlockContainer* piece = UIBlockContainer::Creat(uiBlockContainerBoard, group)) {
      blockContainerList.push_back(piece);
    }
  }

  std::vector<PieceSize> sizes;
  sizes.reserve(blockContainerList.size());
  for (const UIBlockContainer* piece : blockContainerList)
    sizes.push_back({piece->containerWidth, piece->containerHeight});
  const TrayLayout layout = LayOutTray(sizes);
  for (std::size_t k = 0; k < blockContainerList.size(); ++k) {
    const TraySlot& slot = layout.slots[k];
    blockContainerList[k]->Object().SetAnchoredPosition({slot.x, slot.y});
    blockContainerList[k]->PerfectBoxCollider(slot.wdiff, slot.hdiff);
  }

  if (play->mode == GameMode::rotate) {
    engine::Random& random = GetWorld().GetRandom();
    // The sizes were taken before any turn, so the deal works with the upright width and height. A
    // piece dealt 0 stays as it is.
    const std::vector<int> turns =
        DealTurns(sizes, layout, [&random](int lo, int hi) { return random.Range(lo, hi + 1); });
    for (std::size_t k = 0; k < blockContainerList.size(); ++k) {
      if (turns[k] != 0) blockContainerList[k]->RotatePro(float(turns[k]));
    }
  }

  std::vector<UIBlockContainer*> ordered;
  ordered.reserve(layout.order.size());
  // The order holds indexes into the list as it stood until now: 2, 0, 1 puts the third piece
  // first.
  for (int k : layout.order) ordered.push_back(blockContainerList[std::size_t(k)]);
  blockContainerList = std::move(ordered);

  for (UIBlockContainer* piece : blockContainerList) {
    // Recorded only now, when the layout and the turns are done, so that it matches the place the
    // marker shows.
    piece->originalPosition = piece->Object().LocalPosition();
    piece->mCloneBg = MakeSilhouette(*piece, *uiBlockContainerBoard);
  }
  if (mFinish) {
    // The board already shows the solution. The pieces are hidden after the markers were copied
    // from them, because a copy of a hidden piece would be hidden as well.
    for (UIBlockContainer* piece : blockContainerList) piece->Object().SetActive(false);
  }
}

}  // namespace tessera
