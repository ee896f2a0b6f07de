/*
 * Leads from this guide to the next: the drag guide is opened from the close callback, not
 * alongside this dialog.
 */
#include "game/ui/UITipRotateGuide.h"

#include "game/ui/MenuScreens.h"
#include "game/flow/Navigator.h"

namespace tessera {

void UITipRotateGuide::Awake() {
  UIDialog::Awake();
  menus::Bind(Object(), "BtnNext", [this] { Next(); });
}

void UITipRotateGuide::Next() {
  Close(true, false, [this] {
    if (Navigator* nav = Navigator::Of(GetWorld())) nav->Open(ScreenId::tipDragGuide);
  });
}

}  // namespace tessera
