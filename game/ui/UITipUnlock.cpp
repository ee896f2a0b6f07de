/*
 * Sells a locked chapter for diamonds. SetGameMode supplies the offer, UnlockBtn checks the price
 * against the balance, and the Unlock coroutine plays the animation before it pays and opens the
 * chapter. LockBox and UnlockBox show which side of the purchase the dialog is on, and BeforeShow
 * puts both back for the next offer.
 */
#include "game/ui/UITipUnlock.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/tween/Tweener.h"
#include "engine/uigfx/Text.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/MenuScreens.h"
#include "game/flow/Navigator.h"

namespace tessera {

void UITipUnlock::Awake() {
  UIDialog::Awake();
  engine::SceneObject& self = Object();
  mLockBox = self.FindDeep("LockBox");
  mUnlockBox = self.FindDeep("UnlockBox");
  mPrice = menus::TextAt(self, "Price");
  mChapterName = menus::TextAt(self, "Chapter");
  if (engine::SceneObject* ani = self.FindDeep("UnlockAni")) {
    for (engine::Tweener* t : ani->GetComponentsInChildren<engine::Tweener>(true)) {
      mUnlockAni.push_back(t);
      // One object may carry several tweeners; it is listed once, while each tweener goes into
      // mUnlockAni.
      if (std::find(mUnlockAniElement.begin(), mUnlockAniElement.end(), &t->Object()) == mUnlockAniElement.end()) {
        mUnlockAniElement.push_back(&t->Object());
      }
    }
  }
  menus::Bind(self, "BtnUnlock", [this] { UnlockBtn(); });
  menus::Bind(self, "BtnOK", [this] { OkBtn(); });
}

void UITipUnlock::BeforeShow() {
  unlocking_ = false;
  for (engine::Tweener* t : mUnlockAni) {
    // Stopped first, then set to the start pose, so an animation played for an earlier offer does
    // not show its end state.
    t->SetEnabled(false);
    t->Sample(0);
  }
  for (engine::SceneObject* o : mUnlockAniElement) {
    if (!o->ActiveSelf()) o->SetActive(true);
  }
  if (mLockBox) mLockBox->SetActive(true);
  if (mUnlockBox) mUnlockBox->SetActive(false);
}

void UITipUnlock::SetGameMode(const DataGameModeSave& gamemode) {
  // Keeps a pointer and not a copy, so the entry has to outlive the offer, including the wait
  // inside Unlock.
  gameMode = &gamemode;
  if (mPrice) mPrice->SetText(std::to_string(gamemode.gameToUnLock));
  if (mChapterName) mChapterName->SetText(gamemode.gameModeName);
}

void UITipUnlock::UnlockBtn() {
  if (unlocking_ || !gameMode) return;
  // The stores never hand out a price below 0; should one come, buying must not pay.
  if (gameMode->gameToUnLock < 0) {
    spdlog::error("UITipUnlock: '{}' has the price {}; it cannot be bought", gameMode->gameModeName,
                  gameMode->gameToUnLock);
    return;
  }
  const DataGameUser* user = DataGameUser::Instance(GetWorld());
  // A balance equal to the price is enough: 50 diamonds buy a chapter that costs 50.
  if (user && user->GetDataGameUser().Diamonds >= gameMode->gameToUnLock) {
    // Set before the coroutine starts, so a second press cannot start another payment; BeforeShow
    // clears it.
    unlocking_ = true;
    StartCoroutine(Unlock());
    return;
  }
  Close(true, false, [this] {
    if (Navigator* nav = Navigator::Of(GetWorld())) nav->Open(ScreenId::tipNoDiamond);
  });
}

engine::Routine UITipUnlock::Unlock() {
  float length = 0;
  for (engine::Tweener* t : mUnlockAni) {
    t->PlayForward();
    // The wait covers the tweener that ends last, delay included: 0.5 s after a 0.2 s delay and
    // 0.3 s after 0.6 s give 0.9 s.
    length = std::max(length, t->duration + t->delay);
  }
  co_await engine::WaitForSeconds{length};
  engine::World& world = GetWorld();
  DataGameUser* user = DataGameUser::Instance(world);
  DataGameProgress* progress = DataGameProgress::Instance(world);
  // The stores are fetched and the offer is checked after the wait, because things may have
  // changed during the animation. Leaving here spends nothing.
  if (!user || !progress || !gameMode || gameMode->gameToUnLock < 0) co_return;
  // Copied so that the log line below does not depend on what OpenGameMode does to the entry.
  const std::string chapter = gameMode->gameModeName;
  user->AddUserDiamonds(-gameMode->gameToUnLock);
  progress->OpenGameMode(chapter);
  spdlog::info("Unlocked {}; {} diamonds left", chapter, user->GetDataGameUser().Diamonds);
  if (mLockBox) mLockBox->SetActive(false);
  if (mUnlockBox) mUnlockBox->SetActive(true);
}

void UITipUnlock::OkBtn() { Close(true, true, nullptr); }

}  // namespace tessera
