#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The first-time guide for dragging. For now it only opens and closes with the dialog base's behaviour; its contents
// and actions come with its own screen work.
class UITipDragGuide : public UIDialog {
  ENGINE_COMPONENT(UITipDragGuide)
};

}  // namespace tessera
