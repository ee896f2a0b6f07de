#pragma once

#include "game/flow/UIDialog.h"

namespace tessera {

// The notice that no rewarded video is available now; its OK button closes it.
class UITipVideoUnavailable : public UIDialog {
  ENGINE_COMPONENT(UITipVideoUnavailable)
};

}  // namespace tessera
