#include "game/progress/DataStatistics.h"

#include <spdlog/spdlog.h>

#include <limits>

#include "game/progress/GameSaveData.h"

namespace tessera {

namespace {

// The counters only grow; at the top of int they stay there instead of wrapping to negative.
void CountUp(int& counter) {
  if (counter < std::numeric_limits<int>::max()) ++counter;
}

}  // namespace

void DataStatistics::InitData() {
  dataSave = DataStatisticsSave{};
  GameSaveData* store = GameSaveData::Instance(GetWorld());
  if (store == nullptr) return;
  LoadResult<DataStatisticsSave> loaded = store->Load<DataStatisticsSave>(keyData);
  if (loaded.status == LoadStatus::Loaded) {
    dataSave = *loaded.value;
    if (!loaded.issues.empty()) store->KeepAside(keyData);
    return;
  }
  if (loaded.status == LoadStatus::Unreadable) {
    spdlog::error("InitData exception = {}", loaded.error);
    // The zeros below replace the text; keep a copy first, and without one leave the text alone.
    if (store->KeepAside(keyData).empty()) return;
  }
  Save();
}

bool DataStatistics::Save() {
  GameSaveData* store = GameSaveData::Instance(GetWorld());
  return store != nullptr && store->Save(keyData, dataSave);
}

void DataStatistics::StartBattle(const std::string& /*modename*/) {
  CountUp(dataSave.playtimes);
  Save();
}

void DataStatistics::WinBattle(const std::string& /*modename*/) {
  CountUp(dataSave.wintimes);
  Save();
}

void DataStatistics::SetRated() {
  dataSave.isRated = true;
  Save();
}

}  // namespace tessera
