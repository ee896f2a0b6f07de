#pragma once

#include <optional>
#include <string>

#include "engine/storage/JsonRecord.h"
#include "game/progress/DataGameLevelSave.h"

namespace tessera {

// The player's wallet and daily state. loginTime and shareTime are days of the month (1 to 31) of the
// local clock, as every build has stored them; loginDate and shareDate hold the same days as full local
// dates ("2026-12-24"), so that a clock moved back or a month of another length is told apart. Builds
// that do not know them ignore them; a record without them is judged by the day of the month once.
struct DataGameUserSave {
  int loginTime = 0;             // day of the last new-day login
  int shareTime = 0;             // day of the last rewarded share
  int continuousLoginTimes = 0;  // login streak 1..7; 0 before the first login
  int shareTimes = 0;            // rewarded shares so far; above 0 the rotate mode is open
  int Hints = 0;
  int Diamonds = 0;
  int finishDailyTimes = 0;  // new days seen, cycling 1..200; also the number of today's daily levels
  std::optional<DataGameLevelSave> dailyEasyTask;
  std::optional<DataGameLevelSave> dailyNormalTask;
  std::optional<DataGameLevelSave> dailyHardTask;
  std::string loginDate;  // empty when not known
  std::string shareDate;  // empty when not known

  DataGameUserSave() = default;  // for reading stored text
  DataGameUserSave(int time, int hints, int diamonds);

  friend bool operator==(const DataGameUserSave&, const DataGameUserSave&) = default;
};
ENGINE_JSON_RECORD(DataGameUserSave, loginTime, shareTime, continuousLoginTimes, shareTimes, Hints, Diamonds,
                   finishDailyTimes, dailyEasyTask, dailyNormalTask, dailyHardTask, loginDate, shareDate)

}  // namespace tessera
