#pragma once

#include "engine/scene/Vec2.h"

namespace engine {

// Maps world units (y up) to window pixels (origin top-left, y down). The view is a fixed
// portrait area centred on `center`; it is fitted into the window with its aspect kept, and the
// leftover strips become bars.
class Camera {
 public:
  // The reference canvas, in canvas units, and how many canvas units make one world unit.
  static constexpr float kCanvasWidth = 720;
  static constexpr float kCanvasHeight = 1280;
  static constexpr float kCanvasUnitsPerWorldUnit = 100;

  Camera() { SetViewport(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)); }
  Camera(int windowW, int windowH) { SetViewport(windowW, windowH); }

  void SetViewport(int windowW, int windowH);
  int WindowWidth() const { return windowW_; }
  int WindowHeight() const { return windowH_; }

  // The view in world units: 7.2 x 12.8 around `center`.
  Vec2 ViewSize() const { return {kCanvasWidth / kCanvasUnitsPerWorldUnit, kCanvasHeight / kCanvasUnitsPerWorldUnit}; }
  Vec2 center{};

  float PixelsPerWorldUnit() const { return pixelsPerUnit_; }
  float PixelsPerCanvasUnit() const { return pixelsPerUnit_ / kCanvasUnitsPerWorldUnit; }
  // The letterboxed view inside the window, in pixels: top-left corner and size.
  Vec2 ViewportOrigin() const { return origin_; }
  Vec2 ViewportSize() const { return ViewSize() * pixelsPerUnit_; }

  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 pixel) const;
  // Canvas units with the origin at the canvas centre and y up; the canvas sits at the world origin.
  Vec2 ScreenToCanvas(Vec2 pixel) const { return ScreenToWorld(pixel) * kCanvasUnitsPerWorldUnit; }
  Vec2 CanvasToScreen(Vec2 canvas) const { return WorldToScreen(canvas / kCanvasUnitsPerWorldUnit); }
  // Whether a pixel lies on the view rather than on a bar.
  bool InView(Vec2 pixel) const;

 private:
  int windowW_ = 0;
  int windowH_ = 0;
  float pixelsPerUnit_ = 100;
  Vec2 origin_{};
};

}  // namespace engine
