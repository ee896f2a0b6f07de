#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/LevelRun.h"
#include "game/flow/UIDialog.h"
#include "game/progress/Define.h"
#include "game/puzzle/PlayContext.h"
#include "game/rules/LevelText.h"

namespace engine {
class SceneObject;
class Text;
class Tweener;
}  // namespace engine

namespace tessera {

class UIBlock;
class UIBlockBoardControl;
class UIBlockContainer;
struct DataGameModeSave;

// The game screen: runs the present level (chosen on the screen controller) on the board and the tray.
class UIGame : public UIDialog {
  ENGINE_COMPONENT(UIGame)

 public:
  UIGame() = default;
  // Settings only: the widgets and the level's pieces belong to the original.
  UIGame(const UIGame& o) : UIDialog(o) {}

  // Found under the screen when it is created.
  UIBlockBoardControl* mBlockBoardControl = nullptr;
  engine::SceneObject* uiBlockContainerBoard = nullptr;  // the tray
  engine::Text* uiLevelName = nullptr;
  engine::Text* uiLevelTipNum = nullptr;
  engine::SceneObject* mTipNumber = nullptr;
  engine::SceneObject* mTipAdd = nullptr;
  engine::Tweener* mHitAnim = nullptr;

  bool isShaking = false;
  float tipCountDownTime = 20;
  LevelGrid blockList;
  std::vector<std::vector<UIBlock*>> blockCombinationInBoardList;
  std::vector<UIBlockContainer*> blockContainerList;
  const DataGameModeSave* gameMode = nullptr;  // the chapter record of the level last started
  int gameLevelId = 0;
  bool mFinish = false;
  bool mWin = false;
  int mTipNum = 0;
  // A level of no chapter, the editor's painted grid: played from here instead of the catalogue, with
  // no analytics, statistics, progress, rewards or spent hints; a win closes back to the screen that
  // opened it.
  std::optional<LevelGrid> paintedLevel;
  // The level in play and what its cells and pieces may ask of the screen; shared with them.
  std::shared_ptr<PlayContext> play = std::make_shared<PlayContext>();
  // Pieces to put back where they lay when the next level starts: a level brought back after the app
  // was killed.
  std::vector<Move> pendingMoves;

  void Awake() override;
  void Start() override;
  void Update() override;
  void BeforeShow() override;
  void AfterShow() override;
  void AfterClose() override;
  // The back key: leaves the level, but only when no other dialog is open over the game.
  void DoClose() override;
  void OnStoreChanged(StoreEvent event) override {
    if (event == StoreEvent::wallet) updataHintsNum();
  }

  // Starts (or restarts) the present level of the screen controller.
  void StartNewGame();
  // Puts pieces on the board without a finger; returns how many the board took.
  int RestoreMoves(const std::vector<Move>& moves);
  // Plays the present level again, even a finished one.
  void ReStartGame();
  // Every board cell that needs a piece is covered.
  bool CheckWin() const;
  // No piece can be lifted or armed once the level is won.
  void DeleteBlockMatchContainer();
  void ShowRateAndScore();
  void ShowScore();
  // Calls `cb` after `time` seconds, as long as the game screen stays visible.
  void DoWaitFor(float time, Callback cb);

  // Buttons.
  void HitTip();
  void Option();
  void TipQuit();
  void ShowWin();
  void UpdateStarAndDiamondNum() {}

  // Hints.
  void updataHintsNum();
  void BeginShakeTip();
  void StopShakeTip();
  // Chapter name followed by the level number, as analytics knows the level.
  std::string LevelIdentifier() const;
  // How a piece's cell falls when the level is won: -1 to the left, 0 straight down, +1 to the right.
  static int LeftOrRight(int columns, bool fromZero, int column);
  // The board step: the play board of the grid, values and looks for every board position, then the
  // groups by piece number.
  void CreatBlockBoard(const LevelGrid& blocklist);
  // The tray step: one piece per non-empty group, laid out in the tray with its silhouette.
  void CreatBlockContainerBoard();

  // The mode name of the controller's game mode: "normal", "daily" or "rotate".
  static std::string ModeName(GameMode mode);

 private:
  void UpdateHints();
  void Win();
  void WinAnimation();
  void RewardStep();
  engine::Routine WaitThen(float time, Callback cb);
  // Keeps the pieces on the board as the level in play.
  void KeepLevel();

  // What the last win recorded, for the dialogs after it.
  WinRecord winRecord_;
  // A level was started since the screen last closed: closing it leaves that level.
  bool levelStarted_ = false;
};

// Opens the game screen straight on one level, as the program's --level does: mode "normal",
// "rotate" or "daily", chapter and level from 1. Daily chapters 1 to 3 are DailyEasy, DailyNormal
// and DailyHard. False (logged) when the game has not started or the selection does not exist.
bool OpenLevel(engine::World& world, const std::string& mode, int chapter, int level);

// Opens the game screen on a level grid of no chapter (the editor's "Play") in the normal or rotate
// mode; leaving or winning it shows `returnTo` again. False (logged) when the game has not started.
bool OpenPaintedLevel(engine::World& world, const LevelGrid& grid, GameMode mode, UIDialog* returnTo);

}  // namespace tessera
