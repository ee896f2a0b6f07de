#pragma once

#include <string>
#include <vector>

#include "tools/atlasgen/Paint.h"

namespace atlasgen {

// One generated sprite and its nine-slice borders (left, bottom, right, top), in pixels.
struct Art {
  std::string name;
  Canvas canvas;
  float border[4] = {0, 0, 0, 0};
};

// Every sprite of the "UI" atlas, in index order.
std::vector<Art> MakeUiSprites();

struct TagStyle {
  RGBA top, bottom;
};
// A ribbon-shaped tag without its label; the label is added by the caller.
Canvas MakeTag(int w, int h, TagStyle style);

}  // namespace atlasgen
