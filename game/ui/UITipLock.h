#pragma once

#include "game/flow/UIDialog.h"

namespace engine {
class Text;
}

namespace tessera {

// The notice that the rotate mode is still locked, with the stars missing. Opened by no flow of the game.
class UITipLock : public UIDialog {
  ENGINE_COMPONENT(UITipLock)

 public:
  static constexpr int kRotateStars = 30;

  engine::Text* mDesc = nullptr;

  void Awake() override;
  void BeforeShow() override;
};

}  // namespace tessera
