#pragma once

#include "engine/tween/Tweener.h"

namespace engine {

// Fades the graphics of its object (and, when asked, of its whole subtree) between two opacities.
class TweenAlpha : public Tweener {
  ENGINE_COMPONENT(TweenAlpha)

 public:
  float from = 1;
  float to = 1;
  bool includeChildren = false;

 protected:
  void Apply(float value) override;
};

}  // namespace engine
