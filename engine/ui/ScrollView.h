#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vec2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class SceneObject;

// A viewport onto a larger content rect that the finger drags. Positions and velocities are in the
// viewport's local units (canvas units for a UI tree); the normalized position is 0..1 per axis,
// (0, 0) showing the content's lower-left corner and (1, 1) its upper-right.
//
// After release the content coasts with v *= decelerationRate^dt and stops below 1 unit/s; pulled
// past an end it stretches like a rubber band and springs back within about `elasticity` seconds.
// Switched off, it ignores drags and stands still; switched on again during the same drag, it picks
// the drag up where the finger now is.
//
// With relayToParent, a drag that starts mostly along an axis this view does not scroll but the
// nearest enclosing scroll view does goes to that one instead (a vertical list inside a pager).
class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IRaycastFilter {
  ENGINE_COMPONENT(ScrollView)

 public:
  enum class Movement { Unrestricted, Elastic, Clamped };

  ScrollView() = default;
  ScrollView(const ScrollView& o);

  bool horizontal = true;
  bool vertical = true;
  Movement movement = Movement::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  bool relayToParent = false;
  // Told the normalized position whenever the content moved in a frame. Bound in code; not copied.
  std::vector<std::function<void(Vec2)>> onValueChanged;

  // Paths from this object; an empty viewport path means this object itself. Set* take an object
  // under this one and remember its path, so copies find their own.
  void SetContent(SceneObject* content);
  void SetViewport(SceneObject* viewport);
  SceneObject* Content() const;
  SceneObject* Viewport() const;

  Vec2 NormalizedPosition() const { return {NormalizedOn(0), NormalizedOn(1)}; }
  void SetNormalizedPosition(Vec2 p) {
    SetNormalizedOn(0, p.x);
    SetNormalizedOn(1, p.y);
  }
  float HorizontalNormalizedPosition() const { return NormalizedOn(0); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedOn(0, v); }
  float VerticalNormalizedPosition() const { return NormalizedOn(1); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedOn(1, v); }

  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }
  bool IsRelaying() const { return relaying_; }

  void OnInitializePotentialDrag(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  bool IsRaycastLocationValid(Vec2 worldPoint) const override;

 protected:
  void LateUpdate() override;
  void OnDisable() override {
    velocity_ = {};
    dragging_ = false;
  }

 private:
  struct Bounds {
    Vec2 viewMin, viewMax, contentMin, contentMax;
  };
  bool Measure(Bounds& b) const;
  // The content's origin in viewport space.
  Vec2 ContentPosition() const;
  void MoveContentTo(Vec2 position);
  Vec2 CalculateOffset(const Bounds& b, Vec2 delta) const;
  float NormalizedOn(int axis) const;
  void SetNormalizedOn(int axis, float value);
  bool PointerToViewport(Vec2 pixel, Vec2& local) const;
  ScrollView* RelayTarget() const;
  bool ShouldRelay(const PointerEventData& data, const ScrollView& parent) const;

  std::string contentPath_;
  std::string viewportPath_;
  Vec2 velocity_{};
  bool dragging_ = false;
  bool relaying_ = false;
  Vec2 pointerStart_{};
  Vec2 contentStart_{};
  Vec2 previousPosition_{};
  bool havePrevious_ = false;
};

}  // namespace engine
