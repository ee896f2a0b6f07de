#include "game/ui/UILogin.h"

#include "game/app/UIControl.h"

namespace tessera {

void UILogin::BeforeShow() {
  if (UIControl* c = UIControl::gUIControl(GetWorld())) c->MusicIsNormal();
}

}  // namespace tessera
