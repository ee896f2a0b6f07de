#pragma once

#include <array>

#include "game/app/UIDialog.h"
#include "game/progress/Define.h"

namespace tessera {

// The login streak of seven days: days reached show their reward collected, days to come show what
// they will bring. Filling it in grants today's reward.
class UITipDailyLogin : public UIDialog {
  ENGINE_COMPONENT(UITipDailyLogin)

 public:
  static constexpr int kDays = 7;
  struct Reward {
    GiftType type;
    int amount;
  };
  static constexpr std::array<Reward, kDays> kRewards{{{GiftType::diamond, 10},
                                                       {GiftType::hint, 5},
                                                       {GiftType::diamond, 50},
                                                       {GiftType::hint, 10},
                                                       {GiftType::diamond, 100},
                                                       {GiftType::hint, 20},
                                                       {GiftType::diamond, 150}}};

  std::array<engine::SceneObject*, kDays> mText{};
  std::array<engine::SceneObject*, kDays> mGot{};

  void Awake() override;
  // Streak day 1 to 7; a value outside that range is logged and grants nothing.
  void SetDate(int date);
};

}  // namespace tessera
