/*
 * Runs small scenes through whole world steps and compares what colliders' neighbours hear with
 * hand-worked or brute-force answers. Geometry cases check the overlap test and the scale chain
 * from canvas to cell. Trigger cases check that a pair reports a stay on every step it overlaps
 * and one exit when it ends. Tap cases feed pixel presses through the input and the screen mapping
 * to the topmost collider. A scene is changed first and then stepped, because listeners hear stays
 * and taps only during a step.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScreenMapping.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

// Counts what its object hears, by the other object's name.
class Listener : public Component {
  ENGINE_COMPONENT(Listener)
 public:
  // Reading an entry with [] creates it at zero, so checks for "never heard" use count() or
  // empty() instead.
  std::map<std::string, int> stays, exits;
  int taps = 0;
  void OnTriggerStay(Collider& other) override { ++stays[other.Object().Name()]; }
  void OnTriggerExit(Collider& other) override { ++exits[other.Object().Name()]; }
  void OnTap() override { ++taps; }
};

constexpr double kStep = 1.0 / 60;

struct PhysicsWorld {
  // Must stay declared before `physics`, whose initialiser installs into this world; members are
  // built in declaration order.
  World world{1};
  Physics& physics = Physics::Install(world);
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kStep);
  }
};

// The game's layout in miniature: a canvas at 100 units per world unit, a 10 x 10 board of cells
// 57 units apart with 2 x 2 boxes, and a held piece at scale 1.9 whose cell, at scale 0.5, carries a
// circle of radius 29.
struct BoardScene : PhysicsWorld {
  // Declaration order matters here too: each object is passed as the parent of a later one, so
  // canvas comes before board and piece, and piece before cell.
  SceneObject* canvas = world.CreateObject("Canvas");
  SceneObject* board = world.CreateObject("Board", canvas);
  SceneObject* piece = world.CreateObject("Piece", canvas);
  SceneObject* cell = world.CreateObject("Block1_1", piece);
  std::vector<Listener*> boardCells;

  BoardScene() {
    // One board pitch of 57 canvas units becomes 0.57 world units.
    canvas->SetLocalScale(0.01f);
    for (int c = 0; c < 10; ++c) {
      for (int r = 0; r < 10; ++r) {
        SceneObject* b = world.CreateObject("Board" + std::to_string(c) + "_" + std::to_string(r), board);
        b->SetLocalPosition(BoardCentre(c, r));
        b->AddComponent<BoxCollider>(Vec2{2, 2});
        // Filled column by column, which is also the order in which Touched() lists names.
        boardCells.push_back(b->AddComponent<Listener>());
      }
    }
    piece->SetLocalScale(1.9f);
    cell->SetLocalScale(0.5f);
    cell->SetLocalPosition({15, -15});  // not the piece's centre, so the piece's turn matters
    cell->AddComponent<CircleCollider>(29.0f);
  }
  // The board is centred on the canvas origin and row 0 is at the top, since y grows upward: cell
  // (3, 6) lies at (-1.5 * 57, -1.5 * 57) = (-85.5, -85.5).
  static Vec2 BoardCentre(int c, int r) { return {(c - 4.5f) * 57, (4.5f - r) * 57}; }

  // Moves the piece so that its cell's centre lands on `target` (canvas units).
  void PlaceCell(Vec2 target) {
    // Puts the piece itself on the target first, only to measure how far off its cell lands.
    // Moving the piece shifts the cell by the same amount, so one correction is exact up to
    // rounding. Unturned, the cell sits 15 * 1.9 = 28.5 right of and below the piece, so the piece
    // ends 28.5 left of and above the target. Rotation and scale must be set before this call, as
    // changing them later moves the cell away again.
    piece->SetLocalPosition(target);
    const Vec2 at = canvas->WorldToLocal(cell->WorldPosition());
    piece->SetLocalPosition(target + (target - at));
  }
  // Stays add up over a scene's life, so this names the cells touched in any step so far, not just
  // the last one.
  std::vector<std::string> Touched() const {
    std::vector<std::string> out;
    for (Listener* l : boardCells) {
      if (l->stays.count("Block1_1")) out.push_back(l->Object().Name());
    }
    return out;
  }
};

TEST(PhysicsGeometry, HeldPieceCellOverlapsOnlyTheBoardCellUnderIt) {
  struct Case {
    const char* what;
    float rotation;
    Vec2 offset;  // from the centre of board cell (3, 6), canvas units
    std::vector<std::string> expected;
  };
  // The circle's radius in canvas units is 29 * 0.5 * 1.9 = 27.55, and the boxes reach 1 from
  // their centres. At 27 off sideways the box is 26 away and is hit, while the neighbour's is 57 -
  // 27 - 1 = 29 away and is missed. At 19 off both ways the box corner is about 25.5 away, still a
  // hit. At 28.5 both ways the nearest corners are about 38.9 away, so no cell is touched. The
  // last case lands where a column -1 would be.
  const std::vector<Case> cases = {
      {"centred", 0, {0, 0}, {"Board3_6"}},
      {"centred, piece turned", 90, {0, 0}, {"Board3_6"}},
      {"27 off sideways", 0, {27, 0}, {"Board3_6"}},
      {"27 off downward, turned twice", 180, {0, -27}, {"Board3_6"}},
      {"19 off diagonally", 270, {19, 19}, {"Board3_6"}},
      {"half a cell off diagonally", 0, {28.5f, 28.5f}, {}},
      {"half a cell off the other way", 90, {-28.5f, -28.5f}, {}},
      {"a whole cell off the board's edge", 0, {-4 * 57.0f, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, because the listeners' counts are never reset.
    BoardScene scene;
    // Turned before PlaceCell, which measures the cell's position with the turn applied.
    scene.piece->SetLocalRotation(c.rotation);
    const Vec2 target = BoardScene::BoardCentre(3, 6) + c.offset;
    scene.PlaceCell(target);
    scene.Step();
    // The radius takes in every scale up the tree: cell, piece and canvas, giving 0.2755 world
    // units.
    EXPECT_NEAR(scene.cell->GetComponent<CircleCollider>()->ComputeShape().radius, 29 * 0.5f * 1.9f * 0.01f, 1e-6f);
    EXPECT_EQ(scene.Touched(), c.expected);
  }
}

TEST(PhysicsGeometry, TouchingShapesDoNotOverlap) {
  struct Case {
    const char* what;
    WorldShape a, b;
    bool overlap;
  };
  auto circle = [](Vec2 c, float r) {
    WorldShape s;
    s.kind = WorldShape::Kind::Circle;
    s.center = c;
    s.radius = r;
    return s;
  };
  auto box = [](Vec2 c, Vec2 half, float degrees = 0) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = c;
    s.half = half;
    const float r = degrees * 3.14159265f / 180;
    // The box's own axes are unit vectors at right angles, the second a quarter turn
    // counterclockwise from the first. At 0 degrees they are (1, 0) and (0, 1).
    s.axisX = {std::cos(r), std::sin(r)};
    s.axisY = {-std::sin(r), std::cos(r)};
    return s;
  };
  // Overlap is strict: shapes that only share an edge or a point are apart. The touching cases use
  // whole numbers, which floats hold exactly, so rounding can't decide them. A unit box turned 45
  // degrees reaches about 1.414 along x, so at 2.3 its corner comes to 0.886, inside the side at
  // 1; unturned it would stop at 1.3. The circle at (1.75, 1.75) is about 1.06 from the corner (1,
  // 1), just clear, though its bounding square does cut into the box.
  const std::vector<Case> cases = {
      {"circles touching", circle({0, 0}, 1), circle({2, 0}, 1), false},
      {"circles overlapping", circle({0, 0}, 1), circle({1.99f, 0}, 1), true},
      {"boxes sharing an edge", box({0, 0}, {1, 1}), box({2, 0}, {1, 1}), false},
      {"boxes overlapping", box({0, 0}, {1, 1}), box({1.9f, 1.9f}, {1, 1}), true},
      {"diamond clear of a box corner", box({0, 0}, {1, 1}), box({2.5f, 2.5f}, {1, 1}, 45), false},
      {"diamond into a box's side", box({0, 0}, {1, 1}), box({2.3f, 0}, {1, 1}, 45), true},
      {"circle touching a box side", circle({2, 0}, 1), box({0, 0}, {1, 1}), false},
      {"circle clear of a box corner", circle({1.75f, 1.75f}, 1), box({0, 0}, {1, 1}), false},
      {"circle inside a box", circle({0.2f, 0}, 0.1f), box({0, 0}, {1, 1}), true},
      {"zero-size box", circle({0, 0}, 1), box({0, 0}, {0, 0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WorldShape::Overlap(c.a, c.b), c.overlap);
    // The answer must not depend on which shape comes first, which matters most for mixed kinds.
    EXPECT_EQ(WorldShape::Overlap(c.b, c.a), c.overlap);
  }
}

TEST(PhysicsTriggers, StayEveryStepThenExitOnceHoweverThePairEnds) {
  enum class End { MoveApart, Deactivate, DisableCollider, Destroy };
  struct Case {
    const char* what;
    End end;
    bool moverHearsExit;  // the side that went away hears nothing once its components are off
  };
  const std::vector<Case> cases = {
      {"moved apart", End::MoveApart, true},
      {"deactivated", End::Deactivate, false},
      {"collider switched off", End::DisableCollider, true},
      {"destroyed", End::Destroy, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld w;
    SceneObject* still = w.world.CreateObject("still");
    still->AddComponent<BoxCollider>(Vec2{2, 2});
    Listener* stillHears = still->AddComponent<Listener>();
    SceneObject* mover = w.world.CreateObject("mover");
    // The circle reaches left to 0.5 and the box right to 1, so the two overlap from the first
    // step.
    mover->SetLocalPosition({1.5f, 0});
    auto* moverCollider = mover->AddComponent<CircleCollider>(1.0f);
    Listener* moverHears = mover->AddComponent<Listener>();

    w.Step(3);
    EXPECT_EQ(stillHears->stays["mover"], 3);
    EXPECT_EQ(moverHears->stays["still"], 3);
    EXPECT_EQ(stillHears->exits["mover"], 0);

    switch (c.end) {
      case End::MoveApart:
        mover->SetLocalPosition({5, 0});
        break;
      case End::Deactivate:
        mover->SetActive(false);
        break;
      case End::DisableCollider:
        // Only the collider goes off; the mover's Listener stays enabled, which is why this side
        // still hears its exit.
        moverCollider->SetEnabled(false);
        break;
      case End::Destroy:
        w.world.Destroy(mover);
        break;
    }
    // Destroying between steps reports the exit without waiting for a step. The mover's own
    // listener isn't read in this branch, since it went with its object.
    if (c.end == End::Destroy) {
      EXPECT_EQ(stillHears->exits["mover"], 1);  // at once: the collider is gone for good
    } else {
      w.Step();
      EXPECT_EQ(stillHears->exits["mover"], 1);
      EXPECT_EQ(moverHears->exits["still"], c.moverHearsExit ? 1 : 0);
    }
    // Further steps must add neither stays nor a second exit, and the pair must be gone from the
    // physics' own count.
    w.Step(3);
    EXPECT_EQ(stillHears->stays["mover"], 3);
    EXPECT_EQ(stillHears->exits["mover"], 1);
    EXPECT_EQ(w.physics.OverlapCount(), 0u);
  }
}

TEST(PhysicsTriggers, DestroyedInsideAFrameEndsItsPairsAtTheEndOfThatFrame) {
  PhysicsWorld w;
  SceneObject* a = w.world.CreateObject("a");
  a->AddComponent<CircleCollider>(1.0f);
  Listener* aHears = a->AddComponent<Listener>();
  SceneObject* b = w.world.CreateObject("b");
  b->AddComponent<CircleCollider>(1.0f);
  // Destroys itself while hearing the overlap: the pair must not outlive it.
  struct SelfDestruct : Component {
    ENGINE_COMPONENT(SelfDestruct)
   public:
    // Runs while the step is still telling pairs about their overlap, so the world is asked to
    // destroy an object that the current round of calls is using.
    void OnTriggerStay(Collider&) override { GetWorld().Destroy(&Object()); }
  };
  b->AddComponent<SelfDestruct>();
  w.Step();
  // The other side hears both the stay and the exit within this single step, whichever of the two
  // was told first.
  EXPECT_EQ(aHears->stays["b"], 1);
  EXPECT_EQ(aHears->exits["b"], 1);
  w.Step(2);
  EXPECT_EQ(aHears->exits["b"], 1);
  EXPECT_EQ(w.physics.OverlapCount(), 0u);
}

TEST(PhysicsTriggers, CopiesTakePartAndMasksKeepLayersApart) {
  PhysicsWorld w;
  SceneObject* a = w.world.CreateObject("a");
  a->AddComponent<CircleCollider>(1.0f);
  Listener* aHears = a->AddComponent<Listener>();
  SceneObject* b = w.world.CreateObject("b");
  auto* bc = b->AddComponent<CircleCollider>(1.0f);
  // Copied before b's layer changes below, so the copy keeps the layer b started with and differs
  // from b in that alone.
  SceneObject* copy = w.world.Instantiate(*b);
  copy->SetName("copy");
  bc->layer = 2;
  // Layers and masks are bit sets: ~2u accepts every layer bit but 2, so a and b no longer pair,
  // while the copy still does.
  aHears->Object().GetComponent<CircleCollider>()->mask = ~2u;
  w.Step();
  EXPECT_EQ(aHears->stays.count("b"), 0u);
  EXPECT_EQ(aHears->stays["copy"], 1);
}

// Notes the order in which the pairs' first sides hear OnTriggerStay: (its collider, the other).
class OrderLog : public Component {
  ENGINE_COMPONENT(OrderLog)
 public:
  std::vector<std::pair<std::uint64_t, std::uint64_t>>* log = nullptr;
  void OnTriggerStay(Collider& other) override {
    // Unambiguous only on an object with a single collider, so the test below gives no OrderLog to
    // objects carrying two.
    const Collider* self = Object().GetComponent<Collider>();
    // Both sides of a pair hear the stay; logging only from the lower id records the pair once.
    if (log && self && self->ColliderId() < other.ColliderId())
      log->emplace_back(self->ColliderId(), other.ColliderId());
  }
};

// A pair keeps its answer only while neither collider changed: a scene where some colliders move,
// grow, turn, switch off or change layers every step, alone or by the dozen, directly or through
// their parent, must overlap exactly as a test of every pair says, and the pairs are told in the
// order of the colliders' ids.
TEST(PhysicsTriggers, PairsAreThoseATestOfEveryPairFindsHoweverFewOrManyChange) {
  PhysicsWorld w;
  // A fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 random(11);
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  // Needs n of at least 1: with 0, n - 1 would wrap round to the largest size.
  auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::vector<SceneObject*> parents;
  for (int p = 0; p < 3; ++p) {
    // The parents are turned by 0, 30 and 60 degrees and scaled by 1, 1.25 and 1.5, so the
    // colliders' world shapes depend on more than their local values.
    parents.push_back(w.world.CreateObject("parent" + std::to_string(p)));
    parents.back()->SetLocalRotation(float(p) * 30);
    parents.back()->SetLocalScale(1 + 0.25f * float(p));
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> order;
  std::vector<SceneObject*> objects;
  std::vector<Collider*> colliders;
  for (int i = 0; i < 60; ++i) {
    SceneObject* o = w.world.CreateObject("o" + std::to_string(i), parents[pick(parents.size())]);
    o->SetLocalPosition({uniform(-4, 4), uniform(-4, 4)});
    objects.push_back(o);
    if (i % 2 == 0) {
      colliders.push_back(o->AddComponent<CircleCollider>(uniform(0.2f, 1.0f)));
    } else {
      colliders.push_back(o->AddComponent<BoxCollider>(Vec2{uniform(0.3f, 2), uniform(0.3f, 2)}));
    }
    // Objects 0, 7, ... 56 get a second collider, making 69 colliders on 60 objects.
    if (i % 7 == 0) colliders.push_back(o->AddComponent<BoxCollider>(Vec2{1, 1}));  // never pairs with its own
    if (i % 7 != 0) o->AddComponent<OrderLog>()->log = &order;
  }
  for (int step = 0; step < 150; ++step) {
    // Nothing, one, a few or nearly all at once.
    const std::size_t movers = std::vector<std::size_t>{0, 1, 3, 50}[std::size_t(step) % 4];
    for (std::size_t k = 0; k < movers; ++k)
      objects[pick(objects.size())]->SetLocalPosition({uniform(-4, 4), uniform(-4, 4)});
    switch (step % 10) {
      case 1:
        // Moves the colliders of all its children without touching any of them directly.
        parents[pick(parents.size())]->SetLocalPosition({uniform(-1, 1), uniform(-1, 1)});
        break;
      case 3:
        objects[pick(objects.size())]->SetLocalRotation(uniform(0, 90));
        break;
      case 5: {
        Collider* c = colliders[pick(colliders.size())];
        c->SetEnabled(!c->Enabled());
        break;
      }
      case 7:
        // Mask and layer are picked separately, so they usually land on different colliders. A
        // mask of 2 accepts only colliders whose layer has that bit.
        colliders[pick(colliders.size())]->mask = random() % 2 ? ~0u : 2u;
        colliders[pick(colliders.size())]->layer = random() % 2 ? 1u : 2u;
        break;
      case 9:
        // A circle may be picked, and the cast is then null and nothing is resized.
        if (auto* box = dynamic_cast<BoxCollider*>(colliders[pick(colliders.size())]))
          box->size = {uniform(0.3f, 2), 1};
        break;
    }
    // Cleared before the step, so that the order checks below see this step's calls alone.
    order.clear();
    w.Step();
    std::size_t expected = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      for (std::size_t j = i + 1; j < colliders.size(); ++j) {
        const Collider& a = *colliders[i];
        const Collider& b = *colliders[j];
        // The reference answer: both colliders are on, they belong to different objects, each
        // one's mask accepts the other's layer, and the shapes overlap. It may be worked out after
        // the step because the listeners here only record and move nothing.
        const bool overlap = a.IsActiveAndEnabled() && b.IsActiveAndEnabled() && &a.Object() != &b.Object() &&
                             (a.layer & b.mask) && (b.layer & a.mask) && a.Overlaps(b);
        expected += overlap ? 1 : 0;
        ASSERT_EQ(w.physics.WereOverlapping(a, b), overlap) << "step " << step << ", colliders " << i << " and " << j;
      }
    }
    // Catches what the pair-by-pair check can't, such as a pair counted twice.
    ASSERT_EQ(w.physics.OverlapCount(), expected) << "step " << step;
    // Pairs compare by first id, then by second.
    ASSERT_TRUE(std::is_sorted(order.begin(), order.end())) << "step " << step;
    // In a sorted list equal entries stand side by side, so this finds any pair told twice.
    ASSERT_EQ(std::adjacent_find(order.begin(), order.end()), order.end()) << "step " << step;
  }
}

// Pixels map to world units 1:1 with y flipped, so tests can think in world units.
struct TapScene : PhysicsWorld {
  Input& input = Input::Install(world);
  bool uiTakesPress = false;
  TapScene() {
    // A world point (3, 2) is pressed as pixel (3, -2), and this turns it back into (3, 2).
    world.Provide(std::make_unique<ScreenMapping>(ScreenMapping{[](Vec2 p) { return Vec2{p.x, -p.y}; }}));
    // Stands in for the UI event system, which claims presses in the input phase.
    world.AddSystem(FramePhase::Input, [this](World&) {
      // The flag is read anew on each step, so a test can switch it between taps.
      if (uiTakesPress) input.ClaimPress();
    });
  }
  Listener* Add(const std::string& name, SceneObject* parent, Vec2 at, float radius) {
    SceneObject* o = world.CreateObject(name, parent);
    o->SetLocalPosition(at);
    o->AddComponent<CircleCollider>(radius);
    return o->AddComponent<Listener>();
  }
  void Tap(Vec2 worldPoint) {
    // Press and release each get a step of their own, so the next Tap begins a new press.
    input.Press(worldPoint.x, -worldPoint.y);
    Step();
    input.Release(worldPoint.x, -worldPoint.y);
    Step();
  }
};

TEST(PhysicsTaps, PressGoesToTheTopmostColliderOnly) {
  TapScene s;
  Listener* back = s.Add("back", nullptr, {0, 0}, 5);
  Listener* front = s.Add("front", nullptr, {0, 0}, 5);
  Listener* child = s.Add("child", &back->Object(), {3, 0}, 1);  // drawn after its parent, before "front"
  Listener* hidden = s.Add("hidden", nullptr, {0, 0}, 5);
  hidden->Object().SetActive(false);

  // The child is 3 away with radius 1, so only back and front lie under this point, and hidden
  // would be on top of them if it were active.
  s.Tap({0, 0});
  EXPECT_EQ(front->taps, 1);
  EXPECT_EQ(back->taps + child->taps + hidden->taps, 0);

  front->Object().SetActive(false);
  // This point is also inside back's radius of 5; the child wins because it is drawn over its
  // parent.
  s.Tap({3, 0});
  EXPECT_EQ(child->taps, 1);
  EXPECT_EQ(back->taps, 0);

  // 4 from back's centre but 7 from the child's, so the press reaches the parent.
  s.Tap({-4, 0});
  EXPECT_EQ(back->taps, 1);

  s.Tap({20, 20});  // nothing there
  EXPECT_EQ(back->taps + child->taps, 2);
}

TEST(PhysicsTaps, OnlyTheBeginningOfAPressTaps) {
  TapScene s;
  Listener* target = s.Add("target", nullptr, {0, 0}, 5);
  s.input.Press(0, 0);
  // Holding for several frames, then moving and releasing while still over the target, must not
  // add to the one tap.
  s.Step(5);
  s.input.Move(1, 0);
  s.Step();
  s.input.Release(1, 0);
  s.Step();
  EXPECT_EQ(target->taps, 1);
}

// A busy frame brings the finger's landing and its first move together; the tap is where it landed.
TEST(PhysicsTaps, ATapIsWhereTheFingerLandedThoughItMovedInThatFrame) {
  struct Case {
    Vec2 landing, firstFrame;
    int taps;
  };
  // The target's radius is 5, so x = 0 is on it and x = 20 is off it: first a landing on the
  // target that slides away, then a landing outside that slides onto it.
  for (const Case& c : std::vector<Case>{{{0, 0}, {20, 0}, 1}, {{20, 0}, {0, 0}, 0}}) {
    SCOPED_TRACE(c.landing.x);
    TapScene s;
    Listener* target = s.Add("target", nullptr, {0, 0}, 5);
    s.input.Press(c.landing.x, -c.landing.y);
    s.input.Move(c.firstFrame.x, -c.firstFrame.y);
    s.Step();
    s.input.Release(c.firstFrame.x, -c.firstFrame.y);
    s.Step(2);
    EXPECT_EQ(target->taps, c.taps);
  }
}

TEST(PhysicsTaps, PressTakenByTheUiNeverReachesTheWorld) {
  TapScene s;
  Listener* target = s.Add("target", nullptr, {0, 0}, 5);
  s.uiTakesPress = true;
  s.Tap({0, 0});
  EXPECT_EQ(target->taps, 0);
  // The same tap now gets through, which shows that the claim covered only the earlier press.
  s.uiTakesPress = false;
  s.Tap({0, 0});
  EXPECT_EQ(target->taps, 1);
}

TEST(PhysicsTaps, BadShapesAreInertNotFatal) {
  TapScene s;
  // A negative radius must not act as its positive twin: squared it gives 9, which would seem to
  // contain the tapped point.
  Listener* bad = s.Add("bad", nullptr, {0, 0}, -3);
  Listener* other = s.Add("other", nullptr, {0, 0}, 1);
  s.Tap({0, 0});
  EXPECT_EQ(bad->taps, 0);
  EXPECT_EQ(other->taps, 1);
  // Both circles share a centre, so a shape that counted at all would have heard the other one.
  EXPECT_TRUE(bad->stays.empty());
}

}  // namespace
