#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The login screen; closed at start-up, never shown by the game. For now it only opens and closes with the dialog
// base's behaviour; its contents and actions come with its own screen work.
class UILogin : public UIDialog {
  ENGINE_COMPONENT(UILogin)
};

}  // namespace tessera
