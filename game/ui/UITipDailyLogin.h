#pragma once

#include <array>

#include "game/progress/DataGameUser.h"
#include "game/flow/UIDialog.h"

namespace tessera {

// The login streak of seven days: days reached show their reward collected, days to come show what
// they will bring. Filling it in grants today's reward.
class UITipDailyLogin : public UIDialog {
  ENGINE_COMPONENT(UITipDailyLogin)

 public:
  static constexpr int kDays = DataGameUser::kStreakDays;

  std::array<engine::SceneObject*, kDays> mText{};
  std::array<engine::SceneObject*, kDays> mGot{};

  void Awake() override;
  // Shows streak day 1 to 7 and grants its reward; a value outside that range is logged and grants nothing.
  void SetDate(int date);
  // Shows the day only: the home screen's rollover has granted its reward in the same save as the day.
  void ShowDate(int date);
};

}  // namespace tessera
