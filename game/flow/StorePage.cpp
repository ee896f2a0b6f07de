#include "game/flow/StorePage.h"

#include <spdlog/spdlog.h>

#include "engine/platform/LinkOpener.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/World.h"

namespace tessera {

std::string StorePageLink() { return "market://details?id=" + std::string(engine::kPackageName); }

bool OpenStorePage(engine::World& world) {
  // A link that cannot be opened is logged by the opener; the rating stands either way.
  if (auto* links = world.Service<engine::LinkOpener>()) return links->Open(StorePageLink());
  spdlog::warn("No link opener: the store page {} is not opened", StorePageLink());
  return false;
}

}  // namespace tessera
