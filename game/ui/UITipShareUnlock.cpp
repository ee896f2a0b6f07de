#include "game/ui/UITipShareUnlock.h"

#include "game/social/FBSdk.h"
#include "game/ui/MenuScreens.h"

namespace tessera {

void UITipShareUnlock::Awake() {
  UIDialog::Awake();
  menus::Bind(Object(), "BtnShare", [this] { FBShare(); });
}

void UITipShareUnlock::FBShare() {
  if (FBSdk* fb = FBSdk::Instance(GetWorld())) fb->Share();
}

}  // namespace tessera
