#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// The index of an atlas picture: its sprites' names, rectangles and borders, read from JSON
// {"sprites": [{"name": "a", "x": 0, "y": 0, "w": 8, "h": 8, "border": [l, b, r, t]}, ...]}.
class AtlasIndex {
 public:
  // Reads `text` for a picture of `width` x `height` pixels. An entry of the wrong shape (not an
  // object, a member of the wrong type, a rectangle outside the picture) is skipped and a wrong
  // border dropped, each with a warning naming `file` and the entry; nullopt, with `error` set, when
  // the text is not an index at all. The sprites carry no picture yet.
  static std::optional<AtlasIndex> Parse(std::string_view text, int width, int height, const std::string& file,
                                         std::string& error);

  static constexpr std::size_t kMaxSprites = 100000;

  std::vector<Sprite> sprites;
  std::vector<std::string> warnings;
};

}  // namespace engine
