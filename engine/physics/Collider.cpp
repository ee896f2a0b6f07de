/*
 * Places collider shapes in the world and tests them against points and each other. ComputeShape
 * takes the subclass's LocalShape, applies the object's matrix and adds the axis-aligned bounds
 * that Physics sorts and sweeps before it calls Overlap. Awake and OnDestroy tie the collider's
 * registration with Physics to its lifetime.
 */
#include "engine/physics/Collider.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

bool WorldShape::Contains(Vec2 p) const {
  const Vec2 d = p - center;
  if (kind == Kind::Circle) return Dot(d, d) <= radius * radius;
  // Projecting onto the unit axes gives box coordinates; the edge counts as inside, unlike in
  // Overlap.
  return std::abs(Dot(d, axisX)) <= half.x && std::abs(Dot(d, axisY)) <= half.y;
}

bool WorldShape::Overlap(const WorldShape& a, const WorldShape& b) {
  if (!a.HasArea() || !b.HasArea()) return false;
  const Vec2 d = b.center - a.center;
  if (a.kind == Kind::Circle && b.kind == Kind::Circle) {
    const float r = a.radius + b.radius;
    return Dot(d, d) < r * r;
  }
  if (a.kind == Kind::Box && b.kind == Kind::Box) {
    // Two rectangles are apart exactly when their projections are apart on one of these four axes,
    // so a single gap settles it.
    const Vec2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
    for (const Vec2& axis : axes) {
      const float ra = a.half.x * std::abs(Dot(a.axisX, axis)) + a.half.y * std::abs(Dot(a.axisY, axis));
      const float rb = b.half.x * std::abs(Dot(b.axisX, axis)) + b.half.y * std::abs(Dot(b.axisY, axis));
      if (std::abs(Dot(d, axis)) >= ra + rb) return false;
    }
    return true;
  }
  const WorldShape& circle = a.kind == Kind::Circle ? a : b;
  const WorldShape& box = a.kind == Kind::Circle ? b : a;
  const Vec2 rel = circle.center - box.center;
  const float lx = Dot(rel, box.axisX);
  const float ly = Dot(rel, box.axisY);
  // Distance from the box along this axis: with a half extent of 2, lx = 3 gives 1, and lx = 1
  // gives 0.
  const float ex = lx - std::clamp(lx, -box.half.x, box.half.x);
  const float ey = ly - std::clamp(ly, -box.half.y, box.half.y);
  return ex * ex + ey * ey < circle.radius * circle.radius;
}

WorldShape Collider::ComputeShape() const { return ComputeShape(Object().WorldMatrix()); }

WorldShape Collider::ComputeShape(const Affine2& m) const {
  WorldShape s = LocalShape();
  s.center = m.Apply(s.center);
  if (s.kind == WorldShape::Kind::Circle) {
    const Vec2 scale = m.AxisScale();
    // A circle stays a circle under uneven scale: radius 1 scaled by (2, 3) becomes 3.
    s.radius *= std::max(scale.x, scale.y);
    s.boundsMin = s.center - Vec2{s.radius, s.radius};
    s.boundsMax = s.center + Vec2{s.radius, s.radius};
    return s;
  }
  const Vec2 ax = m.ApplyVector({1, 0});
  const Vec2 ay = m.ApplyVector({0, 1});
  const float lx = ax.Length();
  const float ly = ay.Length();
  if (lx > 0 && ly > 0) {
    // A rectangle: the second axis is taken square to the first (no shear in our trees), and a
    // mirrored axis describes the same area.
    s.axisX = ax / lx;
    s.axisY = {-s.axisX.y, s.axisX.x};
    s.half = {s.half.x * lx, s.half.y * ly};
  } else {
    // A collapsed axis has no direction to divide out, so the box loses its area and Overlap
    // rejects it.
    s.half = {};
  }
  // Half extents of (3, 1) turned by 90 degrees give an extent of (1, 3).
  const Vec2 extent{std::abs(s.axisX.x) * s.half.x + std::abs(s.axisY.x) * s.half.y,
                    std::abs(s.axisX.y) * s.half.x + std::abs(s.axisY.y) * s.half.y};
  s.boundsMin = s.center - extent;
  s.boundsMax = s.center + extent;
  return s;
}

void Collider::WarnBadShape(const char* what) const {
  if (warnedBadShape_) return;
  warnedBadShape_ = true;
  spdlog::warn("{} on '{}': {}; it overlaps nothing", TypeName(), Object().Path(), what);
}

void Collider::Awake() {
  // Set even without Physics, because Physics::Install later registers colliders that are awake
  // but have no physics_.
  awake_ = true;
  if (Physics* physics = GetWorld().Service<Physics>()) {
    physics->Register(*this);
  } else {
    Physics::WarnMissing(GetWorld());
  }
}

void Collider::OnDestroy() {
  // Null if the collider was never registered.
  if (physics_) physics_->Unregister(*this);
}

}  // namespace engine
