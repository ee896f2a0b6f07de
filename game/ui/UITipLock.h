#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The notice that the rotate mode is still locked. For now it only opens and closes with the dialog base's behaviour;
// its contents and actions come with its own screen work.
class UITipLock : public UIDialog {
  ENGINE_COMPONENT(UITipLock)
};

}  // namespace tessera
