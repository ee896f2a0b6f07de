#pragma once

#include <string>

namespace tessera {

// What a cross-promotion dialog shows: one picture and where a tap on it leads.
struct SelfAdUnit {
  std::string assetName;
  std::string url;      // the store link with its tracking text
  std::string texutre;  // the picture's local cache path
};

}  // namespace tessera
