/*
 * Lets the shared fetch rewrite assetUrl and isLoaded; without an owning shared_ptr a finished
 * download would be dropped as expired.
 */
#include "game/ads/SelfAdUnitAsset.h"

#include "game/ads/PictureFetch.h"

namespace tessera {

void SelfAdUnitAsset::FetchPicture(engine::World& world) {
  FetchPromotionPicture(world, *this, &SelfAdUnitAsset::assetUrl, &SelfAdUnitAsset::isLoaded);
}

}  // namespace tessera
