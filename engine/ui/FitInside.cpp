/*
 * Scales the object so that its content box fits the parent's rect less the margins, then moves it
 * from its home position just far enough to keep the box inside. Each Apply starts from home
 * again, so shifts do not add up.
 */
#include "engine/ui/FitInside.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace engine {

void FitInside::Awake() {
  home_ = Object().AnchoredPosition();
  homeKnown_ = true;
  Apply();
}

void FitInside::Apply() {
  SceneObject& self = Object();
  const SceneObject* parent = self.Parent();
  if (!parent || !parent->HasRect() || !self.HasRect()) return;
  // Awake calls Apply in turn, but sets homeKnown_ first, so this nests only once.
  if (!homeKnown_) Awake();
  const Vec2 box = contentMax - contentMin;
  if (!(box.x > 0 && box.y > 0)) return;
  const Vec2 lo = parent->RectMin() + Vec2{margins.left, margins.bottom};
  const Vec2 hi = parent->RectMin() + parent->RectSize() - Vec2{margins.right, margins.top};
  const Vec2 room = hi - lo;
  // A box 200 wide in a room of 100 gets 0.5; the scale never drops below 0.05, even if the box
  // then sticks out.
  const float scale =
      std::clamp(std::min({maxScale, room.x / box.x, room.y / box.y}), 0.05f, std::max(maxScale, 0.05f));
  self.SetLocalScale(scale);

  // Setting the anchored position and reading back the local one expresses home in the coordinates
  // that lo and hi use.
  self.SetAnchoredPosition(home_);
  const Vec2 at = self.LocalPosition();
  // Where the object may stand with its box inside; the middle when the box is wider than the room.
  const auto place = [](float p, float low, float high) {
    return low <= high ? std::clamp(p, low, high) : (low + high) * 0.5f;
  };
  const Vec2 fitted{place(at.x, lo.x - contentMin.x * scale, hi.x - contentMax.x * scale),
                    place(at.y, lo.y - contentMin.y * scale, hi.y - contentMax.y * scale)};
  self.SetLocalPosition(fitted);
}

}  // namespace engine
