#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vec2.h"

namespace engine {

class World;

// Layout of a UI object inside its parent's rectangle: anchors and pivot in parent-relative
// fractions (0..1), the pivot's offset from the anchor reference point, and the size beyond the
// anchors' span.
struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
};

// A node of the scene tree. Children are owned and ordered: sibling order is draw order (later on top).
// Objects are created and destroyed through the World; destruction happens at the end of the frame.
class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  World& GetWorld() const { return *world_; }
  // Unique within the world and never reused: a safe key for objects that may be destroyed.
  std::uint64_t Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // --- hierarchy ---
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // Moves this object under `parent` as its last child; keepWorldPosition keeps where it appears.
  void SetParent(SceneObject* parent, bool keepWorldPosition = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsAncestorOf(const SceneObject& other) const;

  // Direct child by name, or by a path "a/b/c" relative to this object; inactive objects included.
  SceneObject* Find(std::string_view path) const;
  // First descendant (depth first, sibling order) with this name; inactive objects included.
  SceneObject* FindDeep(std::string_view name) const;
  // The path from the scene root, "Canvas/UIGame/Board".
  std::string Path() const;

  // --- activity ---
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyed() const { return pendingDestroy_; }
  // Kept when a new scene replaces the loaded one.
  bool dontDestroyOnLoad = false;

  // --- transform (y grows upward; rotation in degrees, counter-clockwise about the screen axis) ---
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 p);
  Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) { localScale_ = s; }
  void SetLocalScale(float s) { localScale_ = {s, s}; }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }

  Affine2 LocalMatrix() const;
  Affine2 WorldMatrix() const;
  Vec2 WorldPosition() const { return WorldMatrix().Apply({}); }
  void SetWorldPosition(Vec2 p);
  Vec2 WorldScale() const { return WorldMatrix().AxisScale(); }
  float WorldRotation() const { return WorldMatrix().RotationDegrees(); }
  Vec2 LocalToWorld(Vec2 p) const { return WorldMatrix().Apply(p); }
  Vec2 WorldToLocal(Vec2 p) const { return WorldMatrix().Inverse().Apply(p); }

  // --- rect (UI objects) ---
  bool HasRect() const { return hasRect_; }
  const RectLayout& Rect() const { return rect_; }
  void SetRect(const RectLayout& r) {
    rect_ = r;
    hasRect_ = true;
  }
  void SetAnchoredPosition(Vec2 p) {
    hasRect_ = true;
    rect_.anchoredPosition = p;
  }
  Vec2 AnchoredPosition() const { return rect_.anchoredPosition; }
  void SetSizeDelta(Vec2 s) {
    hasRect_ = true;
    rect_.sizeDelta = s;
  }
  Vec2 SizeDelta() const { return rect_.sizeDelta; }
  // Size of the rectangle in local units: the anchors' span of the parent's size plus sizeDelta.
  Vec2 RectSize() const;
  // The rectangle in local coordinates: lower-left corner (relative to the pivot) and size.
  Vec2 RectMin() const { return -RectSize().Scaled(rect_.pivot); }

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  // This object's or a descendant's component, depth first; inactive descendants only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

 private:
  friend class World;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
  }

  Component* Attach(std::unique_ptr<Component> component);
  std::unique_ptr<SceneObject> Detach();
  Vec2 AnchorReference() const;
  // Brings every component of this subtree in line with its activity (Awake, OnEnable, OnDisable).
  void RefreshLiveness();
  void RefreshComponent(Component& c, bool objectActive);

  World* world_;
  std::uint64_t id_;
  std::string name_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;

  Vec2 localPosition_{};
  Vec2 localScale_{1, 1};
  float localRotation_ = 0;
  bool hasRect_ = false;
  RectLayout rect_;
};

}  // namespace engine
