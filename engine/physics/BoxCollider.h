#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider)

 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec2 s) : size(s) {}
  Vec2 size{1, 1};  // local units, centred on the offset

 protected:
  WorldShape LocalShape() const override;
};

}  // namespace engine
