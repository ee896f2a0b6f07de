/*
 * Interpolates the object's local scale between two sizes; with the defaults it is held at 1 on
 * both axes.
 */
#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/scene/Vec2.h"
#include "engine/tween/Tweener.h"

namespace engine {

class TweenScale : public Tweener {
  ENGINE_COMPONENT(TweenScale)

 public:
  Vec2 from{1, 1};
  Vec2 to{1, 1};

 protected:
  void Apply(float value) override { Object().SetLocalScale(Vec2::Lerp(from, to, value)); }
};

}  // namespace engine
