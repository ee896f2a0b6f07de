#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The notice shown while a rewarded video opens. For now it only opens and closes with the dialog base's behaviour; its
// contents and actions come with its own screen work.
class UITipVideoOpen : public UIDialog {
  ENGINE_COMPONENT(UITipVideoOpen)
};

}  // namespace tessera
