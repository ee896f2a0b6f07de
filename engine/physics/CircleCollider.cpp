/*
 * Describes the circle in local space, before Collider applies the world matrix.
 */
#include "engine/physics/CircleCollider.h"

namespace engine {

WorldShape CircleCollider::LocalShape() const {
  WorldShape s;
  s.kind = WorldShape::Kind::Circle;
  s.center = offset;
  s.radius = radius;
  // Negated so that NaN, which fails every comparison, lands here too.
  if (!(radius >= 0)) {
    WarnBadShape("radius is negative or not a number");
    s.radius = 0;
  }
  return s;
}

}  // namespace engine
