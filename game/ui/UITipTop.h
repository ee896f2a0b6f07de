#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The notice that a new chapter has opened. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UITipTop : public UIDialog {
  ENGINE_COMPONENT(UITipTop)
};

}  // namespace tessera
