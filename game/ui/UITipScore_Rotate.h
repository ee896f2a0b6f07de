#pragma once

#include "game/flow/UIDialog.h"

namespace engine {
class Text;
}

namespace tessera {

// The result of a won rotate level: the first win of a level pays one diamond as the dialog opens;
// the chapter's progress shows as a number and a bar towards its 60 diamonds. Retry and Next (Menu
// after the last level), the share group while today's share reward is due. The back key is ignored.
class UITipScore_Rotate : public UIDialog {
  ENGINE_COMPONENT(UITipScore_Rotate)

 public:
  static constexpr float kBarWidth = 190;

  engine::SceneObject* mDiamond = nullptr;
  engine::SceneObject* mGetAllDiamond = nullptr;
  engine::SceneObject* mNotGetAllDiamond = nullptr;
  engine::Text* mProgressDiamondNum = nullptr;
  engine::Text* mPresentDiamondNum = nullptr;
  engine::SceneObject* mDiamondProgressBar = nullptr;
  engine::Text* mRewardInfo = nullptr;
  engine::Text* mNextLevelBtn = nullptr;
  engine::SceneObject* mCanShare = nullptr;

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
