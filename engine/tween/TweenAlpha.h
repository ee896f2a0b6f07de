#pragma once

#include "engine/tween/Tweener.h"

namespace engine {

// Fades between two opacities: the object's CanvasGroup when it has one (the whole subtree), otherwise
// the graphics of the object, and of its subtree when asked.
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
