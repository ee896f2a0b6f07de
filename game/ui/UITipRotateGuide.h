#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The first-time guide for rotating. For now it only opens and closes with the dialog base's behaviour; its contents
// and actions come with its own screen work.
class UITipRotateGuide : public UIDialog {
  ENGINE_COMPONENT(UITipRotateGuide)
};

}  // namespace tessera
