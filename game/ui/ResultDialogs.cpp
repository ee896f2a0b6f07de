#include "game/ui/ResultDialogs.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/Navigator.h"
#include "game/ui/UIGame.h"
#include "game/ui/UITipTop.h"

namespace tessera::results {

namespace {

void CloseChapterNotice(const Navigator& nav) {
  if (UITipTop* notice = nav.Find<UITipTop>(); notice && notice->Object().ActiveInHierarchy()) {
    notice->Close(true, false, nullptr);
  }
}

}  // namespace

ResultValues ReadResultValues(engine::World& world) {
  ResultValues v;
  const Navigator* nav = Navigator::Of(world);
  const DataGameProgress* progress = DataGameProgress::Instance(world);
  const PlaySelection selected = nav ? nav->Selected() : PlaySelection{};
  if (!selected.chapter || !progress) return v;
  v.chapter = selected.chapter->gameModeName;
  v.level = progress->GetGameLevelData(v.chapter, selected.levelId);
  v.next = progress->GetGameLevelData(v.chapter, selected.levelId + 1);
  v.finished = progress->ChapterStars(v.chapter);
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
    const Navigator* nav = Navigator::Of(world);
    UIGame* game = nav ? nav->Find<UIGame>() : nullptr;
    if (!game) return;
    game->mFinish = false;
    game->StartNewGame();
    CloseChapterNotice(*nav);
  };
}

Callback NextLevel(engine::World& world) {
  return [&world] {
    Navigator* nav = Navigator::Of(world);
    const DataGameProgress* progress = DataGameProgress::Instance(world);
    UIGame* game = nav ? nav->Find<UIGame>() : nullptr;
    const DataGameModeSave* chapter = nav ? nav->Selected().chapter : nullptr;
    if (!game || !chapter || !progress) return;
    // Looked up now: the win has been recorded since the dialog opened.
    const DataGameLevelSave* next = progress->GetGameLevelData(chapter->gameModeName, nav->Selected().levelId + 1);
    if (next) {
      nav->SelectLevel(next->id);
      game->StartNewGame();
    } else {
      game->Close(true, true, nullptr);
    }
    CloseChapterNotice(*nav);
  };
}

}  // namespace tessera::results
