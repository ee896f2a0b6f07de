#include "game/ui/UITipRotateGuide.h"

#include "game/app/UIControl.h"
#include "game/ui/MenuScreens.h"

namespace tessera {

void UITipRotateGuide::Awake() {
  UIDialog::Awake();
  menus::Bind(Object(), "BtnNext", [this] { Next(); });
}

void UITipRotateGuide::Next() {
  Close(true, false, [this] {
    if (UIControl* c = UIControl::gUIControl(GetWorld())) c->ShowTipDragGuide(true, nullptr, nullptr);
  });
}

}  // namespace tessera
