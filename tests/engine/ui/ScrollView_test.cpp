#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiScene_fixture.h"
#include "engine/ui/Button.h"

namespace {

using namespace uitest;

// A 400 x 400 view onto a list 2000 tall, its top at the view's top.
struct ListScene : UiScene {
  SceneObject* view = Rect("list", nullptr, {0, 0}, {400, 400});
  SceneObject* content = Rect("Content", view, {0, 200}, {400, 2000}, true, {0.5f, 1});
  ScrollView* scroll = view->AddComponent<ScrollView>();

  ListScene() {
    scroll->horizontal = false;
    scroll->SetContent(content);
  }
  float Top() const { return content->LocalPosition().y; }  // 200 when the list shows its top
};

TEST(UiScrollView, FollowsTheFingerThenCoastsAndStops) {
  ListScene s;
  // Upward, 20 units a frame: the drag begins once the finger is 10 pixels away.
  s.Drag({0, -100}, {0, 100}, 10, false);
  EXPECT_TRUE(s.scroll->IsDragging());
  EXPECT_NEAR(s.Top(), 200 + 180, 1e-3);  // the first 20 units went into starting the drag
  s.Release({0, 100});
  EXPECT_FALSE(s.scroll->IsDragging());

  float v = s.scroll->Velocity().y;
  ASSERT_GT(v, 100);
  for (int i = 0; i < 5; ++i) {
    const float before = s.Top();
    s.Step();
    const float now = s.scroll->Velocity().y;
    EXPECT_NEAR(now / v, std::pow(s.scroll->decelerationRate, static_cast<float>(UiScene::kStep)), 1e-4);
    EXPECT_NEAR(s.Top() - before, now * UiScene::kStep, 1e-3);
    v = now;
  }
  s.Step(600);
  EXPECT_EQ(s.scroll->Velocity().y, 0);
  const float rest = s.Top();
  s.Step(10);
  EXPECT_EQ(s.Top(), rest);
  EXPECT_GT(rest, 380);
  EXPECT_LE(rest, 200 + 1600);
}

TEST(UiScrollView, PastTheEndStretchesThenSpringsBack) {
  struct Case {
    const char* what;
    ScrollView::Movement movement;
    float lowest, highest;  // where the top may be while the finger pulls it 300 down
  };
  for (const Case& c : std::vector<Case>{{"elastic", ScrollView::Movement::Elastic, 200 - 150, 200 - 50},
                                         {"clamped", ScrollView::Movement::Clamped, 200, 200}}) {
    SCOPED_TRACE(c.what);
    ListScene s;
    s.scroll->movement = c.movement;
    s.Drag({0, 150}, {0, -150}, 15, false);  // pulls the list down, past its top
    EXPECT_GE(s.Top(), c.lowest - 1e-3);
    EXPECT_LE(s.Top(), c.highest + 1e-3);
    s.Release({0, -150});
    s.Step(60);
    EXPECT_NEAR(s.Top(), 200, 0.01);
    EXPECT_NEAR(s.scroll->VerticalNormalizedPosition(), 1, 1e-4);
    EXPECT_EQ(s.scroll->Velocity().y, 0);
  }
}

TEST(UiScrollView, NormalizedPositionMapsTheEndsAndBack) {
  ListScene s;
  EXPECT_NEAR(s.scroll->VerticalNormalizedPosition(), 1, 1e-4);
  s.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(s.Top(), 200 + 1600, 1e-2);  // the bottom of the list at the bottom of the view
  s.scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(s.Top(), 200 + 1200, 1e-2);
  EXPECT_NEAR(s.scroll->NormalizedPosition().y, 0.25f, 1e-4);
  // Shorter than the view: nowhere to go, and it sits at the top.
  s.content->SetSizeDelta({400, 100});
  s.scroll->SetVerticalNormalizedPosition(1);
  s.Step(60);
  EXPECT_NEAR(s.Top(), 200, 1e-2);
  s.scroll->SetVerticalNormalizedPosition(NAN);  // logged and ignored
  EXPECT_NEAR(s.Top(), 200, 1e-2);
}

TEST(UiScrollView, DraggingTheListIsNotAClickOnItsButton) {
  ListScene s;
  SceneObject* item = s.Rect("item", s.content, {0, 1000 - 50}, {400, 100});  // first in the list
  int clicks = 0;
  item->AddComponent<Button>()->onClick.push_back([&] { ++clicks; });
  s.Drag({0, 150}, {0, 120}, 3);  // 30 units: a drag
  EXPECT_EQ(clicks, 0);
  s.Step(120);
  ASSERT_NEAR(s.Top(), 200, 0.01);
  EXPECT_EQ(s.HitAt({0, 150}), "item");
  s.Press({0, 150});
  s.Release({0, 150});
  EXPECT_EQ(clicks, 1);
}

TEST(UiScrollView, HitsOutsideTheViewportMissItsContent) {
  ListScene s;
  s.Rect("below the view", s.content, {0, -700}, {400, 100});
  EXPECT_EQ(s.HitAt({0, -300}), "");
  s.scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_EQ(s.HitAt({0, 0}), "Content");
}

// Three pages side by side in a horizontal pager; the middle page is a vertical list that relays
// sideways drags to the pager.
struct PagerScene : UiScene {
  SceneObject* pagerView = Rect("pager", nullptr, {0, 0}, {400, 400});
  SceneObject* pages = Rect("Pages", pagerView, {-200, 0}, {1200, 400}, true, {0, 0.5f});
  SceneObject* listView = Rect("list", pages, {0, 0}, {400, 400});  // the middle page
  SceneObject* list = Rect("Content", listView, {0, 200}, {400, 2000}, true, {0.5f, 1});
  ScrollView* pager = pagerView->AddComponent<ScrollView>();
  ScrollView* inner = listView->AddComponent<ScrollView>();

