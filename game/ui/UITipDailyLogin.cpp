/*
 * Shows a login streak as one pair of objects per day, of which one is active at a time, and can
 * pay the reward of the day reached. SetDate draws through ShowDate and then pays; ShowDate alone
 * leaves the wallet as it is.
 */
#include "game/ui/UITipDailyLogin.h"

#include <spdlog/spdlog.h>

#include <string>

#include "game/progress/DataGameUser.h"

namespace tessera {

void UITipDailyLogin::Awake() {
  UIDialog::Awake();
  for (int k = 0; k < kDays; ++k) {
    engine::SceneObject* day = Object().FindDeep("Day" + std::to_string(k + 1));
    mText[std::size_t(k)] = day ? day->Find("Reward") : nullptr;
    mGot[std::size_t(k)] = day ? day->Find("Got") : nullptr;
    if (!mText[std::size_t(k)] || !mGot[std::size_t(k)]) spdlog::warn("UITipDailyLogin: day {} is incomplete", k + 1);
  }
}

void UITipDailyLogin::ShowDate(int date) {
  for (int k = 1; k <= kDays; ++k) {
    // For date 3, days 1 to 3 show Got and the later days show Reward.
    const bool reached = k <= date;
    if (engine::SceneObject* t = mText[std::size_t(k - 1)]) t->SetActive(!reached);
    if (engine::SceneObject* g = mGot[std::size_t(k - 1)]) g->SetActive(reached);
  }
}

void UITipDailyLogin::SetDate(int date) {
  // Drawing comes before the range check, so 0 still shows no day collected and a date past the
  // last shows them all.
  ShowDate(date);
  if (date < 1 || date > kDays) {
    spdlog::warn("UITipDailyLogin: streak day {} has no reward", date);
    return;
  }
  DataGameUser* user = DataGameUser::Instance(GetWorld());
  if (!user) return;
  // Days count from 1 and the table from 0, so day 1 reads entry 0.
  const DataGameUser::LoginReward& reward = DataGameUser::kLoginRewards[std::size_t(date - 1)];
  if (reward.type == GiftType::diamond) {
    user->AddUserDiamonds(reward.amount);
  } else {
    user->AddUserTipGifts(reward.amount);
  }
}

}  // namespace tessera
