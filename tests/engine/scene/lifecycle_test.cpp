#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/World.h"

namespace {

using engine::Component;
using engine::SceneObject;
using engine::World;

// Records every hook it receives, tagged with its own label.
class Recorder : public Component {
  ENGINE_COMPONENT(Recorder)
 public:
  std::vector<std::string>* log = nullptr;
  std::string label = "r";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    // Without a log the hook is dropped, so a Recorder may exist before its log is set.
    if (log) log->push_back(label + ":" + hook);
  }
};

// AddComponent wakes a component at once; the log pointer has to be in place first.
Recorder* AddRecorder(SceneObject& o, std::vector<std::string>& log, std::string label = "r") {
  auto c = std::make_unique<Recorder>();
  c->log = &log;
  c->label = std::move(label);
  // The object owns the component from here on; the raw pointer is only for the test to reach it.
  return static_cast<Recorder*>(o.AddComponent(std::move(c)));
}

using Log = std::vector<std::string>;

TEST(Lifecycle, HooksRunInOrderAcrossFrames) {
  Log log;  // outlives the world, whose teardown still reports
  World world(1);
  AddRecorder(*world.CreateObject("a"), log);
  world.Step(0.016);
  world.Step(0.016);
  // Start runs once, in the first frame and ahead of the first Update; the second frame adds only
  // Update and LateUpdate.
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate", "r:Update", "r:LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
  Log log;  // outlives the world, whose teardown still reports
  World world(1);
  SceneObject* parent = world.CreateObject("parent");
  parent->SetActive(false);
  // The child's own flag stays on; it is inactive only through its parent.
  SceneObject* child = world.CreateObject("child", parent);
  AddRecorder(*child, log);
  world.Step(0.016);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  // Waking happens inside SetActive, with no Step in between. Start is absent because it waits for
  // a frame.
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(log.back(), "r:OnDisable");
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
}

TEST(Lifecycle, DisabledComponentSkipsFramesButKeepsAwake) {
  Log log;  // outlives the world, whose teardown still reports
  World world(1);
  Recorder* r = AddRecorder(*world.CreateObject("a"), log);
  // Switched off before any frame has run, so Start is still owed and comes only in the first
  // frame after the component is enabled again. Awake is not repeated.
  r->SetEnabled(false);
  world.Step(0.016);
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable", "r:OnDisable"}));
  r->SetEnabled(true);
  world.Step(0.016);
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

// Destroys another object from its Update; the victim must still be safe to touch this frame.
class Destroyer : public Component {
  ENGINE_COMPONENT(Destroyer)
 public:
  SceneObject* victim = nullptr;
  void Update() override {
    // Destroy leaves the object in place until the frame ends, so the pointer is still valid for
    // the second call.
    GetWorld().Destroy(victim);
    GetWorld().Destroy(victim);  // twice is harmless
  }
};

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Log log;  // outlives the world, whose teardown still reports
  World world(1);
  // Stands ahead of the victim under the root, though its component is added last. The expected
  // log needs the Destroyer's Update to come before the victim's.
  SceneObject* killer = world.CreateObject("killer");
  SceneObject* victim = world.CreateObject("victim");
  SceneObject* victimChild = world.CreateObject("child", victim);
  AddRecorder(*victim, log, "v");
  AddRecorder(*victimChild, log, "c");
  killer->AddComponent<Destroyer>()->victim = victim;
  // Drops the Awake and OnEnable entries written while the recorders were added.
  log.clear();
  // Start goes from parent to child, but teardown goes from child to parent, with OnDisable and
  // OnDestroy finished for one object before the next begins.
  world.Step(0.016);
  // Start ran before any Update; once destroyed, the victim gets no Update or LateUpdate.
  EXPECT_EQ(log, (Log{"v:Start", "c:Start", "c:OnDisable", "c:OnDestroy", "v:OnDisable", "v:OnDestroy"}));
  EXPECT_EQ(world.Root().Find("victim"), nullptr);
}

TEST(Lifecycle, WorldTeardownDestroysEveryComponent) {
  Log log;
  {
    // The inner scope ends the world before the log is read. No frame ran, so there is no Start,
    // yet OnDisable and OnDestroy still come in pairs.
    World world(1);
    AddRecorder(*world.CreateObject("a"), log);
  }
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnDestroy"}));
}

