#pragma once

#include "game/flow/UIDialog.h"

namespace tessera {

// The notice shown while a rewarded video opens; its OK button or the reward check closes it.
class UITipVideoOpen : public UIDialog {
  ENGINE_COMPONENT(UITipVideoOpen)
};

}  // namespace tessera
