#pragma once

#include "game/flow/UIDialog.h"

namespace tessera {

// The first of the two guides before the first rotate level: tapping turns a piece. Next leads to the
// drag guide; the back key only closes it.
class UITipRotateGuide : public UIDialog {
  ENGINE_COMPONENT(UITipRotateGuide)

 public:
  void Awake() override;
  void Next();
};

}  // namespace tessera
