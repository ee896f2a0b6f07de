#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweener.h"

namespace engine {

// Turns its object between two local angles in degrees (counter-clockwise); 0 to 720 spins twice.
class TweenRotation : public Tweener {
  ENGINE_COMPONENT(TweenRotation)

 public:
  float from = 0;
  float to = 0;

 protected:
  void Apply(float value) override { Object().SetLocalRotation(from + (to - from) * value); }
};

}  // namespace engine
