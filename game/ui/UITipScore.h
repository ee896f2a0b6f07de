#pragma once

#include "game/flow/UIDialog.h"

namespace engine {
class Text;
}

namespace tessera {

// The result of a won normal level: the chapter's progress as a number, a fraction and a bar, how many
// stars are missing, Retry and Next (Menu after the last level), and the share group while today's
// share reward is due. The back key is ignored.
class UITipScore : public UIDialog {
  ENGINE_COMPONENT(UITipScore)

 public:
  static constexpr float kBarWidth = 240;

  engine::Text* mPresentStarNum = nullptr;
  engine::Text* mPresentStarProgress = nullptr;
  engine::SceneObject* mStarProgressBar = nullptr;
  engine::Text* mReststarInfo = nullptr;
  engine::Text* mNextLevelBtn = nullptr;
  engine::SceneObject* mCanShare = nullptr;
  engine::SceneObject* mCannotShare = nullptr;

  void Awake() override;
  void BeforeShow() override;
  void DoClose() override {}
  void OnStoreChanged(StoreEvent event) override {
    if (event == StoreEvent::wallet) UpdateBtnState();
  }

  void UpdateBtnState();
  void ClickToRetry();
  void ClickToNextLevel();
  void FBShare();
};

}  // namespace tessera
