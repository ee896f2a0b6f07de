/*
 * Derives one scale from the window size and uses it for both directions of the world-to-pixel
 * mapping, so the two stay inverse.
 */
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

void Camera::SetViewport(int windowW, int windowH) {
  // At least one pixel a side keeps the scale above zero, as ScreenToWorld divides by it.
  windowW_ = std::max(windowW, 1);
  windowH_ = std::max(windowH, 1);
  const float w = static_cast<float>(windowW_), h = static_cast<float>(windowH_);
  // The reference canvas fits; the window's spare length along the other axis shows more canvas.
  pixelsPerUnit_ =
      std::min(w / (kCanvasWidth / kCanvasUnitsPerWorldUnit), h / (kCanvasHeight / kCanvasUnitsPerWorldUnit));
  const float pixelsPerCanvasUnit = pixelsPerUnit_ / kCanvasUnitsPerWorldUnit;
  // A 1280 x 1280 window gets min(177.8, 100) = 100 pixels per unit and a 1280 x 1280 canvas.
  canvas_ = {std::max(kCanvasWidth, w / pixelsPerCanvasUnit), std::max(kCanvasHeight, h / pixelsPerCanvasUnit)};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
  const Vec2 origin = kOriginFromTopLeft / kCanvasUnitsPerWorldUnit;
  return {(world.x + origin.x) * pixelsPerUnit_, (origin.y - world.y) * pixelsPerUnit_};
}

Vec2 Camera::ScreenToWorld(Vec2 pixel) const {
  const Vec2 origin = kOriginFromTopLeft / kCanvasUnitsPerWorldUnit;
  return {pixel.x / pixelsPerUnit_ - origin.x, origin.y - pixel.y / pixelsPerUnit_};
}

bool Camera::InView(Vec2 pixel) const {
  // The right and bottom edges are outside.
  return pixel.x >= 0 && pixel.y >= 0 && pixel.x < static_cast<float>(windowW_) &&
         pixel.y < static_cast<float>(windowH_);
}

}  // namespace engine
