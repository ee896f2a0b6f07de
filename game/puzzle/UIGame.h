#pragma once

#include <string>
#include <vector>

#include "game/app/UIDialog.h"
#include "game/level/LevelText.h"
#include "game/progress/Define.h"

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

  LevelGrid blockList;
  std::vector<std::vector<UIBlock*>> blockCombinationInBoardList;
  std::vector<UIBlockContainer*> blockContainerList;
  const DataGameModeSave* gameMode = nullptr;  // the chapter record of the level last started
  int gameLevelId = 0;
  bool mFinish = false;
  bool mWin = false;

  void Awake() override;
  void BeforeShow() override;

  // Starts (or restarts) the present level of the screen controller.
  void StartNewGame();
  // The board step: values and looks for every board position, then the groups by piece number.
  void CreatBlockBoard(const LevelGrid& blocklist);
  // The tray step: one piece per non-empty group, laid out in the tray with its silhouette.
  void CreatBlockContainerBoard();

  // A piece settled. Hints come later.
  void StopShakeTip() {}

  // The mode name of the controller's game mode: "normal", "daily" or "rotate".
  static std::string ModeName(GameMode mode);
};

// Opens the game screen straight on one level, as the program's --level does: mode "normal",
// "rotate" or "daily", chapter and level from 1. Daily chapters 1 to 3 are DailyEasy, DailyNormal
// and DailyHard. False (logged) when the game has not started or the selection does not exist.
bool OpenLevel(engine::World& world, const std::string& mode, int chapter, int level);

}  // namespace tessera
