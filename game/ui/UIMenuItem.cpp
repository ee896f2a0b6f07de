/*
 * Makes a chapter item from a layout template, fills its texts from the progress store and reports
 * taps through a callback. The record given at creation serves mainly as a key: each refresh and
 * each tap look the chapter up again by its name, so they work on the state stored at that moment.
 * The creator sets the record and callback before the first refresh, which the item does not start
 * itself.
 */
#include "game/ui/UIMenuItem.h"

#include <spdlog/spdlog.h>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/uigfx/Text.h"
#include "game/progress/DataGameProgress.h"

namespace tessera {

namespace {
engine::Text* TextAt(engine::SceneObject& root, const char* name) {
  engine::SceneObject* o = root.FindDeep(name);
  return o ? o->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

UIMenuItem* UIMenuItem::Creat(engine::World& world, engine::SceneObject* parent, const DataGameModeSave* modedata,
                              CallbackOf<const DataGameModeSave&> cbclick, const std::string& templateName) {
  auto* layouts = world.Service<engine::LayoutLoader>();
  engine::SceneObject* copy = layouts ? layouts->Instantiate("Prefabs/" + templateName, parent) : nullptr;
  // A missing layout loader, a missing template and a template without an item all end in the same
  // logged null, so callers need only one check.
  auto* item = copy ? copy->GetComponent<UIMenuItem>() : nullptr;
  if (!item) {
    spdlog::error("UIMenuItem: no item template Prefabs/{}", templateName);
    return nullptr;
  }
  copy->SetLocalPosition({0, 0});
  copy->SetLocalScale(1);
  item->gameMode = modedata;
  item->callback = std::move(cbclick);
  return item;
}

void UIMenuItem::Awake() {
  mLock = Object().FindDeep("Lock");
  mLockTxt = Object().FindDeep("LockTxt");
  mTextTitleMode = TextAt(Object(), "Title");
  mTextNum = TextAt(Object(), "Num");
  mTextUnLock = TextAt(Object(), "LockTxt");
  mTextChapter = TextAt(Object(), "Chapter");
  if (auto* button = Object().GetComponent<engine::Button>()) button->onClick.push_back([this] { OnClick(); });
}

// Reads just the name from gameMode, so that record must stay alive as long as the item does.
const DataGameModeSave* UIMenuItem::Lookup() const {
  if (!gameMode) return nullptr;
  const DataGameProgress* progress = DataGameProgress::Instance(GetWorld());
  const DataGameModeSave* found = progress ? progress->GetGameModeData(gameMode->gameModeName) : nullptr;
  if (!found) spdlog::warn("UIMenuItem: no chapter '{}'", gameMode->gameModeName);
  return found;
}

// Three won levels out of twenty give "3/20".
std::string UIMenuItem::FinishedText(const DataGameModeSave& chapter) {
  return std::to_string(chapter.WonLevels()) + "/" + std::to_string(chapter.levels.size());
}

// A failed lookup leaves the item as it was last drawn. The unlock text is written for an open
// chapter too, but its object is hidden by then.
void UIMenuItem::ShowState() {
  const DataGameModeSave* chapter = Lookup();
  if (!chapter) return;
  if (chapter->isLock) {
    if (mLock) mLock->SetActive(true);
    if (mLockTxt) mLockTxt->SetActive(true);
  } else {
    if (mLock) mLock->SetActive(false);
    if (mLockTxt) mLockTxt->SetActive(false);
    if (mTextTitleMode) mTextTitleMode->Object().SetAnchoredPosition(kOpenTitlePosition);
  }
  if (mTextTitleMode) mTextTitleMode->SetText(chapter->gameModeName);
  if (mTextChapter) mTextChapter->SetText(std::to_string(chapter->id));
  if (mTextUnLock) mTextUnLock->SetText(std::to_string(chapter->gameToUnLock) + " to unlock");
  if (mTextNum) mTextNum->SetText(FinishedText(*chapter));
}

// A locked chapter ignores the tap. The callback receives the record just found, not the pointer
// kept since creation.
void UIMenuItem::OnClick() {
  const DataGameModeSave* chapter = Lookup();
  if (!chapter || chapter->isLock) return;
  if (callback) callback(*chapter);
}

}  // namespace tessera
