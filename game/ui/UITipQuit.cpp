#include "game/ui/UITipQuit.h"

#include "game/app/UIControl.h"
#include "game/ui/MenuScreens.h"
#include "game/ui/UIGame.h"

namespace tessera {

void UITipQuit::Awake() {
  UIDialog::Awake();
  menus::Bind(Object(), "BtnQuit", [this] { ClickToQuit(); });
}

void UITipQuit::ClickToQuit() {
  Close(true, false, [this] {
    UIControl* c = UIControl::gUIControl(GetWorld());
    if (c && c->uigame) c->uigame->Close(true, true, nullptr);
  });
}

}  // namespace tessera
