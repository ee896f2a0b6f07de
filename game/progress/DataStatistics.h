#pragma once

#include <string>

#include "game/progress/DataStatisticsSave.h"
#include "game/progress/Singleton.h"

namespace tessera {

// Counts started and won levels (all modes share the counters) and remembers whether the player rated
// the game. The ad mediator paces interstitials by playTimes; the rating prompt reads winTimes and isRated.
class DataStatistics : public Singleton<DataStatistics> {
  ENGINE_COMPONENT(DataStatistics)

 public:
  static constexpr const char* keyData = "DataStatistics";

  DataStatisticsSave dataSave;

  void Awake() override { InitData(); }

  // Loads the record; text that cannot be read counts as nothing stored, so the counters start at zero.
  void InitData();
  bool Save();

  int playTimes() const { return dataSave.playtimes; }
  int winTimes() const { return dataSave.wintimes; }
  bool isRated() const { return dataSave.isRated; }

  void StartBattle(const std::string& modename);
  void WinBattle(const std::string& modename);
  void SetRated();
  bool IsFirstPlay() const { return dataSave.playtimes == 0; }
  bool IsFirstWin() const { return dataSave.wintimes == 1; }
};

}  // namespace tessera
