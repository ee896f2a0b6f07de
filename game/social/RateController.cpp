#include "game/social/RateController.h"

#include <spdlog/spdlog.h>

#include "game/progress/DataStatistics.h"

namespace tessera {

bool RateController::IsShowRate() {
  DataStatistics* stats = DataStatistics::Instance(GetWorld());
  if (!stats || stats->isRated()) return false;
  const int w = stats->winTimes();
  const bool show = w == RATE_NOTICE_1 || w % RATE_NOTICE_2 == 0;
  spdlog::info("RateController IsShowRate show = {}, winTimes = {}", show, w);
  return show;
}

void RateController::Rate(int star) {
  // Opening the store page needs the platform's link opener, which comes with the store-link work.
  spdlog::info("RateController Rate star = {}", star);
  if (DataStatistics* stats = DataStatistics::Instance(GetWorld())) stats->SetRated();
}

}  // namespace tessera
