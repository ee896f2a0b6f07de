#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The notice that a share unlocks the rotate mode. For now it only opens and closes with the dialog base's behaviour;
// its contents and actions come with its own screen work.
class UITipShareUnlock : public UIDialog {
  ENGINE_COMPONENT(UITipShareUnlock)
};

}  // namespace tessera
