#pragma once

#include "game/progress/DataGameModeSave.h"
#include "game/flow/UIDialog.h"

namespace engine {
class Text;
}

namespace tessera {

// The daily challenge: today's easy, normal and hard level, each "0/1" until won today. The normal
// level opens at 60 stars, the hard one at 120. The three chapter records are the screen's own.
class UIDaily : public UIDialog {
  ENGINE_COMPONENT(UIDaily)

 public:
  static constexpr int kNormalStars = 60;
  static constexpr int kHardStars = 120;

  engine::SceneObject* mNormalLock = nullptr;
  engine::SceneObject* mHardLock = nullptr;
  engine::Text* mEasyLevelTxt = nullptr;
  engine::Text* mNormalLevelTxt = nullptr;
  engine::Text* mHardLevelTxt = nullptr;
  engine::SceneObject* mEasyLevelChecked = nullptr;
  engine::SceneObject* mNormalLevelChecked = nullptr;
  engine::SceneObject* mHardLevelChecked = nullptr;
  DataGameModeSave DailyEasyMode{1, "DailyEasy", "block 3 to 6 levels", 0, false, 1};
  DataGameModeSave DailyNormalMode{2, "DailyNormal", "block 5 to 7 levels", kNormalStars, true, 1};
  DataGameModeSave DailyHardMode{3, "DailyHard", "block 7 to 10 levels", kHardStars, true, 1};

  void Awake() override;
  void BeforeShow() override;
  void AfterShow() override;

  // --- buttons ---
  void DailyEasy();
  void DailyNormal();
  void DailyHard();

 private:
  void StartLevel(DataGameModeSave& chapter, int which);
};

}  // namespace tessera
