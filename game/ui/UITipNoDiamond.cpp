/*
 * Offers a share from the no-diamond notice: BeforeShow lets the shared results helper set up the
 * Share group, and the button calls the SDK.
 */
#include "game/ui/UITipNoDiamond.h"

#include "game/social/FBSdk.h"
#include "game/ui/MenuScreens.h"
#include "game/ui/ResultDialogs.h"

namespace tessera {

void UITipNoDiamond::Awake() {
  UIDialog::Awake();
  mBtn = Object().FindDeep("Share");
  menus::Bind(Object(), "BtnShare", [this] { FBShare(); });
}

void UITipNoDiamond::BeforeShow() { results::ShowShareGroup(GetWorld(), mBtn); }

void UITipNoDiamond::FBShare() {
  if (FBSdk* fb = FBSdk::Instance(GetWorld())) fb->Share();
}

}  // namespace tessera
