#pragma once

#include "game/flow/UIDialog.h"

namespace tessera {

// The login screen; closed at start-up and never shown by the game. Shown, it plays the menu music.
class UILogin : public UIDialog {
  ENGINE_COMPONENT(UILogin)

 public:
  void BeforeShow() override;
};

}  // namespace tessera
