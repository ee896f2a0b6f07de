#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/scene/Vec2.h"
#include "engine/tween/Tweener.h"

namespace engine {

// Moves its object between two local positions, or two anchored positions of a rect object.
class TweenPosition : public Tweener {
  ENGINE_COMPONENT(TweenPosition)

 public:
  Vec2 from{};
  Vec2 to{};
  bool anchored = false;

 protected:
  void Apply(float value) override {
    const Vec2 p = Vec2::Lerp(from, to, value);
    if (anchored) {
      Object().SetAnchoredPosition(p);
    } else {
      Object().SetLocalPosition(p);
    }
  }
};

}  // namespace engine
