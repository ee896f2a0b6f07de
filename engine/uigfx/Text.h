#pragma once

#include <string>

#include "engine/render/Graphic.h"
#include "engine/render/RenderContext.h"

namespace engine {

// A line (or lines) of text in an object's rectangle, in the UI font of the world's assets.
// Rendered texts are cached by the renderer, so unchanged texts cost one textured quad a frame.
class Text : public Graphic {
  ENGINE_COMPONENT(Text)

 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string s) : Text() { text_ = std::move(s); }

  void SetText(std::string s) { text_ = std::move(s); }
  const std::string& GetText() const { return text_; }

  float fontSize = 30;  // local units (canvas units under the canvas)
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool wrap = false;
  bool shrinkToFit = false;
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 1};
  Vec2 shadowOffset{};
  Color shadowColor{0, 0, 0, 0};

  void Draw(RenderContext& context) override;

 private:
  std::string text_;
};

}  // namespace engine