// Runs a change from inside its Update, once.
class Changer : public Component {
  ENGINE_COMPONENT(Changer)
 public:
  std::function<void()> change;
  void Update() override {
    if (change) std::exchange(change, nullptr)();
  }
};

// Frames that change nothing reuse the last walk of the tree: every kind of change, made between
// frames or during the Update pass, must reach the passes that follow it, in tree order.
TEST(Lifecycle, EveryChangeToTheTreeReachesTheNextPass) {
  struct Scene {
    Log log;
    World world{1};
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b");
    SceneObject* b1 = world.CreateObject("b1", b);
    SceneObject* c = world.CreateObject("c");
    SceneObject* d = world.CreateObject("d");  // inactive
    Recorder* ra = AddRecorder(*a, log, "a");
    Recorder* rb = AddRecorder(*b, log, "b");
    Changer* changer = a->AddComponent<Changer>();
    Scene() {
      AddRecorder(*b1, log, "b1");
      AddRecorder(*c, log, "c");
      d->SetActive(false);
      AddRecorder(*d, log, "d");
      world.Step(0.016);
      world.Step(0.016);
    }
    // The labels that heard `hook` in the last frame, in order.
    std::vector<std::string> Heard(const std::string& hook) const {
      std::vector<std::string> out;
      for (const std::string& line : log) {
        const auto colon = line.find(':');
        if (line.substr(colon + 1) == hook) out.push_back(line.substr(0, colon));
      }
      return out;
    }
  };
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    Names updates;      // between frames: the next frame's Update pass
    Names lateUpdates;  // from a's Update: the same frame's LateUpdate pass
  };
  const Case cases[] = {
      {"reordered", [](Scene& s) { s.c->SetSiblingIndex(0); }, {"c", "a", "b", "b1"}, {"c", "a", "b", "b1"}},
      {"switched off", [](Scene& s) { s.b->SetActive(false); }, {"a", "c"}, {"a", "c"}},
      {"switched on", [](Scene& s) { s.d->SetActive(true); }, {"a", "b", "b1", "c", "d"}, {"a", "b", "b1", "c"}},
      {"disabled", [](Scene& s) { s.rb->SetEnabled(false); }, {"a", "b1", "c"}, {"a", "b1", "c"}},
      {"reparented", [](Scene& s) { s.c->SetParent(s.b, false); }, {"a", "b", "b1", "c"}, {"a", "b", "b1", "c"}},
      {"moved to another", [](Scene& s) { s.b1->SetParent(s.c, false); }, {"a", "b", "c", "b1"}, {"a", "b", "c", "b1"}},
      {"destroyed", [](Scene& s) { s.world.Destroy(s.b); }, {"a", "c"}, {"a", "c"}},
      {"component destroyed", [](Scene& s) { s.world.Destroy(s.ra); }, {"b", "b1", "c"}, {"a", "b", "b1", "c"}},
      {"component added",
       [](Scene& s) { AddRecorder(*s.c, s.log, "c2"); },
       {"a", "b", "b1", "c", "c2"},
       {"a", "b", "b1", "c"}},
      {"object added",
       [](Scene& s) { AddRecorder(*s.world.CreateObject("e", s.b), s.log, "e"); },
       {"a", "b", "b1", "e", "c"},
       {"a", "b", "b1", "c"}},
      {"copied", [](Scene& s) { s.world.Instantiate(*s.b); }, {"a", "b", "b1", "c", "b", "b1"}, {"a", "b", "b1", "c"}},
  };
  for (const Case& k : cases) {
    {
      Scene s;
      s.log.clear();
      k.change(s);
      s.log.clear();
      s.world.Step(0.016);
      EXPECT_EQ(s.Heard("Update"), k.updates) << k.name << ", between frames";
    }
    {
      Scene s;
      s.changer->change = [&s, &k] { k.change(s); };
      s.log.clear();
      s.world.Step(0.016);
      EXPECT_EQ(s.Heard("LateUpdate"), k.lateUpdates) << k.name << ", during the frame";
    }
  }
}

