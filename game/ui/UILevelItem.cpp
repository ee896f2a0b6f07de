/*
 * Draws one level's button in the level grid and reports taps on it. Creat clones a layout
 * template and gives the copy its level number and click callback, while Awake looks up the child
 * objects and hooks up the button. The item stores no progress of its own: ShowState reads the
 * selected chapter's save on each call, so it has to be called again after the progress or the
 * chapter changes.
 */
#include "game/ui/UILevelItem.h"

#include <spdlog/spdlog.h>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/uigfx/Text.h"
#include "game/progress/DataGameProgress.h"
#include "game/flow/Navigator.h"

namespace tessera {

// Returns null, with an error logged, when the layout service, the template or its UILevelItem
// component is missing; callers must check for that.
UILevelItem* UILevelItem::Creat(engine::World& world, engine::SceneObject* parent, int levelid, CallbackOf<int> cbclick,
                                const std::string& templateName) {
  auto* layouts = world.Service<engine::LayoutLoader>();
  engine::SceneObject* copy = layouts ? layouts->Instantiate("Prefabs/" + templateName, parent) : nullptr;
  auto* item = copy ? copy->GetComponent<UILevelItem>() : nullptr;
  if (!item) {
    spdlog::error("UILevelItem: no item template Prefabs/{}", templateName);
    return nullptr;
  }
  copy->SetLocalPosition({0, 0});
  copy->SetLocalScale(1);
  item->gameLevelId = levelid;
  // The button handler looks at callback when a tap arrives, so it doesn't matter that it is
  // stored after the object was instantiated.
  item->callback = std::move(cbclick);
  return item;
}

void UILevelItem::Awake() {
  if (engine::SceneObject* o = Object().FindDeep("Num")) mTextLevelNum = o->GetComponent<engine::Text>();
  mLevelLock = Object().FindDeep("Lock");
  mLevelComplete = Object().FindDeep("Complete");
  mLevelGiftIcon = Object().FindDeep("Gift");
  mLevelLockIcon = Object().FindDeep("LockIcon");
  if (auto* button = Object().GetComponent<engine::Button>()) button->onClick.push_back([this] { OnClick(); });
}

void UILevelItem::ShowState() {
  engine::World& world = GetWorld();
  const Navigator* nav = Navigator::Of(world);
  const DataGameModeSave* chapter = nav ? nav->Selected().chapter : nullptr;
  const DataGameProgress* progress = DataGameProgress::Instance(world);
  const DataGameLevelSave* level =
      chapter && progress ? progress->GetGameLevelData(chapter->gameModeName, gameLevelId) : nullptr;
  if (!level) {
    spdlog::warn("UILevelItem: no level {} in the chapter being browsed", gameLevelId);
    // The item keeps its previous look when the save has no such level.
    return;
  }
  // Every tenth level carries a gift until it is finished. Level 10 shows the gift in place of the
  // lock icon while locked, the gift without a number once open, and its plain number with the
  // complete mark when finished.
  const bool tenth = level->id % 10 == 0;
  if (mTextLevelNum) mTextLevelNum->SetText(std::to_string(level->id));
  // Both icons go back to their defaults first, since the same item is redrawn for other chapters
  // and states; the cases below change them for tenth levels alone.
  if (mLevelGiftIcon) mLevelGiftIcon->SetActive(false);
  if (mLevelLockIcon) mLevelLockIcon->SetActive(true);
  switch (level->levelState) {
    case LevelState::isFinish:
      if (mLevelLock) mLevelLock->SetActive(false);
      if (mLevelComplete) mLevelComplete->SetActive(true);
      break;
    case LevelState::unLock:
      if (mLevelLock) mLevelLock->SetActive(false);
      if (mLevelComplete) mLevelComplete->SetActive(false);
      if (tenth) {
        if (mLevelGiftIcon) mLevelGiftIcon->SetActive(true);
        if (mTextLevelNum) mTextLevelNum->SetText("");  // the gift stands in for the number
      }
      break;
    case LevelState::isLock:
      if (mLevelLock) mLevelLock->SetActive(true);
      if (mLevelComplete) mLevelComplete->SetActive(false);
      if (tenth) {
        if (mLevelGiftIcon) mLevelGiftIcon->SetActive(true);
        if (mLevelLockIcon) mLevelLockIcon->SetActive(false);
      }
      break;
  }
}

void UILevelItem::OnClick() {
  if (callback) callback(gameLevelId);
}

}  // namespace tessera
