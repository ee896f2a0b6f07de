#pragma once

#include "game/flow/UIDialog.h"

namespace engine {
class Button;
}

namespace tessera {

// Shown on home's back key when there is no cross-promotion quit picture: stay, or leave (the app
// goes to the background; on the desktop the program ends).
class UIQuitWindow : public UIDialog {
  ENGINE_COMPONENT(UIQuitWindow)

 public:
  engine::Button* uiCloseBtn = nullptr;
  engine::Button* uiExitBtn = nullptr;

  void Awake() override;
  void OnExitBtn();
};

}  // namespace tessera
