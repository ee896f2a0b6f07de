#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/LocalClock.h"
#include "game/progress/DataGameUserSave.h"
#include "game/progress/Singleton.h"

namespace tessera {

// The player record: hints and diamonds, the login streak, the share reward and today's daily levels.
// "Today" is the day of the month of the world's local clock. The record lives as long as the service;
// pointers to it and to its daily level records stay valid (a new daily level replaces the old one in
// place). Every change is written through at once.
class DataGameUser : public Singleton<DataGameUser> {
  ENGINE_COMPONENT(DataGameUser)

 public:
  static constexpr const char* DataGameUserSaveName = "DataGameUserSave";
  static constexpr int kDailyLevelCount = 200;
  static constexpr int kStreakDays = 7;
  struct LoginReward {
    GiftType type;
    int amount;
  };
  // What streak day 1 to 7 brings.
  static constexpr std::array<LoginReward, kStreakDays> kLoginRewards{{{GiftType::diamond, 10},
                                                                       {GiftType::hint, 5},
                                                                       {GiftType::diamond, 50},
                                                                       {GiftType::hint, 10},
                                                                       {GiftType::diamond, 100},
                                                                       {GiftType::hint, 20},
                                                                       {GiftType::diamond, 150}}};

  void Awake() override { InitData(); }

  // Loads the record, or makes the first-run one (one day behind, 5 hints), and saves it either way.
  // Unreadable stored text is kept aside under a recovery key before the first-run record replaces it.
  void InitData();
  bool Save();

  const DataGameUserSave& GetDataGameUser() const { return _save; }

  // Today comes after the last new-day login: by the full date when the record has it, otherwise (an
  // older save, once) by the day of the month differing.
  bool IsNewDay() const;
  // The home screen's new-day steps: streak and login day, daily counter, three new daily levels
  // numbered by the counter, and the reward of the streak day, all in one save, so that a kill or a full
  // disk leaves the day with its reward or neither. Returns the streak day.
  int RunDailyRollover();

  void SetUserLoginTime();
  // No share has been rewarded today (or on a later date, when the clock was moved back).
  bool CanShare() const;
  void SetUserShareTime();
  // Negative amounts spend; callers check the balance first.
  void AddUserTipGifts(int hintsnum);
  void AddUserDiamonds(int diamondsnum);
  void SetUserEasyDailyTask(const DataGameLevelSave& level);
  void SetUserNormalDailyTask(const DataGameLevelSave& level);
  void SetUserHardDailyTask(const DataGameLevelSave& level);
  void FinishEasyDailyTaskState();
  void FinishNormalDailyTaskState();
  void FinishHardDailyTaskState();
  void FinishDailyTimesPlus();

 private:
  int Today() const;
  engine::LocalDateTime Now() const;
  void UpdateLoginStreak();
  void GrantLoginReward(int streakDay);
  void FinishTask(std::optional<DataGameLevelSave>& task, const char* which);

  DataGameUserSave _save;
  bool _initialized = false;
  bool _pendingAside = false;  // unreadable text that could not be copied aside yet; not overwritten
  mutable std::shared_ptr<engine::LocalClock> _fallbackClock;  // shared so that the component stays copyable
};

}  // namespace tessera
