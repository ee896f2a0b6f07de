/*
 * Closes the guide when BtnNext is pressed, with no follow-up to run.
 */
#include "game/ui/UITipDragGuide.h"

#include "game/ui/MenuScreens.h"

namespace tessera {

void UITipDragGuide::Awake() {
  UIDialog::Awake();
  menus::Bind(Object(), "BtnNext", [this] { Next(); });
}

void UITipDragGuide::Next() { Close(true, false, nullptr); }

}  // namespace tessera
