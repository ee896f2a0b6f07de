#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Vec2.h"

namespace engine {

class Physics;

// A collider's shape in world space for one step: a circle, or a rectangle with unit axes.
struct WorldShape {
  enum class Kind { Circle, Box };
  Kind kind = Kind::Circle;
  Vec2 center{};
  float radius = 0;  // circle
  Vec2 axisX{1, 0};  // box: unit axes
  Vec2 axisY{0, 1};
  Vec2 half{};  // box: half extents along the axes
  Vec2 boundsMin{}, boundsMax{};

  bool HasArea() const { return kind == Kind::Circle ? radius > 0 : half.x > 0 && half.y > 0; }
  bool operator==(const WorldShape&) const = default;
  bool Contains(Vec2 p) const;
  // Strict: shapes that only touch do not overlap.
  static bool Overlap(const WorldShape& a, const WorldShape& b);
};

// A trigger in world space: the object's world matrix carries the offset, scale and rotation.
// Every physics step, overlapping pairs report OnTriggerStay to the components of both objects,
// and OnTriggerExit once when they part (or when one side goes inactive or is destroyed).
class Collider : public Component {
 public:
  Vec2 offset{};
  // A pair overlaps only when each one's layer is in the other's mask.
  std::uint32_t layer = 1;
  std::uint32_t mask = ~0u;

  // Unique within the world while the collider takes part; 0 before its first wake-up.
  std::uint64_t ColliderId() const { return id_; }
  WorldShape ComputeShape() const;
  // The same for a known world matrix of the object.
  WorldShape ComputeShape(const Affine2& world) const;
  bool ContainsWorldPoint(Vec2 p) const { return ComputeShape().Contains(p); }
  bool Overlaps(const Collider& other) const { return WorldShape::Overlap(ComputeShape(), other.ComputeShape()); }

 protected:
  Collider() = default;
  Collider(const Collider& o) : Component(o), offset(o.offset), layer(o.layer), mask(o.mask) {}

  // The shape in the object's local space, before the world matrix.
  virtual WorldShape LocalShape() const = 0;

  void Awake() override;
  void OnDestroy() override;
  // Logs once per collider: shapes are read every step.
  void WarnBadShape(const char* what) const;

 private:
  mutable bool warnedBadShape_ = false;
  friend class Physics;
  std::uint64_t id_ = 0;
  bool awake_ = false;
  Physics* physics_ = nullptr;
  // What the last physics step saw of this collider: while neither side of a pair changes, the pair
  // keeps its answer.
  bool stepped_ = false;    // it took part in the last step (live, with an area)
  bool changed_ = false;    // this step: new, moved, resized or given another layer or mask
  std::uint32_t rank_ = 0;  // this step: its place among the colliders that take part, in id order
  WorldShape lastShape_;
  std::uint32_t lastLayer_ = 0, lastMask_ = 0;
};

}  // namespace engine
