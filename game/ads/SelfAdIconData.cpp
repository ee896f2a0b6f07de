/*
 * Lets the shared fetch rewrite iconUrl and isLoaded of an icon that a shared_ptr must already
 * own.
 */
#include "game/ads/SelfAdIconData.h"

#include "game/ads/PictureFetch.h"

namespace tessera {

void SelfAdIconData::FetchPicture(engine::World& world) {
  FetchPromotionPicture(world, *this, &SelfAdIconData::iconUrl, &SelfAdIconData::isLoaded);
}

}  // namespace tessera
