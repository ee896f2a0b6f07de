#pragma once

#include "game/flow/UIDialog.h"

namespace engine {
class Text;
}

namespace tessera {

// Offers, at start, the level the player was in the middle of when the app was killed: Continue opens
// it with its pieces where they lay; New game forgets it.
class UITipContinue : public UIDialog {
  ENGINE_COMPONENT(UITipContinue)

 public:
  engine::Text* mDesc = nullptr;

  void Awake() override;
  void BeforeShow() override;
  void ContinueBtn();
  void NewGameBtn();
  // The back key is New game.
  void DoClose() override { NewGameBtn(); }
};

}  // namespace tessera
