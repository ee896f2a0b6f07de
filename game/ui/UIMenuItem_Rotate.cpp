/*
 * Adapts the chapter item to chapters that are bought: a price takes the place of the star text.
 * It reuses the base class for creation, lookup and the finished count, but draws and handles taps
 * itself. A tap on a locked chapter only passes it to the navigator's unlock offer; the chapter
 * callback runs for open chapters alone.
 */
#include "game/ui/UIMenuItem_Rotate.h"

#include "engine/uigfx/Text.h"
#include "game/flow/Navigator.h"

namespace tessera {

UIMenuItem_Rotate* UIMenuItem_Rotate::Creat(engine::World& world, engine::SceneObject* parent,
                                            const DataGameModeSave* modedata,
                                            CallbackOf<const DataGameModeSave&> cbclick) {
  // The base returns whatever item the template holds; the cast gives null if that is not a rotate
  // item.
  return dynamic_cast<UIMenuItem_Rotate*>(
      UIMenuItem::Creat(world, parent, modedata, std::move(cbclick), "UIMenuItem_Rotate"));
}

void UIMenuItem_Rotate::Awake() {
  UIMenuItem::Awake();
  // The base has just looked these up; cleared, they keep this item free of the star text.
  mLockTxt = nullptr;
  mTextUnLock = nullptr;
  engine::SceneObject* price = Object().FindDeep("Price");
  mTextPrice = price ? price->GetComponent<engine::Text>() : nullptr;
}

void UIMenuItem_Rotate::ShowState() {
  const DataGameModeSave* chapter = Lookup();
  if (!chapter) return;
  gameMode = chapter;
  if (mLock) mLock->SetActive(chapter->isLock);
  if (mTextTitleMode) mTextTitleMode->SetText(chapter->gameModeName);
  if (mTextChapter) mTextChapter->SetText(std::to_string(chapter->id));
  if (mTextPrice) mTextPrice->SetText("$ " + std::to_string(chapter->gameToUnLock));
  if (mTextNum) mTextNum->SetText(FinishedText(*chapter));
}

void UIMenuItem_Rotate::OnClick() {
  const DataGameModeSave* chapter = Lookup();
  if (!chapter) return;
  if (!chapter->isLock) {
    if (callback) callback(*chapter);
    return;
  }
  // Nothing is unlocked here, so the lock stays until a later ShowState reads a changed record.
  Navigator* nav = Navigator::Of(GetWorld());
  if (nav) nav->OfferUnlock(*chapter);
}

}  // namespace tessera
