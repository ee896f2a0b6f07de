#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider : public Collider {
  ENGINE_COMPONENT(CircleCollider)

 public:
  CircleCollider() = default;
  explicit CircleCollider(float r) : radius(r) {}
  float radius = 0.5f;  // local units; the largest world scale axis applies

 protected:
  WorldShape LocalShape() const override;
};

}  // namespace engine
