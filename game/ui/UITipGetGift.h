#pragma once

#include <string>

#include "game/progress/Define.h"
#include "game/flow/UIDialog.h"

namespace engine {
class Text;
}

namespace tessera {

// The gift dialog: tells the player of hints or diamonds that whoever earned them has already put in the
// wallet, in the same save as the event that earned them.
class UITipGetGift : public UIDialog {
  ENGINE_COMPONENT(UITipGetGift)

 public:
  engine::SceneObject* mGiftBulb = nullptr;
  engine::SceneObject* mGiftHint = nullptr;
  engine::SceneObject* mGiftDiamond = nullptr;
  engine::SceneObject* mGiftDone = nullptr;  // in the gift's place when there is nothing to give
  engine::Text* mTipsNum = nullptr;
  engine::Text* mTipsDesc = nullptr;
  GiftType giftType = GiftType::hint;
  int tipsNum = 0;
  Callback onClickCallback;

  void Awake() override;

  // Fills the dialog; callers open it first. Clears onClickCallback, so a follow-up is set afterwards.
  void SetGift(GiftType type, int giftnum, std::string desc);
  void SetClickCallback(Callback cb) { onClickCallback = std::move(cb); }
  // The confirm button: closes, then runs the follow-up.
  void OKBtn();
  // The back key never dismisses a gift.
  void DoClose() override {}
};

}  // namespace tessera
