#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The result dialog of the rotate mode. For now it only opens and closes with the dialog base's behaviour; its contents
// and actions come with its own screen work.
class UITipScore_Rotate : public UIDialog {
  ENGINE_COMPONENT(UITipScore_Rotate)
};

}  // namespace tessera
