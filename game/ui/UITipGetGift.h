#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The gift dialog. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UITipGetGift : public UIDialog {
  ENGINE_COMPONENT(UITipGetGift)
};

}  // namespace tessera
