/*
 * Presents the result of a rotate level, with the chapter's progress as a number and a bar, and
 * leads on to a retry, the next level or a share. It runs like UITipScore: Awake finds the
 * widgets, BeforeShow fills them from one reading of the result values, and a wallet event
 * refreshes the share group alone. Widgets missing from the layout are skipped, so the rest still
 * shows.
 */
#include "game/ui/UITipScore_Rotate.h"

#include "engine/uigfx/Text.h"
#include "game/progress/DataGameUser.h"
#include "game/social/FBSdk.h"
#include "game/ui/MenuScreens.h"
#include "game/ui/ResultDialogs.h"

namespace tessera {

void UITipScore_Rotate::Awake() {
  UIDialog::Awake();
  engine::SceneObject& self = Object();
  mDiamond = self.FindDeep("Diamond");
  mGetAllDiamond = self.FindDeep("GetAllDiamond");
  mNotGetAllDiamond = self.FindDeep("NotGetAllDiamond");
  mProgressDiamondNum = menus::TextAt(self, "ProgressDiamondNum");
  mPresentDiamondNum = menus::TextAt(self, "PresentDiamondNum");
  mDiamondProgressBar = self.FindDeep("DiamondProgressBar");
  mRewardInfo = menus::TextAt(self, "RewardInfo");
  engine::SceneObject* next = self.FindDeep("BtnNext");
  // Searched for under BtnNext only, since other buttons may have a "Label" too.
  mNextLevelBtn = next ? menus::TextAt(*next, "Label") : nullptr;
  mCanShare = self.FindDeep("CanShare");
  menus::Bind(self, "BtnRetry", [this] { ClickToRetry(); });
  menus::Bind(self, "BtnNext", [this] { ClickToNextLevel(); });
  menus::Bind(self, "BtnShare", [this] { FBShare(); });
}

void UITipScore_Rotate::BeforeShow() {
  engine::World& world = GetWorld();
  UpdateBtnState();
  // The win's diamond was paid when the level was won.
  const results::ResultValues v = results::ReadResultValues(world);
  const int n = v.Shown();
  if (mProgressDiamondNum) mProgressDiamondNum->SetText(std::to_string(n));
  // This text is fixed and does not follow n; only the progress number and the bar do.
  if (mPresentDiamondNum) mPresentDiamondNum->SetText("+60");
  results::SetBarWidth(mDiamondProgressBar, n, kBarWidth);
  if (mNextLevelBtn) mNextLevelBtn->SetText(v.next ? "Next" : "Menu");
  // Exactly one of the two objects is shown: GetAllDiamond when no next level follows,
  // NotGetAllDiamond otherwise. The choice rests on v.next, not on the count n.
  if (mGetAllDiamond) mGetAllDiamond->SetActive(!v.next);
  if (mNotGetAllDiamond) mNotGetAllDiamond->SetActive(v.next != nullptr);
}

void UITipScore_Rotate::UpdateBtnState() { results::ShowShareGroup(GetWorld(), mCanShare); }

void UITipScore_Rotate::ClickToRetry() { Close(true, false, results::RetryLevel(GetWorld())); }

// NextLevel runs before the close begins, and its result becomes the close's follow-up.
void UITipScore_Rotate::ClickToNextLevel() { Close(true, false, results::NextLevel(GetWorld())); }

void UITipScore_Rotate::FBShare() {
  if (FBSdk* fb = FBSdk::Instance(GetWorld())) fb->Share();
}

}  // namespace tessera
