/*
 * Describes the box in local space, with size halved into extents around the offset.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

WorldShape BoxCollider::LocalShape() const {
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  s.center = offset;
  s.half = size * 0.5f;
  // Negated so that NaN, which fails every comparison, lands here too.
  if (!(size.x >= 0 && size.y >= 0)) {
    WarnBadShape("size is negative or not a number");
    s.half = {};
  }
  return s;
}

}  // namespace engine
