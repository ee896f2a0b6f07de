#pragma once

#include <cstdint>

#include "engine/scene/Vec2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Input;
class SceneObject;
class World;

// Routes touch 0 to the UI, once per frame on FramePhase::Input, right after Input::BeginFrame.
//
// A press goes to the topmost raycast target where the finger landed (graphics with raycastTarget on
// active objects with rects, drawn last = on top). From there, the nearest object with a press or click
// handler gets OnPointerDown, and the nearest with a drag handler becomes the drag target. Once the
// pointer has travelled dragThreshold pixels the drag begins; if it drags something other than the
// pressed object, that press is let go and can no longer click. A release over the pressed object clicks.
//
// A press that lands on a press or click handler is the UI's: it is claimed on Input, and world taps
// (colliders) do not see it. Handlers that only take drags, and plain images, let it through.
class EventSystem {
 public:
  // Installs Input first when it is missing, then provides the service and registers Process.
  static EventSystem& Install(World& world);
  explicit EventSystem(World& world) : world_(&world) {}
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  float dragThreshold = 10;  // screen pixels

  void Process();

  // The topmost raycast target under the pixel, or null.
  SceneObject* RaycastTopmost(Vec2 pixel) const;
  // Whether a press at the pixel would be taken by the UI.
  bool IsPointerOverUI(Vec2 pixel) const;
  // Whether the press going on now was taken by the UI.
  bool PressTakenByUI() const { return pressing_ && pressTaken_; }
  bool IsDragging() const { return pressing_ && dragging_; }

  Vec2 ScreenToWorld(Vec2 pixel) const;

 private:
  void BeginPress(Vec2 position, Input& input);
  void MovePress(Vec2 position);
  void EndPress(Vec2 position, bool canceled);
  SceneObject* Resolve(std::uint64_t id) const;

  World* world_;
  bool pressing_ = false;
  bool pressTaken_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  std::uint64_t pressObject_ = 0;  // object ids: a target may be destroyed while the press goes on
  std::uint64_t dragObject_ = 0;
  Vec2 pressPosition_{};
  Vec2 lastPosition_{};
};

}  // namespace engine
