#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Vec2.h"
#include "engine/ui/ScreenInsets.h"

namespace engine {

// Keeps a group whole on a short screen: scales its object evenly, never above `maxScale`, so that
// `content` (a box in its own units) fits inside the parent's rectangle less `margins` (the bands the
// parent keeps for other controls), and moves it from where its layout puts it only as far as needed
// to keep the box inside.
class FitInside : public Component {
  ENGINE_COMPONENT(FitInside)

 public:
  Vec2 contentMin{-50, -50};
  Vec2 contentMax{50, 50};
  Insets margins;
  float maxScale = 1;

  void Awake() override;
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Apply();

 private:
  Vec2 home_{};
  bool homeKnown_ = false;
};

}  // namespace engine
