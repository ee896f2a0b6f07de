#pragma once

#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderContext;

// Anything drawn: images, texts. The renderer draws the graphics of active objects in sibling order
// (later siblings on top); UI hit-testing looks at graphics whose raycastTarget is set, topmost first.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  virtual void Draw(RenderContext& context) = 0;
  DrawRole Role() const final { return DrawRole::Graphic; }

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
};

}  // namespace engine