  PagerScene() {
    pager->vertical = false;
    pager->SetContent(pages);
    pager->SetHorizontalNormalizedPosition(0.5f);
    inner->horizontal = false;
    inner->relayToParent = true;
    inner->SetContent(list);
    Step();
  }
};

TEST(UiScrollView, SidewaysDragOnAListMovesThePagerInstead) {
  struct Case {
    const char* what;
    Vec2 to;
    bool pagerMoves, listMoves;
  };
  for (const Case& c : std::vector<Case>{{"sideways", {-120, 20}, true, false},
                                         {"up and down", {15, 120}, false, true},
                                         {"too short to decide", {6, 6}, false, false}}) {
    SCOPED_TRACE(c.what);
    PagerScene s;
    const float pagerAt = s.pager->HorizontalNormalizedPosition();
    const float listTop = s.list->LocalPosition().y;
    s.Drag({0, 0}, c.to, 6, false);
    EXPECT_EQ(std::abs(s.pager->HorizontalNormalizedPosition() - pagerAt) > 0.05f, c.pagerMoves);
    EXPECT_EQ(std::abs(s.list->LocalPosition().y - listTop) > 10, c.listMoves);
    EXPECT_EQ(s.inner->IsRelaying(), c.pagerMoves);
    s.Release(c.to);
    EXPECT_FALSE(s.inner->IsRelaying());
    EXPECT_FALSE(s.pager->IsDragging());
  }
}

TEST(UiScrollView, SwitchedOffItIgnoresTheDragAndPicksItUpWhenBack) {
  ListScene s;
  s.Drag({0, -100}, {0, -60}, 2, false);
  const float before = s.Top();
  s.scroll->SetEnabled(false);
  s.MoveTo({0, 0});
  EXPECT_EQ(s.Top(), before);
  s.scroll->SetEnabled(true);
  s.MoveTo({0, 10});  // picks up here
  s.MoveTo({0, 50});
  EXPECT_NEAR(s.Top(), before + 40, 1e-3);
  s.Release({0, 50});
}

}  // namespace