// Makes copying visible: updates shows that field values are carried over, awakes that Awake runs
// again on the copy, and widget which names were in place when it ran.
class Counter : public Component {
  ENGINE_COMPONENT(Counter)
 public:
  int updates = 0;
  int awakes = 0;
  std::string widget;
  void Awake() override {
    ++awakes;
    // Finds its widget afresh on every copy.
    if (SceneObject* label = Object().Find("Label")) widget = label->Name() + "@" + Object().Name();
  }
  void Update() override { ++updates; }
};

TEST(Instantiate, CopiesTreeNamesSettingsAndComponents) {
  World world(1);
  SceneObject* original = world.CreateObject("Piece");
  original->SetLocalPosition({3, 4});
  original->SetLocalScale(0.5f);
  SceneObject* label = world.CreateObject("Label", original);
  SceneObject* hidden = world.CreateObject("Hidden", original);
  hidden->SetActive(false);
  // Added under a hidden object, so this Counter does not wake.
  hidden->AddComponent<Counter>();
  Counter* c = original->AddComponent<Counter>();
  // No frame has run, so a 7 in the copy can only come from this field.
  c->updates = 7;
  label->SetLocalRotation(90);

  SceneObject* parent = world.CreateObject("Tray");
  SceneObject* copy = world.Instantiate(*original, parent);
  copy->SetName("Piece2");

  ASSERT_EQ(copy->Parent(), parent);
  EXPECT_EQ(copy->LocalPosition(), (engine::Vec2{3, 4}));
  EXPECT_EQ(copy->LocalScale(), (engine::Vec2{0.5f, 0.5f}));
  ASSERT_NE(copy->Find("Label"), nullptr);
  EXPECT_NE(copy->Find("Label"), label);
  EXPECT_FLOAT_EQ(copy->Find("Label")->LocalRotation(), 90);
  ASSERT_NE(copy->Find("Hidden"), nullptr);
  EXPECT_FALSE(copy->Find("Hidden")->ActiveSelf());

  Counter* cc = copy->GetComponent<Counter>();
  ASSERT_NE(cc, nullptr);
  EXPECT_NE(cc, c);
  EXPECT_EQ(cc->updates, 7);             // settings travel with the copy
  // The original woke once, that 1 was copied, and the copy's own Awake made it 2.
  EXPECT_EQ(cc->awakes, 2);              // ...and the copy wakes up as a new component
  EXPECT_EQ(cc->widget, "Label@Piece");  // woke before the rename, under its copied name
  // The copy in the hidden child has not woken; it is found by an inactive-inclusive lookup only.
  EXPECT_EQ(copy->GetComponentsInChildren<Counter>().size(), 1u);
  EXPECT_EQ(copy->GetComponentsInChildren<Counter>(true).size(), 2u);
  world.Step(0.016);
  // One frame takes each Counter from 7 to 8, so the two count separately.
  EXPECT_EQ(cc->updates, 8);
  EXPECT_EQ(c->updates, 8);
}

// Services and globals are found by a number per type: a replaced service must be the one found, a
// type never provided is absent however many others are, and worlds share nothing.
TEST(Services, ProvidedReplacedAndKeptApartPerWorld) {
  struct Clock {
    int hour = 0;
  };
  struct Never {};
  World one(1);
  World two(2);
  EXPECT_EQ(one.Service<Clock>(), nullptr);
  Clock* first = one.Provide(std::make_unique<Clock>(Clock{9}));
  EXPECT_EQ(one.Service<Clock>(), first);
  EXPECT_EQ(one.Service<const Clock>(), first);
  Clock* second = one.Provide(std::make_unique<Clock>(Clock{10}));
  EXPECT_EQ(one.Service<Clock>(), second);
  EXPECT_EQ(one.Service<Clock>()->hour, 10);
  EXPECT_EQ(one.Service<Never>(), nullptr);
  EXPECT_EQ(two.Service<Clock>(), nullptr);
  one.Global<Clock>().hour = 5;
  EXPECT_EQ(one.Global<Clock>().hour, 5);
  EXPECT_EQ(two.Global<Clock>().hour, 0);
  EXPECT_NE(&one.Global<Clock>(), &two.Global<Clock>());
}

