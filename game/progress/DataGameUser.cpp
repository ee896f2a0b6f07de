#include "game/progress/DataGameUser.h"

#include <spdlog/spdlog.h>

#include <limits>

#include "engine/platform/LocalClock.h"
#include "engine/platform/SystemLocalClock.h"
#include "game/progress/GameSaveData.h"

namespace tessera {

namespace {

constexpr int kFirstRunHints = 5;
constexpr int kStreakDays = 7;

// Stored amounts come from outside; a sum past the range of int stays at its end instead of wrapping.
int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

void RepairTask(std::optional<DataGameLevelSave>& task, const char* which, bool& repaired) {
  if (!task || IsKnownLevelState(task->levelState)) return;
  spdlog::warn("[DataGameUser] {} has the unknown state {}; it counts as open", which,
               static_cast<int>(task->levelState));
  task->levelState = LevelState::unLock;
  repaired = true;
}

}  // namespace

void DataGameUser::InitData() {
  if (_initialized) {
    // Reloading would replace the record that screens point into.
    spdlog::warn("[DataGameUser] InitData runs once per service; the loaded record stays");
    return;
  }
  _initialized = true;
  _save = DataGameUserSave(Today() - 1, kFirstRunHints, 0);
  GameSaveData* store = GameSaveData::Instance(GetWorld());
  if (store == nullptr) return;  // quitting: nothing can be read or written any more
  LoadResult<DataGameUserSave> loaded = store->Load<DataGameUserSave>(DataGameUserSaveName);
  if (loaded.status == LoadStatus::Loaded) {
    _save = std::move(*loaded.value);
    bool repaired = false;
    RepairTask(_save.dailyEasyTask, "dailyEasyTask", repaired);
    RepairTask(_save.dailyNormalTask, "dailyNormalTask", repaired);
    RepairTask(_save.dailyHardTask, "dailyHardTask", repaired);
    if (repaired) _pendingAside = store->KeepAside(DataGameUserSaveName).empty();
  } else if (loaded.status == LoadStatus::Unreadable) {
    const std::string kept = store->KeepAside(DataGameUserSaveName);
    _pendingAside = kept.empty();
    if (_pendingAside) {
      spdlog::error(
          "[DataGameUser] The stored player record cannot be read ({}) and could not be kept aside; "
          "using a first-run record and leaving the stored text alone until it can be kept",
          loaded.error);
    } else {
      spdlog::error(
          "[DataGameUser] The stored player record cannot be read ({}); kept it as '{}' and starting "
          "from a first-run record",
          loaded.error, kept);
    }
  }
  Save();
}

bool DataGameUser::Save() {
  GameSaveData* store = GameSaveData::Instance(GetWorld());
  if (store == nullptr) return false;
  if (_pendingAside) {
    if (store->KeepAside(DataGameUserSaveName).empty()) {
      spdlog::error("[DataGameUser] Not saving: the earlier unreadable record could not be kept aside yet");
      return false;
    }
    _pendingAside = false;
  }
  return store->Save(DataGameUserSaveName, _save);
}

int DataGameUser::Today() const {
  const engine::LocalClock* clock = GetWorld().Service<engine::LocalClock>();
  if (clock == nullptr) {
    if (!_fallbackClock) {
      spdlog::warn("[DataGameUser] No local clock was provided; using the system clock");
      _fallbackClock = std::make_shared<engine::SystemLocalClock>();
    }
    clock = _fallbackClock.get();
  }
  return clock->Now().day;
}

bool DataGameUser::IsNewDay() const { return _save.loginTime != Today(); }

void DataGameUser::RunDailyRollover() {
  SetUserLoginTime();
  FinishDailyTimesPlus();
  const DataGameLevelSave level(_save.finishDailyTimes, LevelState::unLock);
  SetUserEasyDailyTask(level);
  SetUserNormalDailyTask(level);
  SetUserHardDailyTask(level);
}

void DataGameUser::SetUserLoginTime() {
  const int d = Today();
  const int last = _save.loginTime;
  int& streak = _save.continuousLoginTimes;
  if (streak == 0) {
    streak = 1;
  } else if (last == d - 1 || last == d + 27 || last == d + 29 || last == d + 30) {
    // Yesterday, or the last day of a month of 28, 30 or 31 days when today is the 1st.
    // Compared before adding: a stored INT_MAX must start a new week, not overflow.
    streak = streak >= 1 && streak < kStreakDays ? streak + 1 : 1;
  } else {
    streak = 1;
  }
  _save.loginTime = d;
  Save();
}

bool DataGameUser::CanShare() const { return Today() != _save.shareTime; }

void DataGameUser::SetUserShareTime() {
  _save.shareTime = Today();
  _save.shareTimes = SaturatingAdd(_save.shareTimes, 1);
  Save();
}

void DataGameUser::AddUserTipGifts(int hintsnum) {
  _save.Hints = SaturatingAdd(_save.Hints, hintsnum);
  Save();
}

void DataGameUser::AddUserDiamonds(int diamondsnum) {
  _save.Diamonds = SaturatingAdd(_save.Diamonds, diamondsnum);
  Save();
}

void DataGameUser::SetUserEasyDailyTask(const DataGameLevelSave& level) {
  _save.dailyEasyTask = level;
  Save();
}

void DataGameUser::SetUserNormalDailyTask(const DataGameLevelSave& level) {
  _save.dailyNormalTask = level;
  Save();
}

void DataGameUser::SetUserHardDailyTask(const DataGameLevelSave& level) {
  _save.dailyHardTask = level;
  Save();
}

void DataGameUser::FinishTask(std::optional<DataGameLevelSave>& task, const char* which) {
  if (!task) {
    spdlog::error("[DataGameUser] {} is finished but there is no such daily level today; nothing changed", which);
    return;
  }
  task->levelState = LevelState::isFinish;
  Save();
}

void DataGameUser::FinishEasyDailyTaskState() { FinishTask(_save.dailyEasyTask, "dailyEasyTask"); }

void DataGameUser::FinishNormalDailyTaskState() { FinishTask(_save.dailyNormalTask, "dailyNormalTask"); }

void DataGameUser::FinishHardDailyTaskState() { FinishTask(_save.dailyHardTask, "dailyHardTask"); }

void DataGameUser::FinishDailyTimesPlus() {
  const int next = SaturatingAdd(_save.finishDailyTimes, 1);
  // Below 1 only from a damaged record; level 1 is the safe place to restart the cycle.
  _save.finishDailyTimes = (next > kDailyLevelCount || next < 1) ? 1 : next;
  Save();
}

}  // namespace tessera
