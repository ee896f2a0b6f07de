#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The daily-login streak dialog. For now it only opens and closes with the dialog base's behaviour; its contents and
// actions come with its own screen work.
class UITipDailyLogin : public UIDialog {
  ENGINE_COMPONENT(UITipDailyLogin)
};

}  // namespace tessera
