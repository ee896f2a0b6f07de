/*
 * Presents the result of a normal level and leads on to a retry, the next level or a share.
 * BeforeShow reads the result values once and derives the number, fraction, bar and closing
 * sentence from them. The share group is set up there and again on each wallet event, so it
 * follows a reward that arrives while the dialog is open.
 */
#include "game/ui/UITipScore.h"

#include "engine/uigfx/Text.h"
#include "game/social/FBSdk.h"
#include "game/ui/MenuScreens.h"
#include "game/ui/ResultDialogs.h"

namespace tessera {

void UITipScore::Awake() {
  UIDialog::Awake();
  engine::SceneObject& self = Object();
  mPresentStarNum = menus::TextAt(self, "PresentStarNum");
  mPresentStarProgress = menus::TextAt(self, "PresentStarProgress");
  mStarProgressBar = self.FindDeep("StarProgressBar");
  mReststarInfo = menus::TextAt(self, "RestStarInfo");
  engine::SceneObject* next = self.FindDeep("BtnNext");
  // "Label" is searched for under BtnNext, not under the whole dialog, so another button's label
  // cannot be taken.
  mNextLevelBtn = next ? menus::TextAt(*next, "Label") : nullptr;
  mCanShare = self.FindDeep("CanShare");
  mCannotShare = self.FindDeep("CannotShare");
  menus::Bind(self, "BtnRetry", [this] { ClickToRetry(); });
  menus::Bind(self, "BtnNext", [this] { ClickToNextLevel(); });
  menus::Bind(self, "BtnShare", [this] { FBShare(); });
}

void UITipScore::BeforeShow() {
  engine::World& world = GetWorld();
  if (mCannotShare) mCannotShare->SetActive(false);
  UpdateBtnState();
  const results::ResultValues v = results::ReadResultValues(world);
  const int n = v.Shown();
  if (mPresentStarNum) mPresentStarNum->SetText(std::to_string(n));
  // The 60 is written out here, while the missing stars below come from results::kChapterLevels; a
  // change of chapter size has to touch both.
  if (mPresentStarProgress) mPresentStarProgress->SetText(std::to_string(n) + "/60");
  results::SetBarWidth(mStarProgressBar, n, kBarWidth);
  std::string rest = "Collect more " + std::to_string(results::kChapterLevels - n) + " stars to complete the " +
                     v.chapter + " levels!";
  // Without a next level the button reads "Menu" and the sentence about missing stars gives way to
  // the completion text, whatever n is.
  if (v.next) {
    if (mNextLevelBtn) mNextLevelBtn->SetText("Next");
  } else {
    if (mNextLevelBtn) mNextLevelBtn->SetText("Menu");
    rest = v.chapter + " levels complete!";
  }
  if (mReststarInfo) mReststarInfo->SetText(rest);
}

void UITipScore::UpdateBtnState() { results::ShowShareGroup(GetWorld(), mCanShare); }

// RetryLevel is called right away, before the dialog closes; what it returns is handed to Close as
// the follow-up.
void UITipScore::ClickToRetry() { Close(true, false, results::RetryLevel(GetWorld())); }

void UITipScore::ClickToNextLevel() { Close(true, false, results::NextLevel(GetWorld())); }

void UITipScore::FBShare() {
  if (FBSdk* fb = FBSdk::Instance(GetWorld())) fb->Share();
}

}  // namespace tessera
