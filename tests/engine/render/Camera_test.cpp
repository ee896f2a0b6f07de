/*
 * Checks the mapping between window pixels, world units and canvas units. A set of window shapes
 * runs through the same checks of scale, corners and round trips, and fixed numbers then pin down
 * the direction of the axes, resizing and an empty window. Throughout, the reference canvas is 720
 * by 1280, 100 canvas units make one world unit, and the top-left corner is the fixed point.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

// The scale is the smaller of w / 7.2 and h / 12.8, so the reference canvas fits whole and the
// spare length extends it. For 1080x2520 that is min(150, 196.9) = 150 pixels per unit, or 1.5 per
// canvas unit, and the canvas becomes 720 by 2520 / 1.5 = 1680.
struct WindowCase {
  const char* name;
  int w, h;
  float pixelsPerUnit;
  Vec2 canvas;  // the canvas the window shows, in canvas units
};

class CameraWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(CameraWindows, FillsTheWindowAndMapsBothWays) {
  const WindowCase& c = GetParam();
  Camera camera(c.w, c.h);
  EXPECT_NEAR(camera.PixelsPerWorldUnit(), c.pixelsPerUnit, 1e-3f);
  ExpectNear(camera.CanvasSize(), c.canvas, 0.05f);
  // No bars: the view is the window, and the canvas covers it edge to edge.
  ExpectNear(camera.ViewportOrigin(), {0, 0});
  ExpectNear(camera.ViewportSize(), {float(c.w), float(c.h)});
  ExpectNear(camera.CanvasSize() * camera.PixelsPerCanvasUnit(), {float(c.w), float(c.h)}, 0.05f);
  // The reference canvas's top-left corner is the window's, whatever its shape.
  ExpectNear(camera.WorldToScreen({-3.6f, 6.4f}), {0, 0});
  // The canvas, placed at the world origin with CanvasPivot(), ends at the window's far corner.
  const Vec2 pivot = camera.CanvasPivot();
  // The pivot is the fraction of the canvas lying left of and below the world origin. For a 1680
  // high canvas with its top at 6.4 the bottom is at 6.4 - 16.8 = -10.4, so pivot.y is 10.4 /
  // 16.8, about 0.619.
  const Vec2 farCorner{(1 - pivot.x) * c.canvas.x / 100, -pivot.y * c.canvas.y / 100};
  ExpectNear(camera.WorldToScreen(farCorner), {float(c.w), float(c.h)}, 0.05f);
  // Up in the world is up on the screen.
  EXPECT_LT(camera.WorldToScreen({0, 1}).y, camera.WorldToScreen({0, 0}).y);

  // The last point lies outside most of these windows; the mapping must still invert there.
  for (Vec2 world : {Vec2{0, 0}, Vec2{1.5f, -2.25f}, Vec2{-3.6f, 6.4f}, Vec2{10, -20}}) {
    ExpectNear(camera.ScreenToWorld(camera.WorldToScreen(world)), world);
  }
  for (Vec2 pixel :
       {Vec2{0, 0}, Vec2{c.w * 0.3f, c.h * 0.9f}, Vec2{static_cast<float>(c.w), static_cast<float>(c.h)}}) {
    // Pixel values run into the thousands, where a float has fewer digits left after the point,
    // hence the wider tolerance.
    ExpectNear(camera.WorldToScreen(camera.ScreenToWorld(pixel)), pixel, 2e-3f);
    ExpectNear(camera.ScreenToCanvas(pixel), camera.ScreenToWorld(pixel) * 100, 1e-2f);
  }
  EXPECT_FALSE(camera.InView({-1, -1}));
  EXPECT_TRUE(camera.InView({c.w - 1.0f, c.h - 1.0f}));
}

// The names become part of the test names, which allow letters, digits and underscores but no dots
// or dashes.
INSTANTIATE_TEST_SUITE_P(, CameraWindows,
                         ::testing::Values(WindowCase{"reference", 720, 1280, 100, {720, 1280}},
                                           WindowCase{"tall_9_19_5", 720, 1560, 100, {720, 1560}},
                                           WindowCase{"tall_9_21_phone", 1080, 2520, 150, {720, 1680}},
                                           WindowCase{
                                               "wide", 1920, 1080, 1080 / 12.8f, {1920 / (1080 / 1280.0f), 1280}},
                                           WindowCase{"small", 360, 640, 50, {720, 1280}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Camera, CanvasUnitsAreCentredWithYUp) {
  Camera camera(720, 1280);
  ExpectNear(camera.ScreenToCanvas({360, 640}), {0, 0});
  ExpectNear(camera.ScreenToCanvas({0, 0}), {-360, 640});
  ExpectNear(camera.ScreenToCanvas({720, 1280}), {360, -640});
  // Y is flipped: x = 360 + 100 and y = 640 - 100.
  ExpectNear(camera.CanvasToScreen({100, 100}), {460, 540});
}

TEST(Camera, ResizingKeepsTheTopLeftCornerAndShowsMoreBelow) {
  Camera camera(720, 1280);
  const Vec2 before = camera.WorldToScreen({1, 2});
  camera.SetViewport(720, 1680);
  ExpectNear(camera.WorldToScreen({1, 2}), before);
  // The canvas origin stays 640 pixels below the top, so the new bottom edge is at 640 - 1680 =
  // -1040.
  ExpectNear(camera.ScreenToCanvas({360, 1680}), {0, -1040});
}

// A window can report a zero size, and a NaN or infinity from here would spread into positions
// computed from it.
TEST(Camera, DegenerateWindowDoesNotDivideByZero) {
  Camera camera(0, 0);
  EXPECT_GT(camera.PixelsPerWorldUnit(), 0);
  const Vec2 p = camera.ScreenToWorld({0, 0});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_TRUE(std::isfinite(camera.CanvasPivot().x) && std::isfinite(camera.CanvasPivot().y));
}

}  // namespace
}  // namespace engine
