#include "engine/ui/SafeArea.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FillScreen.h"
#include "engine/ui/FitInside.h"
#include "engine/ui/ScreenInsets.h"

namespace {

using namespace engine;

void ExpectNear(Vec2 a, Vec2 b, float eps = 0.01f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

// A canvas on a window of the given shape, a screen inside it that keeps to the safe area, and the
// screen's backdrop; rectangles are read back in window pixels (top-left origin).
struct Phone {
  World world{1};
  Camera* camera;
  ScreenInsets* insets = world.Provide(std::make_unique<ScreenInsets>());
  SceneObject* canvas = world.CreateObject("Canvas");
  SceneObject* screen = nullptr;
  SceneObject* backdrop = nullptr;

  Phone(int w, int h) : camera(world.Provide(std::make_unique<Camera>(w, h))) {
    canvas->SetRect(RectLayout{});
    canvas->SetLocalScale(0.01f);
    canvas->AddComponent<CanvasScaler>();
    screen = world.CreateObject("Screen", canvas);
    screen->AddComponent<SafeArea>();
    backdrop = world.CreateObject("Background", screen);
    backdrop->AddComponent<FillScreen>();
  }
  void Step() { world.Step(1.0 / 60); }
  // Top-left and bottom-right corners on the window.
  std::pair<Vec2, Vec2> Pixels(const SceneObject& o) const {
    const Vec2 a = camera->WorldToScreen(o.LocalToWorld(o.RectMin()));
    const Vec2 b = camera->WorldToScreen(o.LocalToWorld(o.RectMin() + o.RectSize()));
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  }
};

struct InsetCase {
  const char* name;
  int w, h;
  Insets cutouts;    // window pixels
  float banner;      // canvas units along the bottom; 0: none
  Vec2 safeTopLeft;  // expected, window pixels
  Vec2 safeBottomRight;
};

class SafeAreas : public ::testing::TestWithParam<InsetCase> {};

TEST_P(SafeAreas, TheScreenKeepsClearAndItsBackdropCoversTheWindow) {
  const InsetCase& c = GetParam();
  Phone phone(c.w, c.h);
  phone.insets->SetCutouts(c.cutouts);
  if (c.banner > 0) phone.insets->Reserve(&phone, ScreenInsets::Edge::bottom, c.banner);
  phone.Step();
  const auto [canvasMin, canvasMax] = phone.Pixels(*phone.canvas);
  ExpectNear(canvasMin, {0, 0});
  ExpectNear(canvasMax, {float(c.w), float(c.h)});
  const auto [safeMin, safeMax] = phone.Pixels(*phone.screen);
  ExpectNear(safeMin, c.safeTopLeft);
  ExpectNear(safeMax, c.safeBottomRight);
  const auto [backMin, backMax] = phone.Pixels(*phone.backdrop);
  ExpectNear(backMin, {0, 0});
  ExpectNear(backMax, {float(c.w), float(c.h)});

  // The banner goes: the screen takes the strip back on the next frame.
  phone.insets->Release(&phone);
  phone.Step();
  const float bottom = c.safeBottomRight.y + c.banner * phone.camera->PixelsPerCanvasUnit();
  EXPECT_NEAR(phone.Pixels(*phone.screen).second.y, bottom, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    , SafeAreas,
    ::testing::Values(
        InsetCase{"reference", 720, 1280, {}, 0, {0, 0}, {720, 1280}},
        InsetCase{"banner", 720, 1280, {}, 100, {0, 0}, {720, 1180}},
        // 1.5 pixels a canvas unit: the banner's 100 units are 150 pixels.
        InsetCase{"notch_and_banner_on_a_phone", 1080, 2340, {0, 90, 0, 45}, 100, {0, 90}, {1080, 2340 - 45 - 150}},
        InsetCase{"side_cutouts", 720, 1560, {30, 0, 10, 0}, 0, {30, 0}, {710, 1560}},
        // A phone that claims most of the screen still leaves half of it to the game.
        InsetCase{"absurd_cutouts", 720, 1280, {0, 900, 0, 900}, 0, {0, 320}, {720, 960}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SafeArea, WithoutStripsItKeepsOnlyOutOfTheCutouts) {
  Phone phone(720, 1280);
  phone.screen->GetComponent<SafeArea>()->strips = false;
  phone.insets->SetCutouts({0, 40, 0, 0});
  phone.insets->Reserve(&phone, ScreenInsets::Edge::bottom, 100);
  phone.Step();
  const auto [min, max] = phone.Pixels(*phone.screen);
  ExpectNear(min, {0, 40});
  ExpectNear(max, {720, 1280});
}

TEST(SafeArea, AResizedWindowMovesTheEdgesOnTheNextFrame) {
  Phone phone(720, 1280);
  phone.Step();
  phone.camera->SetViewport(720, 1680);
  phone.Step();
  ExpectNear(phone.Pixels(*phone.screen).second, {720, 1680});
}

// A play area of the reference screen's size inside the safe area, with bands kept for a header and
// buttons, holding content from y -490 to 450.
struct Fit : ::testing::Test {
  Phone phone{720, 1280};
  SceneObject* area = nullptr;
  FitInside* fit = nullptr;

  void SetUp() override {
    area = phone.world.CreateObject("Play", phone.screen);
    RectLayout r;
    r.sizeDelta = {720, 1280};
    area->SetRect(r);
    fit = area->AddComponent<FitInside>();
    fit->contentMin = {-360, -490};
    fit->contentMax = {360, 450};
    fit->margins = {0, 135, 0, 135};
  }
};

TEST_F(Fit, StaysWholeWhereItFitsAndShrinksEvenlyWhereItDoesNot) {
  phone.Step();
  EXPECT_FLOAT_EQ(area->LocalScale().x, 1);
  ExpectNear(area->LocalPosition(), {0, 0});

  // A banner leaves 1180 - 270 = 910 units for 940 of content.
  phone.insets->Reserve(&phone, ScreenInsets::Edge::bottom, 100);
  phone.Step();
  const float scale = area->LocalScale().x;
  EXPECT_NEAR(scale, 910.0f / 940.0f, 1e-4f);
  EXPECT_FLOAT_EQ(area->LocalScale().y, scale);  // the same both ways: proportions kept
  // The content lies inside the room between the bands.
  const float top = area->LocalPosition().y + 450 * scale, bottom = area->LocalPosition().y - 490 * scale;
  EXPECT_LE(top, 590 - 135 + 0.01f);
  EXPECT_GE(bottom, -590 + 135 - 0.01f);

  // A tall screen never blows it up.
  phone.insets->Release(&phone);
  phone.camera->SetViewport(720, 1680);
  phone.Step();
  EXPECT_FLOAT_EQ(area->LocalScale().x, 1);
  ExpectNear(area->LocalPosition(), {0, 0});
}

}  // namespace
