/*
 * Checks how a per-world service is found, created and retired through Instance(world). Probe
 * counts its own Awake calls, while Needy calls Instance from inside its Awake. Tests that need a
 * scene build a fresh engine::World, place zero, one or two components in it, and compare the
 * returned pointer with the scene tree and the captured log. A LogCapture has to exist before the
 * access whose message is counted, because it sees only lines logged during its lifetime.
 */
#include "game/progress/Singleton.h"

#include <gtest/gtest.h>

#include "tests/game/progress/ProgressTestSupport.h"

namespace tessera::singletontest {

class Probe : public Singleton<Probe> {
  ENGINE_COMPONENT(Probe)

 public:
  // Starts at 0, so 1 after the first access proves that Awake ran exactly once.
  int awakes = 0;
  void Awake() override { ++awakes; }
};

// Its set-up asks for itself and for another service: the per-type lock must let both through.
class Needy : public Singleton<Needy> {
  ENGINE_COMPONENT(Needy)

 public:
  Needy* self = nullptr;
  Probe* probe = nullptr;
  void Awake() override {
    // Runs while the outer Instance call is still setting this object up, so it must return this
    // same object instead of waiting or building another.
    self = Needy::Instance(GetWorld());
    probe = Probe::Instance(GetWorld());
  }
};

}  // namespace tessera::singletontest

namespace tessera {
namespace {

using singletontest::Needy;
using singletontest::Probe;
using spdlog::level::level_enum;

TEST(Singleton, TypeNameIsTheClassName) { EXPECT_EQ(SingletonName<Probe>(), "Probe"); }

TEST(Singleton, FirstAccessCreatesOneNamedObjectAndLaterAccessesReuseIt) {
  engine::World world;
  test::LogCapture log;
  Probe* first = Probe::Instance(world);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->awakes, 1);
  EXPECT_EQ(first->Object().Name(), "(singleton) Probe");
  EXPECT_TRUE(first->Object().dontDestroyOnLoad);
  EXPECT_EQ(world.Find("(singleton) Probe"), &first->Object());
  EXPECT_EQ(log.Count(spdlog::level::info, "'(singleton) Probe'"), 1U);

  log.Clear();
  EXPECT_EQ(Probe::Instance(world), first);
  EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 1U);
  EXPECT_EQ(world.Root().ChildCount(), 1U);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Singleton, EachWorldHasItsOwnInstance) {
  engine::World a;
  engine::World b;
  Probe* inA = Probe::Instance(a);
  Probe* inB = Probe::Instance(b);
  EXPECT_NE(inA, inB);
  // No Step follows: the type already yields null in this world, while world b keeps its instance.
  a.Destroy(&inA->Object());
  EXPECT_EQ(Probe::Instance(a), nullptr);
  EXPECT_EQ(Probe::Instance(b), inB);
}

TEST(Singleton, ComponentPlacedInTheSceneIsUsed) {
  engine::World world;
  engine::SceneObject* holder = world.CreateObject("Services");
  engine::SceneObject* placed = world.CreateObject("PlacedProbe", holder);
  placed->SetActive(false);  // inactive objects count too
  Probe* probe = placed->AddComponent<Probe>();
  test::LogCapture log;
  EXPECT_EQ(Probe::Instance(world), probe);
  EXPECT_EQ(log.Count(spdlog::level::info, "[Singleton] Using instance already created: PlacedProbe"), 1U);
  // "Services" is the one root child and holds PlacedProbe; a wrongly created singleton object
  // would make this 2.
  EXPECT_EQ(world.Root().ChildCount(), 1U);
}

TEST(Singleton, MoreThanOneIsAnErrorAndTheFirstFoundIsUsed) {
  engine::World world;
  Probe* first = world.CreateObject("A")->AddComponent<Probe>();
  world.CreateObject("B")->AddComponent<Probe>();
  test::LogCapture log;
  EXPECT_EQ(Probe::Instance(world), first);
  EXPECT_EQ(log.Count(spdlog::level::err,
                      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                      "Reopenning the scene might fix it."),
            1U);
  EXPECT_EQ(Probe::Instance(world), first);
  EXPECT_EQ(world.Root().ChildCount(), 2U);
}

TEST(Singleton, AfterDestructionInstanceIsNullAndNothingIsCreatedAgain) {
  engine::World world;
  Probe* probe = Probe::Instance(world);
  world.Destroy(&probe->Object());
  world.Step(1.0 / 60);
  test::LogCapture log;
  // Two accesses give two warnings: the refusal is logged at each call, not just the first.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Probe::Instance(world), nullptr);
  EXPECT_EQ(log.Count(spdlog::level::warn,
                      "[Singleton] Instance 'Probe' already destroyed on application quit. Won't create again - "
                      "returning null."),
            2U);
  EXPECT_TRUE(world.FindObjectsOfType<Probe>(true).empty());
  EXPECT_EQ(world.Root().ChildCount(), 0U);
}

TEST(Singleton, DestroyingADuplicateAlsoEndsTheType) {
  engine::World world;
  Probe* kept = Probe::Instance(world);
  engine::SceneObject* stray = world.CreateObject("Stray");
  stray->AddComponent<Probe>();
  // Only the stray copy goes; `kept` is never destroyed, yet Instance returns null from here on.
  world.Destroy(stray);
  EXPECT_NE(kept, nullptr);
  EXPECT_EQ(Probe::Instance(world), nullptr);
}

TEST(Singleton, SetUpMayReachForItselfAndOtherServices) {
  engine::World world;
  Needy* needy = Needy::Instance(world);
  ASSERT_NE(needy, nullptr);
  EXPECT_EQ(needy->self, needy);
  EXPECT_EQ(needy->probe, Probe::Instance(world));
  EXPECT_EQ(world.FindObjectsOfType<Needy>(true).size(), 1U);
}

}  // namespace
}  // namespace tessera
