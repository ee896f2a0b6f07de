#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The in-game quit dialog. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UITipQuit : public UIDialog {
  ENGINE_COMPONENT(UITipQuit)
};

}  // namespace tessera
