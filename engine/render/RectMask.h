#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips what its object's children draw to the object's rectangle (as it lies on screen, upright):
// the viewport of a scroll view.
class RectMask : public Component {
  ENGINE_COMPONENT(RectMask)

 public:
  DrawRole Role() const final { return DrawRole::Mask; }
};

}  // namespace engine
