#pragma once

#include "game/flow/UIDialog.h"

namespace tessera {

// Asks whether to leave the level; leaving closes the game screen and reopens the screen before it.
class UITipQuit : public UIDialog {
  ENGINE_COMPONENT(UITipQuit)

 public:
  void Awake() override;
  void ClickToQuit();
};

}  // namespace tessera
