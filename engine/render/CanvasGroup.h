#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Fades a whole subtree: every graphic under this object is drawn with its alpha multiplied by
// `alpha` (and by that of any enclosing group).
class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup)

 public:
  CanvasGroup() = default;
  explicit CanvasGroup(float a) : alpha(a) {}
  float alpha = 1;
  DrawRole Role() const final { return DrawRole::Group; }
};

}  // namespace engine
