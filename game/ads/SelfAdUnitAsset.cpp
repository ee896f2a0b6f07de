#include "game/ads/SelfAdUnitAsset.h"

#include "game/ads/PictureFetch.h"

namespace tessera {

void SelfAdUnitAsset::FetchPicture(engine::World& world) {
  SelfAdUnitAsset* self = this;
  FetchPromotionPicture(world, assetUrl, weak_from_this(), [self](const std::string& path) {
    self->assetUrl = path;
    self->isLoaded = true;
  });
}

}  // namespace tessera
