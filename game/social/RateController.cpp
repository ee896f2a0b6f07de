/*
 * Decides from the win statistics whether to ask for a rating, and records the answer there so
 * that IsShowRate stops asking.
 */
#include "game/social/RateController.h"

#include <spdlog/spdlog.h>

#include "engine/scene/World.h"
#include "game/flow/StorePage.h"
#include "game/progress/DataStatistics.h"

namespace tessera {

std::string RateController::StoreLink() { return StorePageLink(); }

bool RateController::IsShowRate() {
  DataStatistics* stats = DataStatistics::Instance(GetWorld());
  if (!stats || stats->isRated()) return false;
  const int w = stats->winTimes();
  // Wins 5, 10, 20 and 30 give true, 15 does not.
  const bool show = w == RATE_NOTICE_1 || w % RATE_NOTICE_2 == 0;
  spdlog::info("RateController IsShowRate show = {}, winTimes = {}", show, w);
  return show;
}

void RateController::Rate(int star) {
  if (star >= 4) ShowRate();
  spdlog::info("RateController Rate star = {}", star);
  if (DataStatistics* stats = DataStatistics::Instance(GetWorld())) stats->SetRated();
}

void RateController::ShowRate() { OpenStorePage(GetWorld()); }

// The namespace qualifier is needed: unqualified, the name would find this member and call itself
// forever.
bool RateController::OpenStorePage(engine::World& world) { return tessera::OpenStorePage(world); }

}  // namespace tessera
