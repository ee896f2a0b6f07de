#pragma once

#include <vector>

#include "game/flow/UIDialog.h"

namespace engine {
class Text;
class Tweener;
}  // namespace engine

namespace tessera {

struct DataGameModeSave;

// The offer to buy a locked rotate chapter with diamonds. Unlock plays the padlock's animation, then
// spends the price, opens the chapter and refreshes the rotate menu; with too few diamonds the offer
// gives way to the no-diamond notice and nothing is spent.
class UITipUnlock : public UIDialog {
  ENGINE_COMPONENT(UITipUnlock)

 public:
  UITipUnlock() = default;
  // Settings only: the widgets and the offered chapter belong to the original.
  UITipUnlock(const UITipUnlock& o) : UIDialog(o) {}

  std::vector<engine::Tweener*> mUnlockAni;
  std::vector<engine::SceneObject*> mUnlockAniElement;
  engine::SceneObject* mLockBox = nullptr;
  engine::SceneObject* mUnlockBox = nullptr;
  engine::Text* mPrice = nullptr;
  engine::Text* mChapterName = nullptr;
  const DataGameModeSave* gameMode = nullptr;

  void Awake() override;
  void BeforeShow() override;

  void SetGameMode(const DataGameModeSave& gamemode);
  void UnlockBtn();
  void OkBtn();

 private:
  engine::Routine Unlock();
  // One purchase per offer: a second press during the animation is ignored.
  bool unlocking_ = false;
};

}  // namespace tessera
