#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The level selection of the rotate mode. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UILevel_Rotate : public UIDialog {
  ENGINE_COMPONENT(UILevel_Rotate)
};

}  // namespace tessera
