#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The daily challenge screen. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UIDaily : public UIDialog {
  ENGINE_COMPONENT(UIDaily)
};

}  // namespace tessera
