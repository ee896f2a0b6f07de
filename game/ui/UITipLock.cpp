#include "game/ui/UITipLock.h"

#include "engine/uigfx/Text.h"
#include "game/app/UIControl.h"
#include "game/ui/MenuScreens.h"

namespace tessera {

void UITipLock::Awake() {
  UIDialog::Awake();
  mDesc = menus::TextAt(Object(), "Desc");
}

void UITipLock::BeforeShow() {
  UIControl* c = UIControl::gUIControl(GetWorld());
  const int stars = c ? c->GetPresentStar() : 0;
  if (mDesc) mDesc->SetText("You need " + std::to_string(kRotateStars - stars) + " stars more to unlock Rotate Mode!");
}

}  // namespace tessera
