/*
 * Keeps the player's record, with hints, diamonds, login streak, sharing and the three daily
 * tasks, and saves it after each change. InitData starts from a first-run record, lays the stored
 * one over it and repairs what is out of range; the other operations alter _save and then call
 * Save, which also tells listeners. Days are compared by full date when one is stored and by day
 * of the month otherwise. IsNewDay must be asked before RunDailyRollover, which stamps today as
 * the last login.
 */
#include "game/progress/DataGameUser.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <limits>

#include "engine/platform/LocalClock.h"
#include "engine/platform/SystemLocalClock.h"
#include "game/progress/GameSaveData.h"
#include "game/progress/StoreEvents.h"

namespace tessera {

namespace {

constexpr int kFirstRunHints = 5;
constexpr int kStreakDays = DataGameUser::kStreakDays;

std::string DateText(const engine::LocalDateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buf;
}

// The day number of a stored "YYYY-MM-DD"; nullopt for anything that is not a real calendar date.
std::optional<std::int64_t> DayNumber(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char end = 0;
  // The extra %c catches trailing text: a clean date fills three fields, while "2024-2-1xx", also
  // ten characters long, fills four and is refused.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &end) != 3) return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const std::int64_t days = engine::DaysFromCivil(y, m, d);
  const engine::LocalDateTime back = engine::CivilFromSeconds(days * 86400);
  // Converting back exposes dates that do not exist: 2023-02-30 returns as 2 March, so the month
  // no longer matches.
  if (back.year != y || back.month != m || back.day != d) return std::nullopt;
  return days;
}

std::int64_t DayNumber(const engine::LocalDateTime& t) { return engine::DaysFromCivil(t.year, t.month, t.day); }

// Stored amounts come from outside; a sum past the range of int stays at its end instead of wrapping.
int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

void RepairTask(std::optional<DataGameLevelSave>& task, const char* which, bool& repaired) {
  // An absent task stays absent; only a state that is not known is replaced.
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
  // Set before the store is looked up, so there is a usable record even when this returns early,
  // and LoadOver has values to fall back on.
  _save = DataGameUserSave(Today() - 1, kFirstRunHints, 0);
  GameSaveData* store = GameSaveData::Instance(GetWorld());
  if (store == nullptr) return;  // quitting: nothing can be read or written any more
  // A member that does not read takes its first-run value; the others are the player's.
  LoadResult<DataGameUserSave> loaded = store->LoadOver<DataGameUserSave>(DataGameUserSaveName, _save);
  if (loaded.status == LoadStatus::Loaded) {
    _save = std::move(*loaded.value);
    // Collects every change made to what was stored. If there was any, the text as found has to be
    // kept aside before the save at the end replaces it.
    bool repaired = !loaded.issues.empty();
    RepairTask(_save.dailyEasyTask, "dailyEasyTask", repaired);
    RepairTask(_save.dailyNormalTask, "dailyNormalTask", repaired);
    RepairTask(_save.dailyHardTask, "dailyHardTask", repaired);
    // A purse or a counter below 0 would pay when spent or counted; it takes its first-run value.
    const DataGameUserSave firstRun(Today() - 1, kFirstRunHints, 0);
    // Member pointers let one check serve all four numbers, with the matching first-run value read
    // through the same pointer.
    for (auto [member, name] : {std::pair{&DataGameUserSave::Hints, "Hints"},
                                {&DataGameUserSave::Diamonds, "Diamonds"},
                                {&DataGameUserSave::shareTimes, "shareTimes"},
                                {&DataGameUserSave::finishDailyTimes, "finishDailyTimes"}}) {
      if (_save.*member >= 0) continue;
      spdlog::warn("[DataGameUser] {}: {} is below 0; it takes its first-run value {}", name, _save.*member,
                   firstRun.*member);
      _save.*member = firstRun.*member;
      repaired = true;
    }
    // 0 is accepted as no streak yet; the next UpdateLoginStreak turns it into day 1.
    if (_save.continuousLoginTimes < 0 || _save.continuousLoginTimes > kStreakDays) {
      spdlog::warn("[DataGameUser] continuousLoginTimes {} is no streak day; the streak starts again",
                   _save.continuousLoginTimes);
      _save.continuousLoginTimes = 0;
      repaired = true;
    }
    for (std::string* date : {&_save.loginDate, &_save.shareDate}) {
      // An empty date is valid and means that only the day of the month is known. Clearing a bad
      // one selects that same fallback until the next login or share writes a full date.
      if (date->empty() || DayNumber(*date)) continue;
      spdlog::warn("[DataGameUser] '{}' is no date; the day of the month decides once", *date);
      date->clear();
      repaired = true;
    }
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
  // Reached with a store in every case, including a first run and an undamaged record. If
  // _pendingAside is set, Save retries the copy first and otherwise leaves the stored text alone.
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
    // Cleared only once the copy exists, so later saves neither repeat it nor wait for it.
    _pendingAside = false;
  }
  const bool saved = store->Save(DataGameUserSaveName, _save);
  // The value in memory changed either way: the screens show it.
  StoreEvents::Of(GetWorld()).Announce(StoreEvent::wallet);
  return saved;
}

engine::LocalDateTime DataGameUser::Now() const {
  // Looked up on each call, so a clock provided later takes over from the fallback. The fallback
  // is created once, and its warning appears once.
  const engine::LocalClock* clock = GetWorld().Service<engine::LocalClock>();
  if (clock == nullptr) {
    if (!_fallbackClock) {
      spdlog::warn("[DataGameUser] No local clock was provided; using the system clock");
      _fallbackClock = std::make_shared<engine::SystemLocalClock>();
    }
    clock = _fallbackClock.get();
  }
  return clock->Now();
}

int DataGameUser::Today() const { return Now().day; }

bool DataGameUser::IsNewDay() const {
  const engine::LocalDateTime now = Now();
  if (const auto last = DayNumber(_save.loginDate)) {
    if (DayNumber(now) < *last) {
      spdlog::info("[DataGameUser] The clock reads {}, before the last login on {}; not a new day", DateText(now),
                   _save.loginDate);
    }
    // Strictly later: with a last login on 2024-03-31, 2024-04-01 is a new day, while the same day
    // or a clock set back is not.
    return DayNumber(now) > *last;
  }
  // Without a full date, any other day of the month counts as new.
  return _save.loginTime != now.day;
}

int DataGameUser::RunDailyRollover() {
  // Has to come before the reward, which is chosen by the updated streak day.
  UpdateLoginStreak();
  const int next = SaturatingAdd(_save.finishDailyTimes, 1);
  // Cycles through the daily levels: after number kDailyLevelCount comes 1 again. All three tasks
  // get the same number.
  _save.finishDailyTimes = (next > kDailyLevelCount || next < 1) ? 1 : next;
  const DataGameLevelSave level(_save.finishDailyTimes, LevelState::unLock);
  _save.dailyEasyTask = level;
  _save.dailyNormalTask = level;
  _save.dailyHardTask = level;
  GrantLoginReward(_save.continuousLoginTimes);
  Save();
  return _save.continuousLoginTimes;
}

void DataGameUser::GrantLoginReward(int streakDay) {
  if (streakDay < 1 || streakDay > kStreakDays) {
    spdlog::warn("[DataGameUser] Streak day {} has no reward", streakDay);
    return;
  }
  // Streak day 1 is entry 0; the range test above keeps the index inside 0 to kStreakDays - 1.
  const LoginReward& reward = kLoginRewards[static_cast<std::size_t>(streakDay - 1)];
  int& purse = reward.type == GiftType::diamond ? _save.Diamonds : _save.Hints;
  purse = SaturatingAdd(purse, reward.amount);
}

void DataGameUser::UpdateLoginStreak() {
  const engine::LocalDateTime now = Now();
  const int d = now.day;
  int& streak = _save.continuousLoginTimes;
  bool continues = false;
  if (const auto last = DayNumber(_save.loginDate)) {
    // Only the very next day continues the streak. A second call on the same day finds a
    // difference of 0 and sets the streak back to 1, so this belongs once in a day.
    continues = DayNumber(now) == *last + 1;
  } else {
    // Yesterday, or the last day of a month of 28, 30 or 31 days when today is the 1st.
    const int l = _save.loginTime;
    continues = l == d - 1 || l == d + 27 || l == d + 29 || l == d + 30;
  }
  // Day 7 is followed by day 1; a stored streak outside 1..7 comes from a damaged record and starts
  // again rather than overflow.
  streak = continues && streak >= 1 && streak < kStreakDays ? streak + 1 : 1;
  // Stamped after the comparison, which needs the previous values. Both forms are written; the
  // bare day serves when the date cannot be used.
  _save.loginTime = d;
  _save.loginDate = DateText(now);
}

// Advances the streak without granting a reward or renewing the daily tasks, unlike
// RunDailyRollover.
void DataGameUser::SetUserLoginTime() {
  UpdateLoginStreak();
  Save();
}

bool DataGameUser::CanShare() const {
  const engine::LocalDateTime now = Now();
  // As with logins, a stored date decides alone, so setting the clock back does not allow another
  // share.
  if (const auto last = DayNumber(_save.shareDate)) return DayNumber(now) > *last;
  return now.day != _save.shareTime;
}

void DataGameUser::SetUserShareTime() {
  const engine::LocalDateTime now = Now();
  _save.shareTime = now.day;
  _save.shareDate = DateText(now);
  _save.shareTimes = SaturatingAdd(_save.shareTimes, 1);
  Save();
}

void DataGameUser::AddUserTipGifts(int hintsnum) {
  // A negative number takes hints away. There is no stop at 0 here, so the balance must be checked
  // before spending; AddUserDiamonds works the same way.
  _save.Hints = SaturatingAdd(_save.Hints, hintsnum);
  Save();
}

void DataGameUser::AddUserDiamonds(int diamondsnum) {
  _save.Diamonds = SaturatingAdd(_save.Diamonds, diamondsnum);
  Save();
}

void DataGameUser::SetUserEasyDailyTask(const DataGameLevelSave& level) {
  // Replaces the whole task, number included, whereas the Finish operations change only its state.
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
  // Dereferencing an empty optional is undefined, so a missing task is logged and nothing is
  // saved.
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
  // The same step through the cycle as in RunDailyRollover, but the tasks, the streak and the
  // purse stay as they are.
  const int next = SaturatingAdd(_save.finishDailyTimes, 1);
  // Below 1 only from a damaged record; level 1 is the safe place to restart the cycle.
  _save.finishDailyTimes = (next > kDailyLevelCount || next < 1) ? 1 : next;
  Save();
}

}  // namespace tessera
