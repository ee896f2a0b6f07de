#include "game/ads/SelfAdIconData.h"

#include "game/ads/PictureFetch.h"

namespace tessera {

void SelfAdIconData::FetchPicture(engine::World& world) {
  SelfAdIconData* self = this;
  FetchPromotionPicture(world, iconUrl, weak_from_this(), [self](const std::string& path) {
    self->iconUrl = path;
    self->isLoaded = true;
  });
}

}  // namespace tessera
