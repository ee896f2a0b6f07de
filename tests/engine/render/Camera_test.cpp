#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

struct WindowCase {
  const char* name;
  int w, h;
  float pixelsPerUnit;
  Vec2 origin;  // top-left of the letterboxed view
};

class CameraWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(CameraWindows, FitsTheViewWithBarsAndMapsBothWays) {
  const WindowCase& c = GetParam();
  Camera camera(c.w, c.h);
  EXPECT_NEAR(camera.PixelsPerWorldUnit(), c.pixelsPerUnit, 1e-3f);
  ExpectNear(camera.ViewportOrigin(), c.origin);
  // The view's corners land on the viewport's corners, y flipped.
  const Vec2 size = camera.ViewportSize();
  ExpectNear(camera.WorldToScreen({-3.6f, 6.4f}), c.origin);
  ExpectNear(camera.WorldToScreen({3.6f, -6.4f}), c.origin + size);
  ExpectNear(camera.WorldToScreen({0, 0}), {c.w * 0.5f, c.h * 0.5f});
  // Up in the world is up on the screen.
  EXPECT_LT(camera.WorldToScreen({0, 1}).y, camera.WorldToScreen({0, 0}).y);

  for (Vec2 world : {Vec2{0, 0}, Vec2{1.5f, -2.25f}, Vec2{-3.6f, 6.4f}, Vec2{10, -20}}) {
    ExpectNear(camera.ScreenToWorld(camera.WorldToScreen(world)), world);
  }
  for (Vec2 pixel :
       {Vec2{0, 0}, Vec2{c.w * 0.3f, c.h * 0.9f}, Vec2{static_cast<float>(c.w), static_cast<float>(c.h)}}) {
    ExpectNear(camera.WorldToScreen(camera.ScreenToWorld(pixel)), pixel);
    ExpectNear(camera.ScreenToCanvas(pixel), camera.ScreenToWorld(pixel) * 100, 1e-2f);
  }
  EXPECT_FALSE(camera.InView(c.origin - Vec2{1, 1}));
  EXPECT_TRUE(camera.InView(c.origin + size * 0.5f));
}

INSTANTIATE_TEST_SUITE_P(
    , CameraWindows,
    ::testing::Values(WindowCase{"reference", 720, 1280, 100, {0, 0}}, WindowCase{"tall", 720, 1600, 100, {0, 160}},
                      WindowCase{"wide", 1920, 1080, 1080 / 12.8f, {(1920 - 7.2f * 1080 / 12.8f) / 2, 0}},
                      WindowCase{"small", 360, 640, 50, {0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Camera, CanvasUnitsAreCentredWithYUp) {
  Camera camera(720, 1280);
  ExpectNear(camera.ScreenToCanvas({360, 640}), {0, 0});
  ExpectNear(camera.ScreenToCanvas({0, 0}), {-360, 640});
  ExpectNear(camera.ScreenToCanvas({720, 1280}), {360, -640});
  ExpectNear(camera.CanvasToScreen({100, 100}), {460, 540});
}

TEST(Camera, MovedCentreShiftsTheView) {
  Camera camera(720, 1280);
  camera.center = {1, 2};
  ExpectNear(camera.WorldToScreen({1, 2}), {360, 640});
  ExpectNear(camera.ScreenToWorld({360, 640}), {1, 2});
}

TEST(Camera, DegenerateWindowDoesNotDivideByZero) {
  Camera camera(0, 0);
  EXPECT_GT(camera.PixelsPerWorldUnit(), 0);
  const Vec2 p = camera.ScreenToWorld({0, 0});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace engine