TEST(Find, ByNamePathAndTypeIncludingInactive) {
  World world(1);
  SceneObject* canvas = world.CreateObject("Canvas");
  SceneObject* game = world.CreateObject("UIGame", canvas);
  SceneObject* board = world.CreateObject("Board", game);
  SceneObject* cell = world.CreateObject("Block3_7", board);
  cell->AddComponent<Counter>();
  // Hides the board and the cell as well, while their own flags stay on.
  game->SetActive(false);

  // Lookups that start from an object ignore the active state, unlike those of the world below.
  EXPECT_EQ(canvas->Find("UIGame/Board/Block3_7"), cell);
  EXPECT_EQ(canvas->Find("UIGame/Nope"), nullptr);
  EXPECT_EQ(canvas->FindDeep("Block3_7"), cell);
  EXPECT_EQ(cell->Path(), "Canvas/UIGame/Board/Block3_7");
  // The world's lookup sees active objects only.
  EXPECT_EQ(world.Find("Canvas/UIGame/Board"), nullptr);
  EXPECT_EQ(world.Find("Board"), nullptr);
  EXPECT_EQ(world.Find("Canvas"), canvas);
  EXPECT_TRUE(world.FindObjectsOfType<Counter>().empty());
  EXPECT_EQ(world.FindObjectsOfType<Counter>(true).size(), 1u);
  EXPECT_EQ(canvas->GetComponentInChildren<Counter>(), nullptr);
  EXPECT_NE(canvas->GetComponentInChildren<Counter>(true), nullptr);
  game->SetActive(true);
  // A bare name also matches below the top level: Board sits two levels under the root's child.
  EXPECT_EQ(world.Find("Board"), board);
  // The search upward begins with the object itself.
  EXPECT_EQ(cell->GetComponentInParent<Counter>(), cell->GetComponent<Counter>());
}

TEST(Hierarchy, SiblingOrderAndReparenting) {
  World world(1);
  SceneObject* p = world.CreateObject("p");
  p->SetLocalPosition({100, 0});
  p->SetLocalScale(2);
  SceneObject* a = world.CreateObject("a", p);
  SceneObject* b = world.CreateObject("b", p);
  SceneObject* c = world.CreateObject("c", p);
  // The order is now b, c, a; moving c to index 0 below makes it c, b, a, so a stays at 2.
  a->SetAsLastSibling();
  EXPECT_EQ(p->Child(0), b);
  EXPECT_EQ(p->Child(2), a);
  c->SetSiblingIndex(0);
  EXPECT_EQ(p->Child(0), c);
  EXPECT_EQ(a->SiblingIndex(), 2);

  b->SetLocalPosition({10, 5});
  // Parent position plus parent scale times local position: 100 + 2 * 10 = 120 and 0 + 2 * 5 = 10.
  EXPECT_EQ(b->WorldPosition(), (engine::Vec2{120, 10}));
  SceneObject* q = world.CreateObject("q");
  // With true the object keeps its place in the world, so its local values have to take in the
  // offset and scale that p used to supply.
  b->SetParent(q, true);
  EXPECT_EQ(b->WorldPosition(), (engine::Vec2{120, 10}));
  EXPECT_EQ(b->WorldScale(), (engine::Vec2{2, 2}));
  // a is still a child of p at this point.
  p->SetParent(a);  // a cycle: refused
  EXPECT_EQ(p->Parent(), &world.Root());
}

TEST(Rect, AnchoredPositionFollowsParentRect) {
  World world(1);
  SceneObject* canvas = world.CreateObject("Canvas");
  canvas->SetSizeDelta({720, 1280});
  SceneObject* top = world.CreateObject("Top", canvas);
  engine::RectLayout r;
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  r.anchoredPosition = {0, -10};
  r.sizeDelta = {-40, 100};
  top->SetRect(r);
  // Each side is the parent's side times the anchor span, plus sizeDelta: 720 * 1 - 40 = 680 wide
  // and 1280 * 0 + 100 = 100 high.
  EXPECT_EQ(top->RectSize(), (engine::Vec2{680, 100}));
  // The parent's origin is its centre, so its top edge is at 640, and the anchored offset of -10
  // gives 630.
  EXPECT_EQ(top->LocalPosition(), (engine::Vec2{0, 630}));
  top->SetLocalPosition({0, 600});
  // The conversion also runs backwards: 600 lies 40 below the top edge at 640.
  EXPECT_EQ(top->AnchoredPosition(), (engine::Vec2{0, -40}));
}

}  // namespace
