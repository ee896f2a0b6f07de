#include "engine/physics/Physics.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/ScreenMapping.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

struct PhysicsMissingWarned {
  bool warned = false;
};

bool MayPair(const Collider& a, const Collider& b) { return (a.layer & b.mask) != 0 && (b.layer & a.mask) != 0; }

// Calls `fn` on every live component of the object. By index: a hook may add components.
template <class Fn>
void ForLiveComponents(SceneObject& object, Fn&& fn) {
  const auto& list = object.Components();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    if (c->IsActiveAndEnabled()) fn(*c);
  }
}

}  // namespace

Physics& Physics::Install(World& world) {
  if (Physics* existing = world.Service<Physics>()) return *existing;
  Physics* physics = world.Provide(std::make_unique<Physics>(world));
  for (Collider* c : world.FindObjectsOfType<Collider>(true)) {
    if (c->awake_ && !c->physics_) physics->Register(*c);
  }
  world.AddSystem(FramePhase::Physics, [physics](World&) { physics->Step(); });
  return *physics;
}

void Physics::WarnMissing(World& world) {
  auto& flag = world.Global<PhysicsMissingWarned>();
  if (flag.warned) return;
  flag.warned = true;
  spdlog::warn("A collider woke up in a world without Physics; colliders stay inert until it is installed");
}

void Physics::Register(Collider& c) {
  if (c.physics_) return;
  c.physics_ = this;
  c.id_ = nextId_++;
  byId_[c.id_] = &c;
  colliders_.push_back(&c);
}

void Physics::Unregister(Collider& c) {
  if (c.physics_ != this) return;
  const std::uint64_t id = c.id_;
  byId_.erase(id);
  std::erase(colliders_, &c);
  c.physics_ = nullptr;
  // The partners hear about it now: after this the collider is gone for good.
  std::vector<Pair> ended;
  std::erase_if(pairs_, [&](const Pair& p) {
    if (p.first != id && p.second != id) return false;
    ended.push_back(p);
    return true;
  });
  if (world_->IsTearingDown()) return;
  for (const Pair& p : ended) {
    if (Collider* other = Lookup(p.first == id ? p.second : p.first)) TellExit(*other, c);
  }
}

Collider* Physics::Lookup(std::uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

void Physics::TellStay(Collider& self, Collider& other) {
  ForLiveComponents(self.Object(), [&other](Component& c) { c.OnTriggerStay(other); });
}

void Physics::TellExit(Collider& self, Collider& other) {
  ForLiveComponents(self.Object(), [&other](Component& c) { c.OnTriggerExit(other); });
}

void Physics::FindPairs() {
  entries_.clear();
  // Colliders come in runs of siblings (a board's cells, a piece's cells): their parent's world
  // matrix is worked out once per run. Nothing changes the tree while pairs are found.
  const SceneObject* parent = nullptr;
  Affine2 parentWorld;
  for (Collider* c : colliders_) {
    if (!c->IsActiveAndEnabled()) continue;
    const SceneObject& o = c->Object();
    if (o.Parent() != parent) {
      parent = o.Parent();
      parentWorld = parent ? parent->WorldMatrix() : Affine2{};
    }
    WorldShape shape = c->ComputeShape(parentWorld * o.LocalMatrix());
    if (shape.HasArea()) entries_.push_back({c, shape});
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.shape.boundsMin.x < b.shape.boundsMin.x; });
  current_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& a = entries_[i];
    for (std::size_t j = i + 1; j < entries_.size(); ++j) {
      const Entry& b = entries_[j];
      if (b.shape.boundsMin.x >= a.shape.boundsMax.x) break;
      if (b.shape.boundsMin.y >= a.shape.boundsMax.y || a.shape.boundsMin.y >= b.shape.boundsMax.y) continue;
      if (&a.collider->Object() == &b.collider->Object() || !MayPair(*a.collider, *b.collider)) continue;
      if (!WorldShape::Overlap(a.shape, b.shape)) continue;
      const std::uint64_t ia = a.collider->id_, ib = b.collider->id_;
      current_.emplace_back(std::min(ia, ib), std::max(ia, ib));
    }
  }
  std::sort(current_.begin(), current_.end());
}

void Physics::Step() {
  FindPairs();
  std::vector<Pair> previous = std::move(pairs_);
  pairs_ = current_;

  // Exits first: a trigger that slid from one cell to the next hears the old one end, then the new one.
  std::vector<Pair> ended;
  std::set_difference(previous.begin(), previous.end(), current_.begin(), current_.end(), std::back_inserter(ended));
  for (const Pair& p : ended) {
    Collider* a = Lookup(p.first);
    Collider* b = Lookup(p.second);
    if (!a || !b) continue;
    TellExit(*a, *b);
    TellExit(*b, *a);
  }
  // A hook may switch a partner off or destroy it; such pairs wait for the next step.
  const std::vector<Pair> staying = current_;
  for (const Pair& p : staying) {
    Collider* a = Lookup(p.first);
    Collider* b = Lookup(p.second);
    if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
    TellStay(*a, *b);
    if (a->IsActiveAndEnabled() && b->IsActiveAndEnabled()) TellStay(*b, *a);
  }
  DispatchTap();
}

void Physics::DispatchTap() {
  const Input* input = world_->Service<Input>();
  if (!input || input->PressClaimed()) return;
  const Touch* touch = input->FirstTouch();
  if (!touch || touch->phase != TouchPhase::Began) return;
  const ScreenMapping* mapping = world_->Service<ScreenMapping>();
  // Where the finger landed: in a busy frame it may already have moved on.
  const Vec2 worldPoint = mapping ? mapping->ScreenToWorld(touch->startPosition) : touch->startPosition;
  if (Collider* hit = TopmostAt(worldPoint)) {
    ForLiveComponents(hit->Object(), [](Component& c) { c.OnTap(); });
  }
}

bool Physics::DrawnAbove(const SceneObject& a, const SceneObject& b) {
  if (&a == &b) return false;
  // Compare the chains of sibling indices from the root: the later branch is drawn later, and a
  // descendant is drawn after its ancestor.
  auto chain = [](const SceneObject& o) {
    std::vector<int> out;
    for (const SceneObject* at = &o; at->Parent(); at = at->Parent()) out.push_back(at->SiblingIndex());
    std::reverse(out.begin(), out.end());
    return out;
  };
  const std::vector<int> ca = chain(a), cb = chain(b);
  return std::lexicographical_compare(cb.begin(), cb.end(), ca.begin(), ca.end());
}

Collider* Physics::TopmostAt(Vec2 worldPoint) const {
  Collider* best = nullptr;
  for (Collider* c : colliders_) {
    if (!c->IsActiveAndEnabled()) continue;
    const WorldShape shape = c->ComputeShape();
    if (!shape.HasArea() || !shape.Contains(worldPoint)) continue;
    if (!best || DrawnAbove(c->Object(), best->Object())) best = c;
  }
  return best;
}

bool Physics::WereOverlapping(const Collider& a, const Collider& b) const {
  const Pair p{std::min(a.id_, b.id_), std::max(a.id_, b.id_)};
  return std::binary_search(pairs_.begin(), pairs_.end(), p);
}

}  // namespace engine
