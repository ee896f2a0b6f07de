#pragma once

#include <memory>
#include <string>

#include "engine/render/Picture.h"
#include "engine/scene/Vec2.h"

namespace engine {

// Widths of the parts of a sprite that keep their size when it is stretched (nine-slice), in pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A rectangle of a picture: a region of an atlas or a whole loose picture. The rectangle is in
// picture pixels with y down, as stored in the file.
struct Sprite {
  std::string name;
  std::shared_ptr<Picture> picture;
  int x = 0, y = 0, w = 0, h = 0;
  SpriteBorder border;

  bool Valid() const { return picture && w > 0 && h > 0; }
  Vec2 Size() const { return {static_cast<float>(w), static_cast<float>(h)}; }

  static Sprite Whole(std::shared_ptr<Picture> picture, std::string name = {}) {
    Sprite s;
    s.name = std::move(name);
    if (picture) {
      s.w = picture->Width();
      s.h = picture->Height();
    }
    s.picture = std::move(picture);
    return s;
  }
};

}  // namespace engine
