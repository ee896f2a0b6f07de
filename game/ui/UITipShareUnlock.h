#pragma once

#include "game/flow/UIDialog.h"

namespace tessera {

// The rotate mode opens after the first share: this notice says so and offers the share.
class UITipShareUnlock : public UIDialog {
  ENGINE_COMPONENT(UITipShareUnlock)

 public:
  void Awake() override;
  void FBShare();
};

}  // namespace tessera
