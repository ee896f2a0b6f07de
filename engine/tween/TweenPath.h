#pragma once

#include <vector>

#include "engine/scene/Vec2.h"
#include "engine/tween/Tweener.h"

namespace engine {

// Moves its object along a path through `points` (local positions, or anchored ones for rect
// objects). The points are read at every step, so they may change while the tween plays.
class TweenPath : public Tweener {
  ENGINE_COMPONENT(TweenPath)

 public:
  enum class Shape { Linear, Curve };
  std::vector<Vec2> points;
  Shape shape = Shape::Curve;  // a Catmull-Rom curve through every point
  bool anchored = false;

  // The point at factor t (0..1), spaced by the lengths between the points.
  static Vec2 Evaluate(const std::vector<Vec2>& points, Shape shape, float t);

 protected:
  void Apply(float value) override;
};

}  // namespace engine
