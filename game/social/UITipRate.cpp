#include "game/social/UITipRate.h"

#include "engine/ui/Button.h"

namespace tessera {

void UITipRate::Awake() {
  UIDialog::Awake();
  if (engine::SceneObject* o = Object().FindDeep("BtnLater")) {
    if (auto* button = o->GetComponent<engine::Button>()) button->onClick.push_back([this] { CloseDialog(); });
  }
}

void UITipRate::CloseDialog() {
  Close(true, true, nullptr);
  if (Callback then = onClickCallback) then();
}

}  // namespace tessera
