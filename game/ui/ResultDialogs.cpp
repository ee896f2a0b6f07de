/*
 * Gathers what a result dialog shows after a win and builds the callbacks for its retry and next
 * buttons. ReadResultValues takes the selection from the navigator and the records from the
 * progress store. The callbacks look up what they need again when they run, so they act on the
 * selection of that moment.
 */
#include "game/ui/ResultDialogs.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/flow/LevelRun.h"
#include "game/flow/Navigator.h"

namespace tessera::results {

namespace {

void CloseChapterNotice(const Navigator& nav) {
  if (UIDialog* notice = nav.Find(ScreenId::tipTop); notice && notice->Object().ActiveInHierarchy()) {
    notice->Close(true, false, nullptr);
  }
}

}  // namespace

ResultValues ReadResultValues(engine::World& world) {
  ResultValues v;
  const Navigator* nav = Navigator::Of(world);
  const DataGameProgress* progress = DataGameProgress::Instance(world);
  const PlaySelection selected = nav ? nav->Selected() : PlaySelection{};
  // Without a selected chapter or a progress store the defaults stay: an empty name, null levels
  // and nothing finished.
  if (!selected.chapter || !progress) return v;
  v.chapter = selected.chapter->gameModeName;
  v.level = progress->GetGameLevelData(v.chapter, selected.levelId);
  v.next = progress->GetGameLevelData(v.chapter, selected.levelId + 1);
  v.finished = progress->ChapterStars(v.chapter);
  v.replay = !LevelRun::LastWin(world).firstWin;
  return v;
}

void SetBarWidth(engine::SceneObject* bar, int shown, float full) {
  if (!bar) return;
  // The casts come before the division, since 30 / 60 in integers would be 0. With `full` at 400,
  // 30 levels give a width of 200.
  bar->SetSizeDelta({float(shown) / float(kChapterLevels) * full, bar->SizeDelta().y});
}

void ShowShareGroup(engine::World& world, engine::SceneObject* group) {
  const DataGameUser* user = DataGameUser::Instance(world);
  if (group) group->SetActive(user && user->CanShare());
}

Callback RetryLevel(engine::World& world) {
  return [&world] {
    Navigator* nav = Navigator::Of(world);
    if (!nav) return;
    nav->PlaySelectedLevel();
    CloseChapterNotice(*nav);
  };
}

Callback NextLevel(engine::World& world) {
  return [&world] {
    Navigator* nav = Navigator::Of(world);
    const DataGameProgress* progress = DataGameProgress::Instance(world);
    const DataGameModeSave* chapter = nav ? nav->Selected().chapter : nullptr;
    if (!chapter || !progress) return;
    const DataGameLevelSave* next = progress->GetGameLevelData(chapter->gameModeName, nav->Selected().levelId + 1);
    // With level 12 selected this is the record of 13. When the chapter has none, the game screen
    // closes instead of starting a level.
    if (next) {
      nav->SelectLevel(next->id);
      nav->PlaySelectedLevel();
    } else if (UIDialog* game = nav->Find(ScreenId::game)) {
      game->Close(true, true, nullptr);
    }
    CloseChapterNotice(*nav);
  };
}

}  // namespace tessera::results
