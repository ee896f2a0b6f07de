#pragma once

#include <memory>
#include <string_view>

#include "engine/time/Routine.h"

namespace engine {

class SceneObject;
class World;
class Collider;

// Gives a component class its type name and the copy used when a whole object tree is copied.
// A copy runs Awake again, so components find their widgets there and keep no pointers into the original.
#define ENGINE_COMPONENT(Type)                                                                          \
 public:                                                                                                \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
  std::string_view TypeName() const override { return #Type; }                                          \
                                                                                                        \
 private:

// Behaviour attached to a scene object. The world calls the hooks in this order: Awake when the
// component is created on an active object (or when its object first becomes active), OnEnable,
// Start before its first frame, then Update every frame and LateUpdate after every frame;
// OnDisable when it or its object is switched off, OnDestroy when it is destroyed.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;

  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual std::string_view TypeName() const = 0;
  // What the render pass makes of this component: asked once a frame, instead of a cast to each kind.
  enum class DrawRole : unsigned char { None, Graphic, Group, Mask };
  virtual DrawRole Role() const { return DrawRole::None; }

  SceneObject& Object() const { return *object_; }
  World& GetWorld() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy: the state in which hooks run.
  bool IsActiveAndEnabled() const { return live_; }

  // Timed routines run as long as this component's object stays active.
  RoutineScheduler::Id StartCoroutine(Routine routine);
  void StopCoroutine(RoutineScheduler::Id id);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // A press that began over this object's collider (the topmost one) when no UI element took it.
  virtual void OnTap() {}
  // Called every physics step while this object's trigger overlaps another, and once when it stops.
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 protected:
  // Copies carry only their settings; the lifecycle starts afresh on the copy.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class SceneObject;
  friend class World;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyed_ = false;
};

}  // namespace engine
