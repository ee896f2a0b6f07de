#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Makes its object, a top-level canvas at the world origin in canvas units, cover the whole window of
// the world's Camera, whatever its shape: anchored children follow its edges.
class CanvasScaler : public Component {
  ENGINE_COMPONENT(CanvasScaler)

 public:
  void Awake() override { Apply(); }
  void OnEnable() override { Apply(); }
  // Late, so that a resize or a banner of this frame is in place before the frame is drawn and before the
  // next frame's taps are matched.
  void LateUpdate() override { Apply(); }
  void Apply();
};

}  // namespace engine
