#pragma once

#include <functional>

#include "engine/scene/Vec2.h"

namespace engine {

// How screen pixels (origin top-left, y down) map into the world. The program hands the camera's
// conversion in; without one, pixels are taken as world units so that nothing crashes.
struct ScreenMapping {
  std::function<Vec2(Vec2)> screenToWorld;

  Vec2 ScreenToWorld(Vec2 pixel) const { return screenToWorld ? screenToWorld(pixel) : pixel; }
};

}  // namespace engine
