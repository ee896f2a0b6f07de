#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/FrameClock.h"
#include "engine/time/Random.h"
#include "engine/time/Routine.h"

namespace engine {

namespace detail {
std::size_t NextTypeSlot();
// A small number of its own for each type, the same in every world: services and globals are found
// by index, without hashing the type's name every frame.
template <class T>
std::size_t TypeSlot() {
  static const std::size_t slot = NextTypeSlot();
  return slot;
}
}  // namespace detail

// Where a system's per-frame work runs, in this order within World::Step.
enum class FramePhase {
  Input,       // read input for the frame
  Physics,     // trigger overlaps
  Update,      // after every component's Update and the routines
  LateUpdate,  // after every component's LateUpdate
  Render,
};

// Owns the scene and everything process-wide: the clock, the routines, the random generator, the
// services and per-type globals. A test makes a fresh world; nothing outlives it.
class World {
 public:
  explicit World(std::uint64_t randomSeed = std::random_device{}());
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The invisible root of the scene; top-level objects are its children.
  SceneObject& Root() { return *root_; }
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Copies `original` with its whole subtree, names, settings and components under `parent`
  // (the scene root if null) as the last child; the copy's components wake up as new ones.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // Destruction happens at the end of the frame (at once when no frame is running).
  void Destroy(SceneObject* object);
  void Destroy(Component* component);

  // An active object by path from the root, "Canvas/UIGame"; a bare name finds the first active
  // object with that name anywhere.
  SceneObject* Find(std::string_view pathOrName) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    return root_->GetComponentsInChildren<T>(includeInactive);
  }

  // One frame: clock, input, physics, Start and Update, routines, LateUpdate, render, destruction.
  void Step(double dt);
  bool InFrame() const { return inFrame_; }
  void AddSystem(FramePhase phase, std::function<void(World&)> system);

  FrameClock& Clock() { return clock_; }
  const FrameClock& Clock() const { return clock_; }
  Random& GetRandom() { return random_; }
  RoutineScheduler& Routines() { return routines_; }
  ComponentRegistry& Registry() { return registry_; }

  // Services handed in by the program or the test (key-value store, platform, ...); null if absent.
  template <class T>
  T* Service() const {
    const std::size_t slot = detail::TypeSlot<std::remove_cv_t<T>>();
    return slot < serviceBySlot_.size() ? static_cast<T*>(serviceBySlot_[slot]) : nullptr;
  }
  template <class T>
  T* Provide(std::unique_ptr<T> service) {
    T* raw = service.get();
    services_[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(service));
    const std::size_t slot = detail::TypeSlot<std::remove_cv_t<T>>();
    if (slot >= serviceBySlot_.size()) serviceBySlot_.resize(slot + 1, nullptr);
    serviceBySlot_[slot] = raw;
    return raw;
  }

  // A per-world slot of type T, default-constructed on first use: what would be a static elsewhere.
  template <class T>
  T& Global() {
    const std::size_t index = detail::TypeSlot<std::remove_cv_t<T>>();
    if (index < globalBySlot_.size() && globalBySlot_[index]) return *static_cast<T*>(globalBySlot_[index]);
    auto& slot = globals_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    if (index >= globalBySlot_.size()) globalBySlot_.resize(index + 1, nullptr);
    globalBySlot_[index] = slot.get();
    return *static_cast<T*>(slot.get());
  }

  bool IsTearingDown() const { return tearingDown_; }

 private:
  friend class SceneObject;
  friend class Component;

  void FlushDestroyed();
  void DestroyNow(SceneObject* object);
  void DestroySubtreeComponents(SceneObject& object);
  void DestroyComponentNow(Component& c);
  std::unique_ptr<SceneObject> CopyTree(const SceneObject& original);
  void RunSystems(FramePhase phase);
  template <class Fn>
  void ForEachLive(Fn&& fn);
  // Anything that changes which components are live or their order in the tree calls this.
  void TreeChanged() { ++treeVersion_; }

  FrameClock clock_;
  Random random_;
  RoutineScheduler routines_;
  ComponentRegistry registry_;
  std::uint64_t nextObjectId_ = 1;  // before root_, which takes the first id
  std::unique_ptr<SceneObject> root_;
  std::vector<SceneObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  std::vector<std::pair<FramePhase, std::function<void(World&)>>> systems_;
  // The services and globals by TypeSlot, not owning; declared first, so they outlast the owners.
  std::vector<void*> serviceBySlot_, globalBySlot_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> globals_;
  // The live components in tree order as of treeVersion_ == liveVersion_: frames in which nothing
  // is added, removed, moved, switched or destroyed reuse it instead of walking the tree again.
  std::vector<Component*> live_;
  std::uint64_t treeVersion_ = 1;
  std::uint64_t liveVersion_ = 0;
  std::vector<SceneObject*> walkStack_;
  bool walkingLive_ = false;
  bool inFrame_ = false;
  bool tearingDown_ = false;
};

}  // namespace engine
