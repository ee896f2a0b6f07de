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
// Each step finds the overlapping pairs among the enabled colliders of active objects (a sort and
// sweep over world bounds), tells the components of both objects OnTriggerExit for pairs that parted
// since the last step, then OnTriggerStay for every pair that overlaps now. Only components that are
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
  using Pair = std::pair<std::uint64_t, std::uint64_t>;  // collider ids, smaller first

  struct Entry {
    Collider* collider;
    WorldShape shape;
  };

  void Register(Collider& c);
  void Unregister(Collider& c);
  static void WarnMissing(World& world);
  void FindPairs();
  void DispatchTap();
  Collider* Lookup(std::uint64_t id) const;
  static void TellStay(Collider& self, Collider& other);
  static void TellExit(Collider& self, Collider& other);

  World* world_;
  std::uint64_t nextId_ = 1;
  std::unordered_map<std::uint64_t, Collider*> byId_;
  std::vector<Collider*> colliders_;  // in registration order
  std::vector<Pair> pairs_;           // sorted; the overlaps of the last step
  std::vector<Pair> current_;         // scratch
  std::vector<Entry> entries_;        // scratch
};

}  // namespace engine
