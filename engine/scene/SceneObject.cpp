/*
 * Keeps a tree of nodes that own their children and components, and works out activity and world
 * transforms by walking parent links on demand, with nothing cached. SetActive, SetParent and
 * Attach end in RefreshComponent, which compares what a component should be with its live_ flag
 * and fires the hooks for the difference. Changes of shape, order or activity also call the
 * world's TreeChanged, so that its list of live components is rebuilt.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), id_(world.nextObjectId_++), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->TreeChanged();
  RefreshLiveness();
}

// Own components go first and each child then reads its own activity, so a parent's hooks run
// before its children's.
void SceneObject::RefreshLiveness() {
  const bool active = ActiveInHierarchy();
  // By index: hooks may add components or children while we walk.
  for (std::size_t i = 0; i < components_.size(); ++i) RefreshComponent(*components_[i], active);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshLiveness();
}

void SceneObject::RefreshComponent(Component& c, bool objectActive) {
  if (c.destroyed_) return;
  if (objectActive && !c.awoken_) {
    // Set before the call, so that a refresh triggered by Awake itself does not call Awake a
    // second time.
    c.awoken_ = true;
    c.Awake();
    // Awake may have switched this object or an ancestor off; with the old value OnEnable would
    // still fire.
    objectActive = ActiveInHierarchy();
  }
  const bool want = objectActive && c.enabled_ && c.awoken_ && !c.destroyed_;
  if (want && !c.live_) {
    c.live_ = true;
    world_->TreeChanged();
    c.OnEnable();
  } else if (!want && c.live_) {
    c.live_ = false;
    world_->TreeChanged();
    c.OnDisable();
  }
  // Inactivity of the object stops the routines; a component that is merely disabled gets
  // OnDisable but keeps them.
  if (!objectActive) world_->Routines().StopAll(&c);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  world_->TreeChanged();
  RefreshComponent(*raw, ActiveInHierarchy());
  return raw;
}

// Hands ownership to the caller, and dropping the result frees the subtree. Null for an object
// without a parent, such as the root, in which case SetParent changes nothing.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  if (it == siblings.end()) return nullptr;
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  world_->TreeChanged();
  return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  if (!parent) parent = &world_->Root();
  if (parent == this || IsAncestorOf(*parent)) return;  // would make a cycle
  // Read before Detach, because these values depend on the old chain of parents.
  const Affine2 before = WorldMatrix();
  const float rotationBefore = WorldRotation();
  const Vec2 scaleBefore = WorldScale();
  std::unique_ptr<SceneObject> self = Detach();
  if (!self) return;
  parent->children_.push_back(std::move(self));
  parent_ = parent;
  world_->TreeChanged();
  if (keepWorldPosition) {
    const Vec2 parentScale = parent->WorldScale();
    // A world rotation of 90 under a parent at 30 becomes 60 locally. A zero parent scale cannot
    // be divided out, so the old world scale is used as it is.
    localRotation_ = rotationBefore - parent->WorldRotation();
    localScale_ = {parentScale.x != 0 ? scaleBefore.x / parentScale.x : scaleBefore.x,
                   parentScale.y != 0 ? scaleBefore.y / parentScale.y : scaleBefore.y};
    SetWorldPosition(before.Apply({}));
  }
  RefreshLiveness();
}

int SceneObject::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const int from = SiblingIndex();
  const int last = static_cast<int>(siblings.size()) - 1;
  const int to = std::clamp(index, 0, last);
  if (from == to) return;
  std::unique_ptr<SceneObject> self = std::move(siblings[from]);
  // `to` is the final index: moving A to 2 in A, B, C leaves B, C here, and inserting at 2 gives
  // B, C, A.
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(self));
  world_->TreeChanged();
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }

void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

bool SceneObject::IsAncestorOf(const SceneObject& other) const {
  for (const SceneObject* o = other.parent_; o; o = o->parent_) {
    if (o == this) return true;
  }
  return false;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b" finds the same object as "a/b".
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (const auto& child : at->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    at = next;
  }
  // Still at the start means the path named nothing, which counts as not found.
  return at == this ? nullptr : const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::FindDeep(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (SceneObject* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

std::string SceneObject::Path() const {
  if (!parent_) return {};
  const std::string up = parent_->Path();
  return up.empty() ? name_ : up + "/" + name_;
}

Vec2 SceneObject::AnchorReference() const {
  if (!parent_ || !parent_->hasRect_) return {};
  const Vec2 parentSize = parent_->RectSize();
  // The pivot picks a point within the anchors' span: anchors 0 to 1 with pivot 0.25 give 0.25 of
  // the parent's size.
  const Vec2 anchor = rect_.anchorMin + (rect_.anchorMax - rect_.anchorMin).Scaled(rect_.pivot);
  return parent_->RectMin() + parentSize.Scaled(anchor);
}

Vec2 SceneObject::RectSize() const {
  const Vec2 parentSize = parent_ && parent_->hasRect_ ? parent_->RectSize() : Vec2{};
  // Anchors 0 to 1 under a parent 200 wide with a sizeDelta of -20 give a width of 180; equal
  // anchors leave sizeDelta alone.
  return parentSize.Scaled(rect_.anchorMax - rect_.anchorMin) + rect_.sizeDelta;
}

Vec2 SceneObject::LocalPosition() const {
  return hasRect_ ? AnchorReference() + rect_.anchoredPosition : localPosition_;
}

void SceneObject::SetLocalPosition(Vec2 p) {
  if (hasRect_) {
    rect_.anchoredPosition = p - AnchorReference();
  } else {
    localPosition_ = p;
  }
}

Affine2 SceneObject::LocalMatrix() const { return Affine2::Compose(LocalPosition(), localRotation_, localScale_); }

Affine2 SceneObject::WorldMatrix() const {
  Affine2 m = LocalMatrix();
  for (const SceneObject* o = parent_; o; o = o->parent_) m = o->LocalMatrix() * m;
  return m;
}

// Under a parent whose matrix has no inverse, Inverse yields the identity, so p becomes the local
// position unchanged.
void SceneObject::SetWorldPosition(Vec2 p) { SetLocalPosition(parent_ ? parent_->WorldToLocal(p) : p); }

}  // namespace engine
