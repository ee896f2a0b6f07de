#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/SelfAdUnit.h"
#include "game/ads/SelfAdUnitAsset.h"

namespace engine {
class World;
}

namespace tessera {

// One promoted app in one screen orientation, with its pictures.
class SelfAdUnitData {
 public:
  std::vector<std::shared_ptr<SelfAdUnitAsset>> assets;
  std::string url;
  int priority = 0;
  std::string id;
  bool packageInstalled = false;  // tested once, when the record is built

  // False when installed; otherwise whether some picture is on disk.
  bool IsLoaded() const;
  // A loaded picture chosen by weight with the click-through link for the placement `fromAd`; null if none.
  std::unique_ptr<SelfAdUnit> GetAdAsset(engine::World& world, const std::string& fromAd) const;
};

}  // namespace tessera
