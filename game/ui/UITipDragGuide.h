#pragma once

#include "game/flow/UIDialog.h"

namespace tessera {

// The second guide before the first rotate level: dragging places a piece.
class UITipDragGuide : public UIDialog {
  ENGINE_COMPONENT(UITipDragGuide)

 public:
  void Awake() override;
  void Next();
};

}  // namespace tessera
