#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The options dialog. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UIOption : public UIDialog {
  ENGINE_COMPONENT(UIOption)
};

}  // namespace tessera
