#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Vec2.h"

namespace engine {

class Component;
class SceneObject;
class World;

// Trigger overlaps and taps, run once per frame on FramePhase::Physics.
//
// Each step finds the overlapping pairs among the enabled colliders of active objects, tells the
// components of both objects OnTriggerExit for pairs that parted since the last step, then
// OnTriggerStay for every pair that overlaps now, in the order of the colliders' ids. A pair of two
// colliders whose world shape, layer and mask are as at the last step keeps its answer; the pairs of
// the colliders that changed are tested against all others (a sort and sweep over world bounds when
// many changed). Only components that are
// enabled on active objects hear anything. A collider that is destroyed ends its pairs on the spot,
// at the end of the frame; one that is switched off or deactivated ends them at the next step.
//
// Then, if touch 0 began this frame and the UI did not claim it (Input::PressClaimed), the topmost
// collider where the finger landed hears OnTap: topmost is the one drawn last (depth first, sibling
// order).
class Physics {
 public:
  // Provides the service, picks up colliders that are already awake, and registers Step.
  static Physics& Install(World& world);
  explicit Physics(World& world) : world_(&world) {}
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  void Step();

  // The collider drawn on top among the live ones containing the world point, or null.
  Collider* TopmostAt(Vec2 worldPoint) const;
  // Whether the two live colliders overlapped at the last step.
  bool WereOverlapping(const Collider& a, const Collider& b) const;
  std::size_t OverlapCount() const { return pairs_.size(); }

  // Same objects drawn in tree order: true when `a` is drawn after `b`.
  static bool DrawnAbove(const SceneObject& a, const SceneObject& b);

 private:
  friend class Collider;
  // Collider ids, smaller first, with the colliders: a pair is dropped as soon as either goes.
  struct Pair {
    std::uint64_t first, second;
    Collider* a;
    Collider* b;
  };
  static bool Before(const Pair& x, const Pair& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
  }
  struct RankPair {
    std::uint32_t lo, hi;  // places in entries_, lo < hi
  };

  struct Entry {
    Collider* collider;
    WorldShape shape;
  };

  void Register(Collider& c);
  void Unregister(Collider& c);
  static void WarnMissing(World& world);
  // From the pairs of the last step (previous_) to those of this one (pairs_), sorted.
  void FindPairs();
  void Gather();
  void Sweep();
  void TestChanged();
  void TestPair(std::uint32_t i, std::uint32_t j);
  void OrderFound();
  void DispatchTap();
  Collider* Lookup(std::uint64_t id) const;
  // The pair's collider, or null when one was unregistered during this dispatch and this one is gone.
  Collider* Still(std::uint64_t id, Collider* c, std::uint64_t unregisteredBefore) const {
    return unregistered_ == unregisteredBefore ? c : Lookup(id);
  }
  static void TellStay(Collider& self, Collider& other);
  static void TellExit(Collider& self, Collider& other);

  World* world_;
  std::uint64_t nextId_ = 1;
  std::uint64_t unregistered_ = 0;  // counts Unregister calls
  std::unordered_map<std::uint64_t, Collider*> byId_;
  std::vector<Collider*> colliders_;  // in registration order, which is id order
  std::vector<Pair> pairs_;           // sorted; the overlaps of the last step
  std::size_t entriesBefore_ = 0;     // how many took part in the last step
  std::size_t changed_ = 0;           // how many of entries_ changed since then
  // Scratch, kept so that a step allocates nothing once the scene has settled.
  std::vector<Pair> previous_, ended_, staying_;
  std::vector<Entry> entries_;
  struct Span {
    float left, right;
    std::uint32_t index;  // in entries_
  };
  std::vector<Span> order_;
  std::vector<RankPair> found_, sorting_;
  std::vector<std::uint32_t> counts_;
};

}  // namespace engine
