/*
 * Closes this dialog first and then, from its callback, the game screen; if the Navigator or that
 * screen is missing, nothing further happens.
 */
#include "game/ui/UITipQuit.h"

#include "game/ui/MenuScreens.h"
#include "game/flow/Navigator.h"

namespace tessera {

void UITipQuit::Awake() {
  UIDialog::Awake();
  menus::Bind(Object(), "BtnQuit", [this] { ClickToQuit(); });
}

void UITipQuit::ClickToQuit() {
  Close(true, false, [this] {
    Navigator* nav = Navigator::Of(GetWorld());
    if (UIDialog* game = nav ? nav->Find(ScreenId::game) : nullptr) game->Close(true, true, nullptr);
  });
}

}  // namespace tessera
