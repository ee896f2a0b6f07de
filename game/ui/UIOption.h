#pragma once

#include "game/flow/UIDialog.h"

namespace engine {
class Toggle;
}

namespace tessera {

// Options: the sound-effect and music switches, stored and applied at once, and the share group while
// today's share reward is due. Closed by its OK button or the back key.
class UIOption : public UIDialog {
  ENGINE_COMPONENT(UIOption)

 public:
  engine::Toggle* ToggleSound = nullptr;
  engine::Toggle* ToggleMusic = nullptr;
  engine::SceneObject* mCanShare = nullptr;
  engine::SceneObject* mCannotShare = nullptr;

  void Awake() override;
  void Start() override;
  void BeforeShow() override;
  void AfterShow() override;
  void OnStoreChanged(StoreEvent event) override {
    if (event == StoreEvent::wallet) UpdateBtnState();
  }

  void ClickToggleSound(bool isOn);
  void ClickToggleMusic(bool isOn);
  void FBShare();
  void UpdateBtnState();
};

}  // namespace tessera
