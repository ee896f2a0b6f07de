#pragma once

#include "engine/scene/Vec2.h"

namespace engine {

// What a UI handler hears about the pointer (touch 0). Positions are screen pixels.
struct PointerEventData {
  Vec2 position{};
  Vec2 delta{};          // since the previous event of this press
  Vec2 pressPosition{};  // where the press began
  bool dragging = false;
};

// Handler interfaces a component implements next to Component. The event system sends each event to
// every enabled component of the nearest object, from the hit one upward, that has a handler for it.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and release over the same object that never became a drag of something else.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Sent on the press to the object that would be dragged, so that it can stop coasting.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

// Having this makes an object a drag target.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// Lets a component reject hits at some points of its subtree (a scroll view clips to its viewport).
class IRaycastFilter {
 public:
  virtual ~IRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 worldPoint) const = 0;
};

}  // namespace engine
