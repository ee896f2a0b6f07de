#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The game screen. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UIGame : public UIDialog {
  ENGINE_COMPONENT(UIGame)
};

}  // namespace tessera
