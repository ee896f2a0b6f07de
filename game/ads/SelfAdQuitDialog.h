#pragma once

#include "game/ads/SelfAdDialog.h"

namespace tessera {

// The quit dialog with a promotion picture: stay closes it, leave closes it and sends the app away.
// It ignores the back key.
class SelfAdQuitDialog : public SelfAdDialog {
  ENGINE_COMPONENT(SelfAdQuitDialog)

 public:
  engine::Button* uiExitBtn = nullptr;
  engine::SceneObject* uiChild = nullptr;

  void ShowQuitDialog();
  void OnExitBtn();

 protected:
  void Awake() override;

 private:
  engine::Routine PictureRoutine();
};

}  // namespace tessera
