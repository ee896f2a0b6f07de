/*
 * Resolves a picture address to a local path, calling back before it returns on a cache hit and
 * from the downloader otherwise. The weak pointer is tested when a download ends, so a record that
 * died in the meantime is not written to.
 */
#include "game/ads/PictureFetch.h"

#include <spdlog/spdlog.h>

#include "engine/render/Picture.h"
#include "game/ads/AssetDownloader.h"

namespace tessera {

void FetchPromotionPicture(engine::World& world, const std::string& address, std::weak_ptr<void> record,
                           std::function<void(const std::string& path)> onDisk) {
  AssetDownloader* downloader = AssetDownloader::Instance(world);
  if (!downloader) return;
  const std::string cached = downloader->GetCachedAssetFilePath(address);
  if (!cached.empty()) {
    spdlog::info("SelfAd: {} is cached at {}", address, cached);
    onDisk(cached);
    return;
  }
  downloader->StartDownload(
      address,
      [record = std::move(record), onDisk = std::move(onDisk)](std::string path) {
        if (!record.expired()) onDisk(path);
      },
      [address](std::string_view body) {
        // Decoding here serves as a test of the body: the decoded picture is dropped, and false
        // marks the body as unfit.
        if (engine::Picture::Decode(body)) return true;
        spdlog::warn("SelfAd: {} is not a picture", address);
        return false;
      });
}

}  // namespace tessera
