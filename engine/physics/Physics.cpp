#include "engine/physics/Physics.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <iterator>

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
  c.stepped_ = false;
  byId_[c.id_] = &c;
  colliders_.push_back(&c);
}

void Physics::Unregister(Collider& c) {
  if (c.physics_ != this) return;
  const std::uint64_t id = c.id_;
  ++unregistered_;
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

void Physics::Gather() {
  entries_.clear();
  changed_ = 0;
  // Colliders come in runs of siblings (a board's cells, a piece's cells), and runs under a few
  // parents take turns (a piece's own box under the tray, then its cells): the last few parents'
  // world matrices are kept for the step. Nothing changes the tree while pairs are found.
  struct Known {
    const SceneObject* parent = nullptr;
    Affine2 world;
  };
  Known known[4];
  std::size_t next = 0;
  auto parentWorld = [&known, &next](const SceneObject* parent) -> const Affine2& {
    for (const Known& k : known) {
      if (k.parent == parent) return k.world;
    }
    Known& slot = known[next++ % std::size(known)];
    slot.parent = parent;
    slot.world = parent->WorldMatrix();
    return slot.world;
  };
  const Affine2 none{};
  for (Collider* c : colliders_) {
    const bool tookPart = c->stepped_;
    c->stepped_ = false;
    if (!c->IsActiveAndEnabled()) continue;
    const SceneObject& o = c->Object();
    const WorldShape shape = c->ComputeShape((o.Parent() ? parentWorld(o.Parent()) : none) * o.LocalMatrix());
    if (!shape.HasArea()) continue;
    c->changed_ = !tookPart || !(shape == c->lastShape_) || c->layer != c->lastLayer_ || c->mask != c->lastMask_;
    changed_ += c->changed_ ? 1 : 0;
    c->stepped_ = true;
    c->lastShape_ = shape;
    c->lastLayer_ = c->layer;
    c->lastMask_ = c->mask;
    c->rank_ = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back({c, shape});
  }
}

void Physics::TestPair(std::uint32_t i, std::uint32_t j) {
  const Entry& a = entries_[i];
  const Entry& b = entries_[j];
  if (b.shape.boundsMin.x >= a.shape.boundsMax.x || a.shape.boundsMin.x >= b.shape.boundsMax.x) return;
  if (b.shape.boundsMin.y >= a.shape.boundsMax.y || a.shape.boundsMin.y >= b.shape.boundsMax.y) return;
  if (&a.collider->Object() == &b.collider->Object() || !MayPair(*a.collider, *b.collider)) return;
  if (!WorldShape::Overlap(a.shape, b.shape)) return;
  found_.push_back(i < j ? RankPair{i, j} : RankPair{j, i});
}

void Physics::Sweep() {
  // The x spans side by side, so that sorting and sweeping them stays within a few cache lines.
  order_.resize(entries_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) {
    order_[i] = {entries_[i].shape.boundsMin.x, entries_[i].shape.boundsMax.x, i};
  }
  std::sort(order_.begin(), order_.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const float right = order_[i].right;
    for (std::size_t j = i + 1; j < order_.size(); ++j) {
      if (order_[j].left >= right) break;
      TestPair(order_[i].index, order_[j].index);
    }
  }
}

void Physics::TestChanged() {
  // The pairs of two unchanged colliders overlap as they did at the last step.
  for (const Pair& p : previous_) {
    if (p.a->stepped_ && p.b->stepped_ && !p.a->changed_ && !p.b->changed_) found_.push_back({p.a->rank_, p.b->rank_});
  }
  const auto n = static_cast<std::uint32_t>(entries_.size());
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!entries_[i].collider->changed_) continue;
    for (std::uint32_t j = 0; j < n; ++j) {
      // Two changed ones are tested once, from the first.
      if (j == i || (j < i && entries_[j].collider->changed_)) continue;
      TestPair(i, j);
    }
  }
}

void Physics::OrderFound() {
  // Two counting passes, by the later collider and then, stably, by the earlier: id order, since the
  // entries are in id order.
  const std::size_t n = entries_.size();
  sorting_.resize(found_.size());
  auto pass = [this, n](const std::vector<RankPair>& from, std::vector<RankPair>& to, auto key) {
    counts_.assign(n + 1, 0);
    for (const RankPair& p : from) ++counts_[key(p) + 1];
    for (std::size_t k = 1; k <= n; ++k) counts_[k] += counts_[k - 1];
    for (const RankPair& p : from) to[counts_[key(p)]++] = p;
  };
  pass(found_, sorting_, [](const RankPair& p) { return p.hi; });
  pass(sorting_, found_, [](const RankPair& p) { return p.lo; });
  pairs_.clear();
  for (const RankPair& p : found_) {
    Collider* a = entries_[p.lo].collider;
    Collider* b = entries_[p.hi].collider;
    pairs_.push_back({a->id_, b->id_, a, b});
  }
}

void Physics::FindPairs() {
  Gather();
  const std::size_t n = entries_.size();
  if (changed_ == 0 && n == entriesBefore_) {
    // The same colliders, none changed: the same pairs.
    pairs_ = previous_;
  } else {
    found_.clear();
    // A few changed ones are tested against every other; when many changed, everything is swept.
    if (changed_ * 8 > n) {
      Sweep();
    } else {
      TestChanged();
    }
    OrderFound();
  }
  entriesBefore_ = n;
}

void Physics::Step() {
  previous_.swap(pairs_);
  FindPairs();

  // Exits first: a trigger that slid from one cell to the next hears the old one end, then the new one.
  ended_.clear();
  std::set_difference(previous_.begin(), previous_.end(), pairs_.begin(), pairs_.end(), std::back_inserter(ended_),
                      Before);
  // A hook may destroy a collider at once outside a frame: from then on every pair is looked up.
  const std::uint64_t unregistered = unregistered_;
  for (const Pair& p : ended_) {
    Collider* a = Still(p.first, p.a, unregistered);
    Collider* b = Still(p.second, p.b, unregistered);
    if (!a || !b) continue;
    TellExit(*a, *b);
    if ((a = Still(p.first, a, unregistered)) && (b = Still(p.second, b, unregistered))) TellExit(*b, *a);
  }
  // A hook may switch a partner off or destroy it; such pairs wait for the next step.
  staying_.assign(pairs_.begin(), pairs_.end());
  for (const Pair& p : staying_) {
    Collider* a = Still(p.first, p.a, unregistered);
    Collider* b = Still(p.second, p.b, unregistered);
    if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
    TellStay(*a, *b);
    if ((a = Still(p.first, a, unregistered)) && (b = Still(p.second, b, unregistered)) && a->IsActiveAndEnabled() &&
        b->IsActiveAndEnabled()) {
      TellStay(*b, *a);
    }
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
  const Pair p{std::min(a.id_, b.id_), std::max(a.id_, b.id_), nullptr, nullptr};
  return std::binary_search(pairs_.begin(), pairs_.end(), p, Before);
}

}  // namespace engine
