#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The rating prompt. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UITipRate : public UIDialog {
  ENGINE_COMPONENT(UITipRate)
};

}  // namespace tessera
