/*
 * Fills the gift dialog with either an amount and its icon or a notice that nothing is left today,
 * then closes on OK and runs the caller's follow-up. It only displays: no amount is added to the
 * wallet here.
 */
#include "game/ui/UITipGetGift.h"

#include "engine/ui/Button.h"
#include "engine/uigfx/Text.h"

namespace tessera {

namespace {
engine::Text* TextAt(engine::SceneObject& root, const char* name) {
  engine::SceneObject* o = root.FindDeep(name);
  return o ? o->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

void UITipGetGift::Awake() {
  UIDialog::Awake();
  mGiftBulb = Object().FindDeep("GiftBulb");
  mGiftHint = Object().FindDeep("GiftHint");
  mGiftDiamond = Object().FindDeep("GiftDiamond");
  mGiftDone = Object().FindDeep("GiftDone");
  mTipsNum = TextAt(Object(), "TipsNum");
  mTipsDesc = TextAt(Object(), "TipsDesc");
  if (engine::SceneObject* ok = Object().FindDeep("BtnOK")) {
    if (auto* button = ok->GetComponent<engine::Button>()) button->onClick.push_back([this] { OKBtn(); });
  }
}

// A giftnum of 0 selects the notice: GiftDone appears, GiftBulb is hidden and the caller's desc is
// replaced. A giftnum of 2 with type hint shows the hint icon and "+2".
void UITipGetGift::SetGift(GiftType type, int giftnum, std::string desc) {
  giftType = type;
  if (mGiftDone) mGiftDone->SetActive(giftnum == 0);
  if (giftnum != 0) {
    if (mGiftBulb) mGiftBulb->SetActive(true);
    if (mGiftHint) mGiftHint->SetActive(type == GiftType::hint);
    if (mGiftDiamond) mGiftDiamond->SetActive(type == GiftType::diamond);
    tipsNum = giftnum;
    if (mTipsNum) mTipsNum->SetText("+" + std::to_string(giftnum));
  } else {
    if (mGiftBulb) mGiftBulb->SetActive(false);
    tipsNum = 0;
    desc = "You have already solved it.\nCome back tomorrow!";
  }
  if (mTipsDesc) mTipsDesc->SetText(desc);
  // Drops the follow-up of an earlier gift, which would otherwise run again on this one's OK.
  onClickCallback = nullptr;
}

void UITipGetGift::OKBtn() {
  // The gift is in the wallet already, and the screens showing counts heard of it.
  Close(true, false, [this] {
    // The follow-up runs from a local copy, so it may call SetGift or SetClickCallback on this
    // dialog without destroying itself midway.
    if (Callback follow = onClickCallback) follow();
  });
}

}  // namespace tessera
