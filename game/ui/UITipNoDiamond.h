#pragma once

#include "game/flow/UIDialog.h"

namespace tessera {

// Too few diamonds for a chapter; offers the share while today's share reward is due.
class UITipNoDiamond : public UIDialog {
  ENGINE_COMPONENT(UITipNoDiamond)

 public:
  engine::SceneObject* mBtn = nullptr;

  void Awake() override;
  void BeforeShow() override;
  void FBShare();
};

}  // namespace tessera
