/*
 * Runs the scene frame by frame and controls how objects and their components are created, copied
 * and destroyed. Step sets inFrame_, and while it is set Destroy only queues its target;
 * FlushDestroyed empties the queues at the end of the frame, so pointers held by a running pass
 * stay valid. ForEachLive drives the Start, Update and LateUpdate hooks from a list of live
 * components that is rebuilt when treeVersion_ has moved on. Code that alters the tree must
 * therefore call TreeChanged, or the passes keep using the old list.
 */
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {

std::size_t detail::NextTypeSlot() {
  // Atomic, so that two types first used on different threads still get different numbers.
  static std::atomic<std::size_t> next{0};
  return next++;
}

World::World(std::uint64_t randomSeed) : random_(randomSeed), root_(std::make_unique<SceneObject>(*this, "")) {
  root_->hasRect_ = false;
}

World::~World() {
  tearingDown_ = true;
  // With no frame running, Destroy calls made by the hooks below take effect at once instead of
  // waiting for a flush.
  inFrame_ = false;
  // Components hear OnDisable and OnDestroy while every service is still there.
  while (!root_->children_.empty()) DestroyNow(root_->children_.back().get());
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  if (!parent) parent = root_.get();
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = object.get();
  object->parent_ = parent;
  parent->children_.push_back(std::move(object));
  TreeChanged();
  return raw;
}

std::unique_ptr<SceneObject> World::CopyTree(const SceneObject& original) {
  auto copy = std::make_unique<SceneObject>(*this, original.name_);
  copy->activeSelf_ = original.activeSelf_;
  copy->dontDestroyOnLoad = original.dontDestroyOnLoad;
  copy->localPosition_ = original.localPosition_;
  copy->localScale_ = original.localScale_;
  copy->localRotation_ = original.localRotation_;
  copy->hasRect_ = original.hasRect_;
  copy->rect_ = original.rect_;
  for (const auto& c : original.components_) {
    if (c->destroyed_) continue;
    std::unique_ptr<Component> clone = c->Clone();
    if (!clone) {
      spdlog::error("Component '{}' on '{}' cannot be copied; the copy goes without it", c->TypeName(), original.name_);
      continue;
    }
    clone->object_ = copy.get();
    // Added directly instead of through Attach, so no hook runs on a half-built copy; Instantiate
    // wakes the components once the whole tree is in place.
    copy->components_.push_back(std::move(clone));
  }
  for (const auto& child : original.children_) {
    if (child->pendingDestroy_) continue;
    std::unique_ptr<SceneObject> childCopy = CopyTree(*child);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
  if (!parent) parent = root_.get();
  std::unique_ptr<SceneObject> copy = CopyTree(original);
  SceneObject* raw = copy.get();
  copy->parent_ = parent;
  parent->children_.push_back(std::move(copy));
  TreeChanged();
  // Needs the parent link set above, since activity depends on the ancestors. Under an inactive
  // parent the copy's components stay asleep until it is activated.
  raw->RefreshLiveness();
  return raw;
}

void World::Destroy(SceneObject* object) {
  if (!object || object == root_.get() || object->pendingDestroy_) return;
  if (!inFrame_) {
    DestroyNow(object);
    return;
  }
  // The whole subtree is marked so that later Destroy calls on its members are ignored.
  TreeChanged();
  std::vector<SceneObject*> stack{object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->pendingDestroy_ = true;
    for (const auto& child : o->children_) stack.push_back(child.get());
  }
  pendingObjects_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_ || !component->object_) return;
  // The object's own destruction will take this component with it, so queuing it as well would
  // leave a dangling pointer.
  if (component->object_->pendingDestroy_) return;
  if (!inFrame_) {
    DestroyComponentNow(*component);
    return;
  }
  if (std::find(pendingComponents_.begin(), pendingComponents_.end(), component) == pendingComponents_.end()) {
    pendingComponents_.push_back(component);
  }
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  TreeChanged();
  if (c.live_) {
    // Cleared before the hook, so that a refresh from inside OnDisable does not fire it again.
    c.live_ = false;
    TreeChanged();
    c.OnDisable();
  }
  routines_.StopAll(&c);
  c.destroyed_ = true;
  if (c.awoken_) c.OnDestroy();
  // Repeated because OnDestroy may have started new routines, whose owner is about to be freed.
  routines_.StopAll(&c);
  auto& list = c.object_->components_;
  // Looked up only now, since the hooks above may have added or removed components and shifted
  // positions.
  auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void World::DestroySubtreeComponents(SceneObject& object) {
  TreeChanged();
  object.pendingDestroy_ = true;
  // Children go first, so their hooks still find the parent's components undestroyed.
  for (std::size_t i = 0; i < object.children_.size(); ++i) DestroySubtreeComponents(*object.children_[i]);
  for (auto& c : object.components_) {
    if (c->destroyed_) continue;
    if (c->live_) {
      c->live_ = false;
      TreeChanged();
      c->OnDisable();
    }
    routines_.StopAll(c.get());
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    routines_.StopAll(c.get());
  }
}

void World::DestroyNow(SceneObject* object) {
  DestroySubtreeComponents(*object);
  std::unique_ptr<SceneObject> owned = object->Detach();
  // `owned` frees the subtree here.
}

void World::FlushDestroyed() {
  // Hooks run during destruction may destroy more; repeat until nothing is left.
  for (int round = 0; round < 16 && (!pendingComponents_.empty() || !pendingObjects_.empty()); ++round) {
    // The queue is taken over whole, so Destroy calls from hooks fill a fresh one for the next
    // round. Components go before objects, because destroying an object frees its components and
    // would leave these pointers dangling.
    std::vector<Component*> components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (Component* c : components) DestroyComponentNow(*c);

    std::vector<SceneObject*> objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (SceneObject* o : objects) {
      // A child queued before its parent gives the list child, parent. The child is skipped here,
      // and the parent's destruction frees it.
      const bool underAnother = std::any_of(objects.begin(), objects.end(),
                                            [o](SceneObject* other) { return other != o && other->IsAncestorOf(*o); });
      if (!underAnother) DestroyNow(o);
    }
  }
}

SceneObject* World::Find(std::string_view pathOrName) const {
  if (pathOrName.find('/') != std::string_view::npos) {
    SceneObject* found = root_->Find(pathOrName);
    // Find also matches inactive objects, so activity is checked afterwards.
    return found && found->ActiveInHierarchy() ? found : nullptr;
  }
  std::vector<const SceneObject*> stack;
  // Pushed in reverse so that the first sibling is popped first, which makes the walk depth first
  // in sibling order.
  for (auto it = root_->children_.rbegin(); it != root_->children_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    // Skips the whole subtree, since nothing below an inactive object is active in the hierarchy.
    if (!o->activeSelf_) continue;
    if (o->name_ == pathOrName) return const_cast<SceneObject*>(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

void World::AddSystem(FramePhase phase, std::function<void(World&)> system) {
  systems_.emplace_back(phase, std::move(system));
}

void World::RunSystems(FramePhase phase) {
  // Systems of the same phase run in the order in which they were added.
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].first == phase) systems_[i].second(*this);
  }
}

template <class Fn>
void World::ForEachLive(Fn&& fn) {
  // A snapshot: components created during the pass wait for the next one. A pass run from inside
  // another (a hook that steps the world) takes a snapshot of its own.
  std::vector<Component*> nested;
  // A nested pass must not rebuild live_, because the outer pass is still indexing into it.
  std::vector<Component*>& snapshot = walkingLive_ ? nested : live_;
  if (walkingLive_ || liveVersion_ != treeVersion_) {
    snapshot.clear();
    // Nested passes can share this stack: no hook runs during the walk, so it is empty again
    // before fn can start another pass.
    std::vector<SceneObject*>& stack = walkStack_;
    stack.assign(1, root_.get());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (!o->activeSelf_ || o->pendingDestroy_) continue;
      for (const auto& c : o->components_) {
        if (c->live_) snapshot.push_back(c.get());
      }
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    if (!walkingLive_) liveVersion_ = treeVersion_;
  }
  // Restores the earlier value instead of false, so the end of a nested pass leaves the outer one
  // marked as walking. The destructor does so even if a hook throws.
  struct Walking {
    bool& flag;
    bool before = flag;
    explicit Walking(bool& f) : flag(f) { flag = true; }
    ~Walking() { flag = before; }
  } walking(walkingLive_);
  // By index into a list that nothing changes meanwhile: a change to the tree only marks it stale.
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    Component* c = snapshot[i];
    // Still there: destruction is deferred, so the pointer stays valid within the frame. Objects
    // are marked for destruction only with a pending entry, so without one there is none to read.
    if (c->live_ && !c->destroyed_ && (pendingObjects_.empty() || !c->object_->pendingDestroy_)) fn(*c);
  }
}

void World::Step(double dt) {
  inFrame_ = true;
  clock_.Advance(dt);
  routines_.SetNow(clock_.Time(), clock_.FrameCount());
  RunSystems(FramePhase::Input);
  RunSystems(FramePhase::Physics);
  // A pass of its own, so that the components in it have all had Start before the first Update.
  // One that goes live during this pass is in the next snapshot but not started, so both its Start
  // and its Update wait for the next frame.
  ForEachLive([](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.Start();
    }
  });
  ForEachLive([](Component& c) {
    if (c.started_) c.Update();
  });
  routines_.Tick(clock_.Time(), clock_.FrameCount(), [](const void* owner) {
    const auto* c = static_cast<const Component*>(owner);
    // Looks at the object's activity and not at enabled_, in line with RefreshComponent, which
    // stops routines only for inactive objects.
    return !c->destroyed_ && c->object_ && c->object_->ActiveInHierarchy();
  });
  RunSystems(FramePhase::Update);
  ForEachLive([](Component& c) {
    if (c.started_) c.LateUpdate();
  });
  RunSystems(FramePhase::LateUpdate);
  RunSystems(FramePhase::Render);
  // Runs while inFrame_ is still true, so that hooks fired by destruction queue further objects
  // instead of freeing them in the middle of the flush.
  FlushDestroyed();
  inFrame_ = false;
}

}  // namespace engine
