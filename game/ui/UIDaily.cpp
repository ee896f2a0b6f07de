/*
 * Shows today's three daily levels with their locks and done marks, and starts the one whose
 * button is pressed. Awake finds the widgets and binds the buttons, BeforeShow refreshes them from
 * the user and progress stores, and StartLevel puts the chosen level into the navigator's
 * selection before it closes the screen. The index 0, 1 or 2 ties a difficulty's text, mark and
 * task together.
 */
#include "game/ui/UIDaily.h"

#include <spdlog/spdlog.h>

#include "engine/uigfx/Text.h"
#include "game/ads/AdSdk.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/MenuScreens.h"
#include "game/flow/Navigator.h"

namespace tessera {

namespace {

// Today's daily level of a difficulty: 0 easy, 1 normal, 2 hard.
const std::optional<DataGameLevelSave>* Task(const DataGameUser& user, int which) {
  // The result points into the user's save, so a selection made from it refers to the stored
  // record and not to a copy. `which` indexes the array unchecked and must be 0 to 2.
  const DataGameUserSave& save = user.GetDataGameUser();
  const std::optional<DataGameLevelSave>* tasks[] = {&save.dailyEasyTask, &save.dailyNormalTask, &save.dailyHardTask};
  return tasks[which];
}

}  // namespace

void UIDaily::Awake() {
  UIDialog::Awake();
  engine::SceneObject& self = Object();
  mNormalLock = self.FindDeep("NormalLock");
  mHardLock = self.FindDeep("HardLock");
  mEasyLevelTxt = menus::TextAt(self, "EasyLevelTxt");
  mNormalLevelTxt = menus::TextAt(self, "NormalLevelTxt");
  mHardLevelTxt = menus::TextAt(self, "HardLevelTxt");
  mEasyLevelChecked = self.FindDeep("EasyLevelChecked");
  mNormalLevelChecked = self.FindDeep("NormalLevelChecked");
  mHardLevelChecked = self.FindDeep("HardLevelChecked");
  menus::Bind(self, "BtnEasy", [this] { DailyEasy(); });
  menus::Bind(self, "BtnNormal", [this] { DailyNormal(); });
  menus::Bind(self, "BtnHard", [this] { DailyHard(); });
}

void UIDaily::BeforeShow() {
  engine::World& world = GetWorld();
  // Both locks go up first and come off by the star count below: 75 stars free only the normal
  // level, 120 free the hard one too.
  if (mNormalLock) mNormalLock->SetActive(true);
  if (mHardLock) mHardLock->SetActive(true);
  const DataGameUser* user = DataGameUser::Instance(world);
  engine::Text* const texts[] = {mEasyLevelTxt, mNormalLevelTxt, mHardLevelTxt};
  engine::SceneObject* const marks[] = {mEasyLevelChecked, mNormalLevelChecked, mHardLevelChecked};
  for (int which = 0; which < 3; ++which) {
    // A missing store or a task not set for today counts as not done and reads "0/1".
    const auto* task = user ? Task(*user, which) : nullptr;
    const bool done = task && *task && (*task)->levelState == LevelState::isFinish;
    if (texts[which]) texts[which]->SetText(done ? "1/1" : "0/1");
    if (marks[which]) marks[which]->SetActive(done);
  }
  const DataGameProgress* progress = DataGameProgress::Instance(world);
  const int stars = progress ? progress->NormalStars() : 0;
  if (stars >= kNormalStars) {
    DailyNormalMode.isLock = false;
    if (mNormalLock) mNormalLock->SetActive(false);
    if (stars >= kHardStars) {
      DailyHardMode.isLock = false;
      if (mHardLock) mHardLock->SetActive(false);
    }
  }
}

void UIDaily::AfterShow() {
  UIDialog::AfterShow();
  if (AdSdk* ads = AdSdk::Instance(GetWorld())) ads->ShowSwitchMenuVideo();
}

void UIDaily::DailyEasy() { StartLevel(DailyEasyMode, 0); }
void UIDaily::DailyNormal() { StartLevel(DailyNormalMode, 1); }
void UIDaily::DailyHard() { StartLevel(DailyHardMode, 2); }

void UIDaily::StartLevel(DataGameModeSave& chapter, int which) {
  if (chapter.isLock) return;
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  const DataGameUser* user = DataGameUser::Instance(world);
  const auto* task = user ? Task(*user, which) : nullptr;
  if (!nav || !task || !*task) {
    spdlog::error("UIDaily: no {} level for today", chapter.gameModeName);
    return;
  }
  menus::ClickSound(world);
  PlaySelection selection = nav->Selected();
  // The selection holds the address of this screen's own chapter record, so the screen has to
  // outlive it. The game mode is carried over from the present selection.
  selection.chapter = &chapter;
  selection.levelId = (*task)->id;
  selection.dailyLevel = &**task;
  nav->Select(selection);
  // The game opens from the close callback, with this screen handed over as the `last` dialog.
  Close(true, false, [this, nav] { nav->Open(ScreenId::game, true, this); });
}

}  // namespace tessera
