#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The quit window shown when no cross-promotion quit picture is available. For now it only opens and closes with the
// dialog base's behaviour; its contents and actions come with its own screen work.
class UIQuitWindow : public UIDialog {
  ENGINE_COMPONENT(UIQuitWindow)
};

}  // namespace tessera
