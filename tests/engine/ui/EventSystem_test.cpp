/*
 * Plays presses, moves and releases through a UI scene and checks who receives them: the topmost
 * target, the button that clicks, the toggle that reports a change, or a collider in the world
 * behind. Points are canvas units with rectangles centred on them, so a 100-wide button at 0
 * reaches from -50 to 50; UiScene::Pixel turns a point into window pixels where raw input needs
 * them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiScene_fixture.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace {

using namespace uitest;

TEST(UiHitTest, TopmostActiveTargetWins) {
  UiScene s;
  SceneObject* back = s.Rect("back", nullptr, {0, 0}, {400, 400});
  s.Rect("child", back, {100, 0}, {50, 50});
  s.Rect("front", nullptr, {-100, 0}, {100, 100});
  // The rectangles from here on come after the others and cover all the points probed below, so
  // one that wrongly took hits would win every probe.
  s.Rect("hidden", nullptr, {0, 0}, {720, 1280})->SetActive(false);
  s.Rect("see-through", nullptr, {0, 0}, {720, 1280})->GetComponent<Panel>()->raycastTarget = false;
  s.Rect("switched off", nullptr, {0, 0}, {720, 1280})->GetComponent<Panel>()->SetEnabled(false);
  s.Rect("squashed", nullptr, {0, 0}, {720, 1280})->SetLocalScale(0.0f);
  s.Rect("no graphic", nullptr, {0, 0}, {720, 1280}, false);

  struct Case {
    Vec2 at;
    const char* hit;
  };
  // At {-60, 49} front, which spans -150 to -50 across and -50 to 50 up, lies over back and wins.
  // {0, 199} is one unit inside back's edge; {0, 250} is past it, and an empty name means no hit.
  for (const Case& c : std::vector<Case>{{{0, 0}, "back"},
                                         {{100, 0}, "child"},
                                         {{-100, 0}, "front"},
                                         {{-60, 49}, "front"},
                                         {{0, 199}, "back"},
                                         {{0, 250}, ""}}) {
    EXPECT_EQ(s.HitAt(c.at), c.hit) << c.at.x << "," << c.at.y;
  }
}

struct Clicks {
  int count = 0;
  // The callback keeps a pointer to this counter, so the counter has to stay in place for as long
  // as the button can click.
  void Bind(Button& b) {
    b.onClick.push_back([this] { ++count; });
  }
};

TEST(UiButton, ClickNeedsPressAndReleaseOverTheSameButton) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;  // press at the first point, move through the rest, release at the last
    bool interactable;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"tap", {{0, 0}}, true, 1},
      {"wobble within the button", {{0, 0}, {30, 20}, {35, 25}}, true, 1},
      {"dragged off and released outside", {{0, 0}, {200, 0}}, true, 0},
      {"dragged off and back", {{0, 0}, {200, 0}, {10, 0}}, true, 1},
      {"released on another button", {{0, 0}, {0, 300}}, true, 0},
      {"not interactable", {{0, 0}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiScene s;
    auto* button = s.Rect("button", nullptr, {0, 0}, {100, 100})->AddComponent<Button>();
    button->interactable = c.interactable;
    Clicks clicks;
    clicks.Bind(*button);
    Clicks other;
    other.Bind(*s.Rect("other", nullptr, {0, 300}, {100, 100})->AddComponent<Button>());
    s.Press(c.path.front());
    // Holds for the button that is not interactable too: it takes the press and merely doesn't
    // click.
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(s.events.PressTakenByUI());
    for (std::size_t i = 1; i < c.path.size(); ++i) s.MoveTo(c.path[i]);
    s.Release(c.path.back());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks.count, c.clicks);
    // A release over this button is not enough without a press that began there.
    EXPECT_EQ(other.count, 0);
  }
}

// A busy frame brings the finger's landing and its first move together; the press is where it landed.
TEST(UiButton, APressIsWhereTheFingerLandedThoughItMovedInThatFrame) {
  struct Case {
    const char* what;
    Vec2 landing, firstFrame, release;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"landed on the button, slid off, came back", {0, 0}, {200, 0}, {10, 0}, 1},
      {"landed beside the button, slid onto it", {200, 0}, {0, 0}, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiScene s;
    auto* button = s.Rect("button", nullptr, {0, 0}, {100, 100})->AddComponent<Button>();
    Clicks clicks;
    clicks.Bind(*button);
    const Vec2 landing = UiScene::Pixel(c.landing), moved = UiScene::Pixel(c.firstFrame);
    // Both events go in before a single Step, so one frame sees the landing and the move.
    s.input.Press(landing.x, landing.y);
    s.input.Move(moved.x, moved.y);
    s.Step();
    // In the first case the finger is already at 200, off the button, yet the button is pressed;
    // in the second it is over the button, yet the press isn't taken.
    EXPECT_EQ(button->IsPressed(), c.clicks == 1);
    EXPECT_EQ(s.events.PressTakenByUI(), c.clicks == 1);
    s.MoveTo(c.release);
    s.Release(c.release);
    EXPECT_EQ(clicks.count, c.clicks);
  }
}

TEST(UiButton, ButtonGoneDuringThePressIsForgotten) {
  UiScene s;
  SceneObject* o = s.Rect("button", nullptr, {0, 0}, {100, 100});
  Clicks clicks;
  clicks.Bind(*o->AddComponent<Button>());
  s.Press({0, 0});
  // Gone between press and release: what follows must find no button to click.
  s.world.Destroy(o);
  s.MoveTo({5, 0});
  s.Release({5, 0});
  EXPECT_EQ(clicks.count, 0);

  // A click that closes its own button.
  SceneObject* closer = s.Rect("closer", nullptr, {0, 0}, {100, 100});
  auto* b = closer->AddComponent<Button>();
  b->onClick.push_back([&] { s.world.Destroy(closer); });
  // Runs although the listener before it has destroyed the button's object: one click reaches the
  // whole list.
  b->onClick.push_back([&] { ++clicks.count; });
  s.Press({0, 0});
  s.Release({0, 0});
  s.Step();
  EXPECT_EQ(clicks.count, 1);
  EXPECT_EQ(s.HitAt({0, 0}), "");
}

TEST(UiToggle, ClickFlipsAndTellsOnlyRealChanges) {
  UiScene s;
  SceneObject* o = s.Rect("toggle", nullptr, {0, 0}, {100, 100});
  SceneObject* mark = s.Rect("Checkmark", o, {0, 0}, {50, 50}, false);
  auto* toggle = o->AddComponent<Toggle>();
  toggle->checkmark = "Checkmark";
  std::vector<bool> heard;
  toggle->onValueChanged.push_back([&](bool on) { heard.push_back(on); });

  s.Press({0, 0});
  s.Release({0, 0});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(mark->ActiveSelf());
  toggle->SetIsOn(true);  // no change, no word
  // Turns it off in silence, so the next click switches it on again and reports a second true, not
  // a false.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark->ActiveSelf());
  s.Press({0, 0});
  s.Release({0, 0});
  toggle->interactable = false;
  s.Press({0, 0});
  s.Release({0, 0});
  // One true for each of the two clicks that worked; the two setter calls and the click while not
  // interactable add nothing.
  EXPECT_EQ(heard, (std::vector<bool>{true, true}));
  EXPECT_TRUE(toggle->IsOn());
}

// Counts taps that reach the world.
class Tapped : public Component {
  ENGINE_COMPONENT(Tapped)
 public:
  int taps = 0;
  void OnTap() override { ++taps; }
};

TEST(UiAndWorld, PressOnAButtonNeverTapsTheColliderUnderIt) {
  UiScene s;
  Physics::Install(s.world);
  SceneObject* piece = s.world.CreateObject("piece", s.canvas);
  // A radius of 300 covers both rectangles, which reach 150 units out, so the collider lies under
  // both presses and the UI alone decides whether it is tapped.
  piece->AddComponent<CircleCollider>(300.0f);
  auto* tapped = piece->AddComponent<Tapped>();
  s.Rect("button", nullptr, {-100, 0}, {100, 100})->AddComponent<Button>();
  s.Rect("backdrop image", nullptr, {100, 0}, {100, 100});

  s.Press({-100, 0});
  s.Release({-100, 0});
  EXPECT_EQ(tapped->taps, 0);
  EXPECT_TRUE(s.events.IsPointerOverUI(UiScene::Pixel({-100, 0})));

  s.Press({100, 0});  // a plain image lets the press through
  s.Release({100, 0});
  EXPECT_EQ(tapped->taps, 1);
  // HitAt reports plain images as well, as the first test shows, but this check leaves them out.
  EXPECT_FALSE(s.events.IsPointerOverUI(UiScene::Pixel({100, 0})));
}

}  // namespace
