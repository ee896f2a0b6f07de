#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The notice that no video is available now. For now it only opens and closes with the dialog base's behaviour; its
// contents and actions come with its own screen work.
class UITipVideoUnavailable : public UIDialog {
  ENGINE_COMPONENT(UITipVideoUnavailable)
};

}  // namespace tessera
