#pragma once

#include "game/flow/UIDialog.h"

namespace tessera {

// The home screen: the hub of the menus. Shown on a new day it runs the daily rollover and, a moment
// later, opens the daily-login dialog with the streak reward. Back asks whether to quit.
class UIHome : public UIDialog {
  ENGINE_COMPONENT(UIHome)

 public:
  static constexpr float kLoginDialogDelay = 0.3f;

  engine::SceneObject* mRotateLock = nullptr;
  engine::SceneObject* mRotateNew = nullptr;
  bool mCanClick = true;

  void Awake() override;
  void BeforeShow() override;
  void AfterShow() override;
  void DoClose() override;
  // The day's first share opens the rotate mode.
  void OnStoreChanged(StoreEvent event) override;

  // --- buttons ---
  void Play();
  void DailyTask();
  void RotateMode();
  void Option();
  void WatchAds();

  // The first share was rewarded while home is open: the mode is open and new.
  void OpenRotateMode();

 private:
  engine::Routine ShowDailyLogin();
  // Hidden during the pause, home owes the player the dialog (and its reward) on the next show.
  bool loginPending_ = false;
};

}  // namespace tessera
