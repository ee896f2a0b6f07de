#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The result dialog of the normal mode. For now it only opens and closes with the dialog base's behaviour; its contents
// and actions come with its own screen work.
class UITipScore : public UIDialog {
  ENGINE_COMPONENT(UITipScore)
};

}  // namespace tessera
