#include "game/ui/ResultDialogs.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/app/UIControl.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/UIGame.h"
#include "game/ui/UITipTop.h"

namespace tessera::results {

namespace {

void CloseChapterNotice(UIControl& c) {
  if (c.uiTipTop && c.uiTipTop->Object().ActiveInHierarchy()) c.uiTipTop->Close(true, false, nullptr);
}

}  // namespace

ResultValues ReadResultValues(engine::World& world) {
  ResultValues v;
  UIControl* c = UIControl::gUIControl(world);
  const DataGameProgress* progress = DataGameProgress::Instance(world);
  if (!c || !c->mPresentMode || !progress) return v;
  v.chapter = c->mPresentMode->gameModeName;
  v.level = progress->GetGameLevelData(v.chapter, c->mPresentLevelId);
  v.next = progress->GetGameLevelData(v.chapter, c->mPresentLevelId + 1);
  v.finished = c->GetGameModeLevelStar(v.chapter);
  v.replay = v.level && v.level->levelState == LevelState::isFinish;
  return v;
}

void SetBarWidth(engine::SceneObject* bar, int shown, float full) {
  if (!bar) return;
  bar->SetSizeDelta({float(shown) / float(kChapterLevels) * full, bar->SizeDelta().y});
}

void ShowShareGroup(engine::World& world, engine::SceneObject* group) {
  const DataGameUser* user = DataGameUser::Instance(world);
  if (group) group->SetActive(user && user->CanShare());
}

Callback RetryLevel(engine::World& world) {
  return [&world] {
    UIControl* c = UIControl::gUIControl(world);
    if (!c || !c->uigame) return;
    c->uigame->mFinish = false;
    c->uigame->StartNewGame();
    CloseChapterNotice(*c);
  };
}

Callback NextLevel(engine::World& world) {
  return [&world] {
    UIControl* c = UIControl::gUIControl(world);
    const DataGameProgress* progress = DataGameProgress::Instance(world);
    if (!c || !c->uigame || !c->mPresentMode || !progress) return;
    // Looked up now: the win has been recorded since the dialog opened.
    const DataGameLevelSave* next = progress->GetGameLevelData(c->mPresentMode->gameModeName, c->mPresentLevelId + 1);
    if (next) {
      c->mPresentLevelId = next->id;
      c->uigame->StartNewGame();
    } else {
      c->uigame->Close(true, true, nullptr);
    }
    CloseChapterNotice(*c);
  };
}

}  // namespace tessera::results
