/*
 * Moves a content object behind a viewport by dragging, coasting and springing back, all reckoned
 * in the viewport's local space. The drag handlers place the content by the finger's travel since
 * the drag began; LateUpdate moves it when no drag is on, measures the drag's speed and reports
 * movement to the listeners. Both rely on Measure for the two boxes, CalculateOffset for the way
 * back to an end and MoveContentTo for writing the position. OnBeginDrag decides whether an
 * enclosing view gets the drag, and that choice holds until OnEndDrag.
 */
#include "engine/ui/ScrollView.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/ScreenMapping.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content pulled `over` units past an end shows: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
  if (!(viewSize > 0)) return 0;
  // Nears viewSize but never reaches it: in a view of 100, a pull of 100 shows as about 35 and one
  // of 1000 as about 85.
  return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the usual game-programming smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // A cheap approximation of e^-x that stays between 0 and 1 for a dt of zero or more, so a long
  // frame does not make the spring blow up.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // A step that would pass the target, from either side, lands on it and stops, so the content
  // does not swing about the end.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

// The path from `root` down to `target`, or nothing when `target` is not under `root`.
bool PathUnder(const SceneObject& root, const SceneObject* target, std::string& path) {
  std::vector<const std::string*> names;
  for (const SceneObject* o = target; o; o = o->Parent()) {
    if (o == &root) {
      // The path is written only once `root` has been reached, so a failed search leaves the
      // caller's stored path as it was. The names were gathered from the bottom up, hence the
      // reverse walk.
      path.clear();
      for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
      }
      return true;
    }
    names.push_back(&o->Name());
  }
  return false;
}

}  // namespace

// Takes the settings and paths but no drag, velocity or previous position, so a copy starts at
// rest.
ScrollView::ScrollView(const ScrollView& o)
    : Component(o),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movement(o.movement),
      elasticity(o.elasticity),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      relayToParent(o.relayToParent),
      contentPath_(o.contentPath_),
      viewportPath_(o.viewportPath_) {}

void ScrollView::SetContent(SceneObject* content) {
  // This object itself is refused as content: its path would be empty, which Content() reads as no
  // content.
  if (!content || content == &Object() || !PathUnder(Object(), content, contentPath_)) {
    spdlog::warn("ScrollView on '{}': content must be an object under it; keeping the old one", Object().Path());
  }
}

void ScrollView::SetViewport(SceneObject* viewport) {
  if (viewport == &Object() || !viewport) {
    viewportPath_.clear();
  } else if (!PathUnder(Object(), viewport, viewportPath_)) {
    spdlog::warn("ScrollView on '{}': viewport must be this object or one under it; keeping the old one",
                 Object().Path());
  }
}

SceneObject* ScrollView::Content() const { return contentPath_.empty() ? nullptr : Object().Find(contentPath_); }

SceneObject* ScrollView::Viewport() const { return viewportPath_.empty() ? &Object() : Object().Find(viewportPath_); }

bool ScrollView::Measure(Bounds& b) const {
  const SceneObject* viewport = Viewport();
  const SceneObject* content = Content();
  if (!viewport || !content) return false;
  b.viewMin = viewport->RectMin();
  b.viewMax = b.viewMin + viewport->RectSize();
  // Takes points from the content's space to the world and from there into the viewport's space.
  const Affine2 toView = viewport->WorldMatrix().Inverse() * content->WorldMatrix();
  const Vec2 lo = content->RectMin();
  const Vec2 hi = lo + content->RectSize();
  // All four corners are needed, because under rotation the extremes may come from any of them;
  // the result is the upright box around them.
  const Vec2 corners[4] = {toView.Apply(lo), toView.Apply(hi), toView.Apply({lo.x, hi.y}), toView.Apply({hi.x, lo.y})};
  b.contentMin = b.contentMax = corners[0];
  for (const Vec2& c : corners) {
    b.contentMin = {std::min(b.contentMin.x, c.x), std::min(b.contentMin.y, c.y)};
    b.contentMax = {std::max(b.contentMax.x, c.x), std::max(b.contentMax.y, c.y)};
  }
  // Content smaller than the view counts as filling it, placed by its pivot.
  const Vec2 pivot = content->Rect().pivot;
  for (int axis = 0; axis < 2; ++axis) {
    const float excess =
        (At(b.viewMax, axis) - At(b.viewMin, axis)) - (At(b.contentMax, axis) - At(b.contentMin, axis));
    if (excess > 0) {
      // With a view 100 high, content 60 high and a pivot y of 1, the excess of 40 all goes below
      // contentMin, so the content rests at the top.
      At(b.contentMin, axis) -= excess * At(pivot, axis);
      At(b.contentMax, axis) += excess * (1 - At(pivot, axis));
    }
  }
  return true;
}

