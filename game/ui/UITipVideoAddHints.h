#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The offer of hints for a video. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UITipVideoAddHints : public UIDialog {
  ENGINE_COMPONENT(UITipVideoAddHints)
};

}  // namespace tessera
