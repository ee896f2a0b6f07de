#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

void Camera::SetViewport(int windowW, int windowH) {
  windowW_ = std::max(windowW, 1);
  windowH_ = std::max(windowH, 1);
  const Vec2 view = ViewSize();
  pixelsPerUnit_ = std::min(windowW_ / view.x, windowH_ / view.y);
  origin_ = {(windowW_ - view.x * pixelsPerUnit_) * 0.5f, (windowH_ - view.y * pixelsPerUnit_) * 0.5f};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
  const Vec2 half = ViewSize() * 0.5f;
  const Vec2 v = world - center;
  return {origin_.x + (v.x + half.x) * pixelsPerUnit_, origin_.y + (half.y - v.y) * pixelsPerUnit_};
}

Vec2 Camera::ScreenToWorld(Vec2 pixel) const {
  const Vec2 half = ViewSize() * 0.5f;
  return {center.x + (pixel.x - origin_.x) / pixelsPerUnit_ - half.x,
          center.y + half.y - (pixel.y - origin_.y) / pixelsPerUnit_};
}

bool Camera::InView(Vec2 pixel) const {
  const Vec2 size = ViewportSize();
  return pixel.x >= origin_.x && pixel.y >= origin_.y && pixel.x < origin_.x + size.x && pixel.y < origin_.y + size.y;
}

}  // namespace engine
