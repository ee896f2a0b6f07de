#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The offer to buy a rotate chapter with diamonds. For now it only opens and closes with the dialog base's behaviour;
// its contents and actions come with its own screen work.
class UITipUnlock : public UIDialog {
  ENGINE_COMPONENT(UITipUnlock)
};

}  // namespace tessera
