#pragma once

#include <string>

namespace tessera {

// The addresses of the makers' cross-promotion server: a base address, from the build unless the
// device file names another, followed by fixed paths.
class SelfAdDefine {
 public:
  // The build's base address (TESSERA_SELFAD_BASE_URL), ending in "/".
  static const char* const kBuildBaseUrl;

  SelfAdDefine() : SelfAdDefine(kBuildBaseUrl) {}
  explicit SelfAdDefine(const std::string& base)
      : conf_url(base + "remote_config/conf/"),
        icon_url(base + "remote_config/icon/"),
        pic_url(base + "remote_config/pic/") {}

  // A base that is not an http or https address ending in "/" is refused (logged): false.
  static bool IsUsableBase(const std::string& base);

  std::string conf_url;
  std::string icon_url;
  std::string pic_url;
};

}  // namespace tessera
