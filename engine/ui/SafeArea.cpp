/*
 * Lays its object over the parent's rectangle less the screen insets: Current works out the four
 * bands, and Apply turns them into a stretched rect.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

Insets SafeArea::Current() const {
  const ScreenInsets* insets = GetWorld().Service<ScreenInsets>();
  if (!insets) return {};
  const Camera* camera = GetWorld().Service<Camera>();
  Insets out = strips ? insets->InCanvasUnits(camera) : insets->CutoutsInCanvasUnits(camera);
  // Whatever the phone claims, half of each axis stays for the game.
  const SceneObject* parent = Object().Parent();
  if (parent && parent->HasRect()) {
    const Vec2 size = parent->RectSize();
    const auto squeeze = [](float& a, float& b, float room) {
      // Shrinks both bands in proportion: 300 and 100 on an axis of 600 may take 300, so k is 0.75
      // and they become 225 and 75.
      if (a + b > room) {
        const float k = room / (a + b);
        a *= k;
        b *= k;
      }
    };
    squeeze(out.left, out.right, size.x * 0.5f);
    squeeze(out.top, out.bottom, size.y * 0.5f);
  }
  return out;
}

void SafeArea::Apply() {
  const Insets in = Current();
  RectLayout rect;
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 0.5f};
  // Relative to the stretched anchors, left 40 and right 0 make the rect 40 narrower and shift its
  // centre 20 to the right.
  rect.sizeDelta = {-(in.left + in.right), -(in.top + in.bottom)};
  rect.anchoredPosition = {(in.left - in.right) * 0.5f, (in.bottom - in.top) * 0.5f};
  Object().SetRect(rect);
}

}  // namespace engine
