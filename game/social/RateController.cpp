#include "game/social/RateController.h"

#include <spdlog/spdlog.h>

#include "engine/platform/LinkOpener.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/World.h"
#include "game/progress/DataStatistics.h"

namespace tessera {

std::string RateController::StoreLink() { return "market://details?id=" + std::string(engine::kPackageName); }

bool RateController::IsShowRate() {
  DataStatistics* stats = DataStatistics::Instance(GetWorld());
  if (!stats || stats->isRated()) return false;
  const int w = stats->winTimes();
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

bool RateController::OpenStorePage(engine::World& world) {
  // A link that cannot be opened is logged by the opener; the rating stands either way.
  if (auto* links = world.Service<engine::LinkOpener>()) return links->Open(StoreLink());
  spdlog::warn("No link opener: the store page {} is not opened", StoreLink());
  return false;
}

}  // namespace tessera
