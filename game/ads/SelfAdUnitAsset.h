#pragma once

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace tessera {

// One promotion picture of an app.
class SelfAdUnitAsset : public std::enable_shared_from_this<SelfAdUnitAsset> {
 public:
  SelfAdUnitAsset(std::string assetName_, std::string assetUrl_, int priority_)
      : assetName(std::move(assetName_)), assetUrl(std::move(assetUrl_)), priority(priority_) {}

  std::string assetName;
  std::string assetUrl;  // the server address until the picture is cached, then the local path
  int priority = 1;
  bool isLoaded = false;

  void FetchPicture(engine::World& world);
};

}  // namespace tessera
