#include "game/ui/UITipQuit.h"

#include "game/ui/MenuScreens.h"
#include "game/ui/Navigator.h"
#include "game/ui/UIGame.h"

namespace tessera {

void UITipQuit::Awake() {
  UIDialog::Awake();
  menus::Bind(Object(), "BtnQuit", [this] { ClickToQuit(); });
}

void UITipQuit::ClickToQuit() {
  Close(true, false, [this] {
    Navigator* nav = Navigator::Of(GetWorld());
    if (UIGame* game = nav ? nav->Find<UIGame>() : nullptr) game->Close(true, true, nullptr);
  });
}

}  // namespace tessera
