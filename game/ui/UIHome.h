#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The home screen. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UIHome : public UIDialog {
  ENGINE_COMPONENT(UIHome)
};

}  // namespace tessera
