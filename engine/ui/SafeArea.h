#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/ScreenInsets.h"

namespace engine {

// Stretches its object over its parent's rectangle (the canvas) less the screen's insets, so that the
// controls anchored inside stay clear of the phone's cut-outs and of a banner. Without strips, only the
// cut-outs are kept out (for what draws the banner itself).
class SafeArea : public Component {
  ENGINE_COMPONENT(SafeArea)

 public:
  bool strips = true;

  // What is kept out now, in canvas units.
  Insets Current() const;

  void Awake() override { Apply(); }
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Apply();
};

}  // namespace engine
