#pragma once

#include "engine/scene/Vec2.h"

namespace engine {

// Maps world units (y up) to window pixels (origin top-left, y down). The view always fills the whole
// window: the reference canvas (720 x 1280 canvas units) fits inside it, and a window of another shape
// shows more canvas to the right or below, never bars. The reference canvas's top-left corner stays on
// the window's top-left corner, so a point's distance from that corner, in canvas units, does not
// depend on the window's shape.
class Camera {
 public:
  // The reference canvas, in canvas units, and how many canvas units make one world unit.
  static constexpr float kCanvasWidth = 720;
  static constexpr float kCanvasHeight = 1280;
  static constexpr float kCanvasUnitsPerWorldUnit = 100;
  // Where the world origin lies, in canvas units from the view's top-left corner (x right, y down).
  static constexpr Vec2 kOriginFromTopLeft{kCanvasWidth / 2, kCanvasHeight / 2};

  Camera() { SetViewport(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)); }
  Camera(int windowW, int windowH) { SetViewport(windowW, windowH); }

  void SetViewport(int windowW, int windowH);
  int WindowWidth() const { return windowW_; }
  int WindowHeight() const { return windowH_; }

  // The whole view in world units: at least 7.2 x 12.8, as wide and tall as the window's shape asks.
  Vec2 ViewSize() const { return CanvasSize() / kCanvasUnitsPerWorldUnit; }
  // The same in canvas units: 720 x 1560 on a 9 : 19.5 window.
  Vec2 CanvasSize() const { return canvas_; }
  // The world origin within the view as fractions of its size, from the bottom-left corner: the pivot
  // that puts a canvas of CanvasSize() over the whole window.
  Vec2 CanvasPivot() const { return {kOriginFromTopLeft.x / canvas_.x, 1 - kOriginFromTopLeft.y / canvas_.y}; }

  float PixelsPerWorldUnit() const { return pixelsPerUnit_; }
  float PixelsPerCanvasUnit() const { return pixelsPerUnit_ / kCanvasUnitsPerWorldUnit; }
  // The view inside the window, in pixels: it is the whole window.
  Vec2 ViewportOrigin() const { return {}; }
  Vec2 ViewportSize() const { return {static_cast<float>(windowW_), static_cast<float>(windowH_)}; }

  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 pixel) const;
  // Canvas units with the origin at the world origin and y up; the canvas sits at the world origin.
  Vec2 ScreenToCanvas(Vec2 pixel) const { return ScreenToWorld(pixel) * kCanvasUnitsPerWorldUnit; }
  Vec2 CanvasToScreen(Vec2 canvas) const { return WorldToScreen(canvas / kCanvasUnitsPerWorldUnit); }
  // Whether a pixel lies inside the window.
  bool InView(Vec2 pixel) const;

 private:
  int windowW_ = 0;
  int windowH_ = 0;
  float pixelsPerUnit_ = 100;
  Vec2 canvas_{kCanvasWidth, kCanvasHeight};
};

}  // namespace engine
