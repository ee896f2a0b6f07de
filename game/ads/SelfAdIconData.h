#pragma once

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace tessera {

// One promotion icon of the configuration.
class SelfAdIconData : public std::enable_shared_from_this<SelfAdIconData> {
 public:
  SelfAdIconData(std::string icon_, std::string iconUrl_, int priority_, std::string id_)
      : icon(std::move(icon_)), iconUrl(std::move(iconUrl_)), priority(priority_), id(std::move(id_)) {}

  std::string icon;
  std::string iconUrl;  // the server address until the picture is cached, then the local path
  int priority = 1;
  std::string id;        // package id of the app it belongs to, or empty
  bool isLoaded = true;  // an icon counts as ready as soon as it is read

  bool IsLoaded() const { return isLoaded; }
  void FetchPicture(engine::World& world);
};

}  // namespace tessera
