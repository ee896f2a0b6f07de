#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The notice of too few diamonds. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UITipNoDiamond : public UIDialog {
  ENGINE_COMPONENT(UITipNoDiamond)
};

}  // namespace tessera