Vec2 ScrollView::ContentPosition() const {
  const SceneObject* viewport = Viewport();
  const SceneObject* content = Content();
  if (!viewport || !content) return {};
  return viewport->WorldToLocal(content->WorldPosition());
}

void ScrollView::MoveContentTo(Vec2 position) {
  SceneObject* viewport = Viewport();
  SceneObject* content = Content();
  if (!viewport || !content) return;
  const Vec2 delta = position - ContentPosition();
  const SceneObject* parent = content->Parent();
  // The delta is in viewport units but the local position is in the parent's, so it is converted
  // as a vector and not as a point.
  const Affine2 toParent = parent->WorldMatrix().Inverse() * viewport->WorldMatrix();
  content->SetLocalPosition(content->LocalPosition() + toParent.ApplyVector(delta));
}

// Returns the correction that brings the content back to its ends once it has moved by `delta`, or
// zero where it still covers the view.
Vec2 ScrollView::CalculateOffset(const Bounds& b, Vec2 delta) const {
  Vec2 offset{};
  if (movement == Movement::Unrestricted) return offset;
  if (horizontal) {
    // A negative minOffset means a gap at the left, a positive maxOffset one at the right. With a
    // view of 0..100 and content at 10..210, minOffset is -10 and pulls the content back by 10.
    const float minOffset = b.viewMin.x - (b.contentMin.x + delta.x);
    const float maxOffset = b.viewMax.x - (b.contentMax.x + delta.x);
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (vertical) {
    // The top wins when the content is short: lists start at their top.
    const float minOffset = b.viewMin.y - (b.contentMin.y + delta.y);
    const float maxOffset = b.viewMax.y - (b.contentMax.y + delta.y);
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

float ScrollView::NormalizedOn(int axis) const {
  Bounds b;
  if (!Measure(b)) return 0;
  const float hidden = (At(b.contentMax, axis) - At(b.contentMin, axis)) - (At(b.viewMax, axis) - At(b.viewMin, axis));
  // With nothing hidden the division below would be by about zero, so the answer is one of the two
  // ends.
  if (hidden <= 0.001f) return At(b.viewMin, axis) > At(b.contentMin, axis) + 0.001f ? 1.0f : 0.0f;
  // A view of 0..100 over content at -50..150 hides 100, and 50 / 100 gives 0.5.
  return (At(b.viewMin, axis) - At(b.contentMin, axis)) / hidden;
}

void ScrollView::SetNormalizedOn(int axis, float value) {
  if (!std::isfinite(value)) {
    spdlog::warn("ScrollView on '{}': normalized position {} ignored", Object().Path(), value);
    return;
  }
  Bounds b;
  if (!Measure(b)) return;
  const float hidden = (At(b.contentMax, axis) - At(b.contentMin, axis)) - (At(b.viewMax, axis) - At(b.viewMin, axis));
  // The inverse of NormalizedOn: for a view starting at 0 with 100 hidden, a value of 1 asks for
  // contentMin at -100. The value is not clamped, so 1.5 goes past the end.
  const float delta = (At(b.viewMin, axis) - value * hidden) - At(b.contentMin, axis);
  if (std::abs(delta) <= 0.01f) return;
  Vec2 position = ContentPosition();
  At(position, axis) += delta;
  MoveContentTo(position);
  // Otherwise coasting would carry the content away from the position just set.
  At(velocity_, axis) = 0;
}

bool ScrollView::PointerToViewport(Vec2 pixel, Vec2& local) const {
  const SceneObject* viewport = Viewport();
  if (!viewport) return false;
  const ScreenMapping* mapping = GetWorld().Service<ScreenMapping>();
  // Without a mapping, the pixel is taken as a world point.
  local = viewport->WorldToLocal(mapping ? mapping->ScreenToWorld(pixel) : pixel);
  return true;
}

ScrollView* ScrollView::RelayTarget() const {
  // Starts at the parent so that the view does not find itself. The nearest view is returned
  // whatever axes it scrolls.
  for (const SceneObject* o = Object().Parent(); o; o = o->Parent()) {
    if (auto* s = o->GetComponent<ScrollView>()) return s;
  }
  return nullptr;
}

bool ScrollView::ShouldRelay(const PointerEventData& data, const ScrollView& parent) const {
  // Judged by the whole travel since the press: (30, 5) is mostly horizontal, so a vertical-only
  // view yields it to a horizontal parent. An exact tie stays here.
  const Vec2 d = data.position - data.pressPosition;
  const float ax = std::abs(d.x), ay = std::abs(d.y);
  if (ax > ay) return parent.horizontal && !horizontal;
  if (ay > ax) return parent.vertical && !vertical;
  return false;
}

void ScrollView::OnInitializePotentialDrag(const PointerEventData&) {
  if (IsActiveAndEnabled()) velocity_ = {};
}

void ScrollView::OnBeginDrag(const PointerEventData& data) {
  relaying_ = false;
  if (relayToParent) {
    if (ScrollView* parent = RelayTarget(); parent && ShouldRelay(data, *parent)) {
      relaying_ = true;
      // The press was announced to this view, so the parent's coasting is stopped here before its
      // drag begins. The parent may relay the drag further in turn.
      parent->OnInitializePotentialDrag(data);
      parent->OnBeginDrag(data);
      return;
    }
  }
  if (!IsActiveAndEnabled() || !Content()) return;
  Vec2 local;
  if (!PointerToViewport(data.position, local)) return;
  dragging_ = true;
  velocity_ = {};
  // Both starting points stay fixed for the whole drag; OnDrag works from them.
  pointerStart_ = local;
  contentStart_ = ContentPosition();
}

void ScrollView::OnDrag(const PointerEventData& data) {
  if (relaying_) {
    if (ScrollView* parent = RelayTarget()) parent->OnDrag(data);
    return;
  }
  if (!IsActiveAndEnabled()) return;
  if (!dragging_) {
    // Switched on in the middle of a drag: follow the finger from here.
    OnBeginDrag(PointerEventData{data.position, {}, data.position, true});
    return;
  }
  Vec2 local;
  Bounds b;
  if (!PointerToViewport(data.position, local) || !Measure(b)) return;
  const Vec2 current = ContentPosition();
  // Reckoned from the start of the drag and not step by step, so the rubber band's damping does
  // not build up from event to event.
  Vec2 position = contentStart_ + (local - pointerStart_);
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  const Vec2 offset = CalculateOffset(b, position - current);
  // This puts the content exactly on its end. Elastic movement then gives back a damped part: 100
  // past the end of a view of 100 has an offset of -100 and ends up about 35 past it.
  position += offset;
  if (movement == Movement::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, b.viewMax.x - b.viewMin.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, b.viewMax.y - b.viewMin.y);
  }
  MoveContentTo(position);
}

void ScrollView::OnEndDrag(const PointerEventData& data) {
  if (relaying_) {
    relaying_ = false;
    if (ScrollView* parent = RelayTarget()) parent->OnEndDrag(data);
    return;
  }
  // The velocity is kept, so LateUpdate lets the content coast on at the speed measured during the
  // drag.
  dragging_ = false;
}

bool ScrollView::IsRaycastLocationValid(Vec2 worldPoint) const {
  const SceneObject* viewport = Viewport();
  if (!viewport || !viewport->HasRect()) return true;
  const Vec2 local = viewport->WorldToLocal(worldPoint);
  const Vec2 min = viewport->RectMin();
  const Vec2 max = min + viewport->RectSize();
  return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
}

void ScrollView::LateUpdate() {
  const float dt = static_cast<float>(GetWorld().Clock().DeltaTime());
  Bounds b;
  // A frame without elapsed time is skipped, as the speed below is a division by dt.
  if (!(dt > 0) || !Measure(b)) return;
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
  const Vec2 offset = CalculateOffset(b, {});
  if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    const Vec2 start = ContentPosition();
    Vec2 position = start;
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity_, axis);
      if (movement == Movement::Elastic && At(offset, axis) != 0) {
        const float target = At(start, axis) + At(offset, axis);
        At(position, axis) = SmoothDamp(At(start, axis), target, v, elasticity, dt);
        // Snapped once under a twentieth of a unit: the spring would otherwise creep for seconds.
        if (std::abs(target - At(position, axis)) < 0.05f) {
          At(position, axis) = target;
          v = 0;
        }
      } else if (inertia) {
        // The rate is the share of speed left after a second, so the power makes coasting
        // independent of the frame rate: 0.135 over half a second leaves about 0.37.
        v *= std::pow(decelerationRate, dt);
        if (std::abs(v) < 1) v = 0;
        At(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    // The bounds were measured before this move, so the distance moved is passed as the delta.
    if (movement == Movement::Clamped) position += CalculateOffset(b, position - start);
    MoveContentTo(position);
  }
  const Vec2 now = ContentPosition();
  if (dragging_ && inertia && havePrevious_) {
    const Vec2 measured = (now - previousPosition_) / dt;
    // Blends towards the measured speed, by a fifth of the difference at a dt of 0.02, so one
    // uneven frame does not set the release speed.
    velocity_ = Vec2::Lerp(velocity_, measured, std::min(1.0f, dt * 10));
  }
  if (havePrevious_ && now != previousPosition_) {
    const Vec2 normalized = NormalizedPosition();
    const std::vector<std::function<void(Vec2)>> handlers = onValueChanged;
    for (const auto& h : handlers) {
      if (h) h(normalized);
    }
  }
  // Keeps the position read before the handlers ran, so a move made by a handler is noticed in the
  // next frame.
  previousPosition_ = now;
  havePrevious_ = true;
}

}  // namespace engine
