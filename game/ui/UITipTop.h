#pragma once

#include <string>

#include "game/flow/UIDialog.h"

namespace engine {
class Text;
}

namespace tessera {

// The notice that a chapter has opened; it closes itself after four seconds.
class UITipTop : public UIDialog {
  ENGINE_COMPONENT(UITipTop)

 public:
  engine::Text* mDesc = nullptr;
  engine::Text* mBtnTxt = nullptr;

  void Awake() override;
  void SetDesc(const std::string& modename);
  void BeforeShow() override;
  // Starts the automatic close; there is no show callback to run.
  void AfterShow() override;
  // The button: leaves the result and the game for the chapter menu (or home, for a rotate chapter).
  void GoToBtn();
  void DoClose() override {}

 private:
  engine::Routine AutoClose();
};

}  // namespace tessera
