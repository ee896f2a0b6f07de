#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Stretches its object over the whole screen from inside a SafeArea parent: the backgrounds and shades
// that reach under the cut-outs and the banner while the controls beside them keep clear.
class FillScreen : public Component {
  ENGINE_COMPONENT(FillScreen)

 public:
  void Awake() override { Apply(); }
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Apply();
};

}  // namespace engine
