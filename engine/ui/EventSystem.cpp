/*
 * Turns the first touch of a frame into pointer events on scene objects. Process drives one press
 * at a time: BeginPress picks the targets by a raycast and a climb through the parents, MovePress
 * carries the press and may start a drag, and EndPress sends the closing events and clears the
 * state. Between those calls the targets are kept as ids, and Resolve looks them up again, so one
 * destroyed or deactivated in the meantime gets nothing more.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScreenMapping.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Handler interfaces stand beside Component, not under it, so a dynamic_cast has to find them.
// Disabled components do not count, which lets a press climb past an object whose handlers are all
// off.
template <class H>
bool HasLive(const SceneObject& o) {
  for (const auto& c : o.Components()) {
    if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  }
  return false;
}

// Click-only components such as Toggle count too: EndPress can click only an object that was
// recorded as pressed.
bool TakesPress(const SceneObject& o) { return HasLive<IPointerDownHandler>(o) || HasLive<IPointerClickHandler>(o); }

// The nearest object from `o` upward that passes `test`.
template <class Test>
SceneObject* Upward(SceneObject* o, Test&& test) {
  // Stops before the object without a parent, so the root never receives events. A null `o`, as
  // from a raycast that missed, gives null.
  for (; o && o->Parent(); o = o->Parent()) {
    if (test(*o)) return o;
  }
  return nullptr;
}

// Sends to every live handler of type H on the object. By index: a handler may add components.
template <class H, class Fn>
void Send(SceneObject* o, Fn&& fn) {
  if (!o) return;
  const auto& list = o->Components();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c)) fn(*h);
  }
}

bool InRect(const SceneObject& o, Vec2 worldPoint) {
  const Affine2 m = o.WorldMatrix();
  if (m.a * m.d - m.b * m.c == 0) return false;  // squashed to nothing
  // Tested in local space, so rotation and scale need no special care. Edges are inclusive: a
  // minimum of -50 and a size of 100 accept -50 through 50.
  const Vec2 local = m.Inverse().Apply(worldPoint);
  const Vec2 min = o.RectMin();
  const Vec2 size = o.RectSize();
  return local.x >= min.x && local.x <= min.x + size.x && local.y >= min.y && local.y <= min.y + size.y;
}

bool IsTarget(const SceneObject& o, Vec2 worldPoint) {
  if (!o.HasRect()) return false;
  bool any = false;
  for (const auto& c : o.Components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (g && g->raycastTarget && g->IsActiveAndEnabled()) {
      any = true;
      break;
    }
  }
  if (!any || !InRect(o, worldPoint)) return false;
  // Starts at the object itself and goes up through the root; a single live filter that refuses
  // the point rejects the hit.
  for (const SceneObject* at = &o; at; at = at->Parent()) {
    for (const auto& c : at->Components()) {
      auto* f = dynamic_cast<const IRaycastFilter*>(c.get());
      if (f && c->IsActiveAndEnabled() && !f->IsRaycastLocationValid(worldPoint)) return false;
    }
  }
  return true;
}

// Depth first in reverse draw order: the first hit is the one drawn on top.
SceneObject* TopmostUnder(SceneObject& o, Vec2 worldPoint) {
  // An inactive object hides its whole subtree. Its rectangle does not: children that stick out of
  // it can still be hit.
  if (!o.ActiveSelf() || o.IsDestroyed()) return nullptr;
  const auto& children = o.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (SceneObject* hit = TopmostUnder(**it, worldPoint)) return hit;
  }
  return o.Parent() && IsTarget(o, worldPoint) ? &o : nullptr;
}

SceneObject* FindId(SceneObject& o, std::uint64_t id) {
  if (o.Id() == id) return &o;
  for (const auto& child : o.Children()) {
    if (SceneObject* found = FindId(*child, id)) return found;
  }
  return nullptr;
}

}  // namespace

EventSystem& EventSystem::Install(World& world) {
  // Returning early keeps Process from being registered twice, which would handle each touch twice
  // a frame.
  if (EventSystem* existing = world.Service<EventSystem>()) return *existing;
  Input::Install(world);
  EventSystem* events = world.Provide(std::make_unique<EventSystem>(world));
  world.AddSystem(FramePhase::Input, [events](World&) { events->Process(); });
  return *events;
}

Vec2 EventSystem::ScreenToWorld(Vec2 pixel) const {
  const ScreenMapping* mapping = world_->Service<ScreenMapping>();
  return mapping ? mapping->ScreenToWorld(pixel) : pixel;
}

SceneObject* EventSystem::RaycastTopmost(Vec2 pixel) const {
  return TopmostUnder(world_->Root(), ScreenToWorld(pixel));
}

bool EventSystem::IsPointerOverUI(Vec2 pixel) const { return Upward(RaycastTopmost(pixel), TakesPress) != nullptr; }

SceneObject* EventSystem::Resolve(std::uint64_t id) const {
  if (id == 0) return nullptr;
  SceneObject* o = FindId(world_->Root(), id);
  return o && !o->IsDestroyed() && o->ActiveInHierarchy() ? o : nullptr;
}

void EventSystem::Process() {
  Input* input = world_->Service<Input>();
  if (!input) return;
  const Touch* touch = input->FirstTouch();
  if (!touch) {
    // The touch vanished without an Ended phase: the press closes as canceled, so it cannot click.
    if (pressing_) EndPress(lastPosition_, true);
    return;
  }
  switch (touch->phase) {
    case TouchPhase::Began:
      // A busy frame may bring the landing and the first move together: the press is where it landed.
      if (pressing_) EndPress(lastPosition_, true);
      BeginPress(touch->startPosition, *input);
      if (touch->position != touch->startPosition) MovePress(touch->position);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (pressing_) MovePress(touch->position);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!pressing_) break;
      // Movement that arrives with the release is delivered first, so it can still begin a drag
      // and rule out a click.
      MovePress(touch->position);
      EndPress(touch->position, touch->phase == TouchPhase::Canceled);
      break;
  }
}

void EventSystem::BeginPress(Vec2 position, Input& input) {
  SceneObject* hit = RaycastTopmost(position);
  // The two targets are sought separately: for a button inside a scroll view, the button is
  // pressed and the view is what would be dragged.
  SceneObject* press = Upward(hit, TakesPress);
  SceneObject* drag = Upward(hit, HasLive<IDragHandler>);
  pressing_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  pressTaken_ = press != nullptr;
  pressObject_ = press ? press->Id() : 0;
  dragObject_ = drag ? drag->Id() : 0;
  pressPosition_ = lastPosition_ = position;
  if (pressTaken_) input.ClaimPress();

  const PointerEventData data{position, {}, position, false};
  Send<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(data); });
  Send<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(data); });
}

void EventSystem::MovePress(Vec2 position) {
  const Vec2 delta = position - lastPosition_;
  // Measured from where the press began, so slow movement adds up: with a threshold of 10, steps
  // of 4 pixels in one direction begin the drag on the third, at 12.
  if (!dragging_ && dragObject_ != 0 && Vec2::Distance(position, pressPosition_) >= dragThreshold) {
    SceneObject* drag = Resolve(dragObject_);
    if (drag) {
      dragging_ = true;
      const PointerEventData data{position, delta, pressPosition_, true};
      Send<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(data); });
      if (dragObject_ != pressObject_) {
        Send<IPointerUpHandler>(Resolve(pressObject_), [&](auto& h) { h.OnPointerUp(data); });
        // Clearing the id keeps EndPress from sending a second OnPointerUp. An object that is both
        // pressed and dragged keeps its press and may still click.
        pressObject_ = 0;
        eligibleForClick_ = false;
      }
    }
  }
  // The move that begins a drag is also sent as its first OnDrag; a finger at rest sends none.
  if (dragging_ && (delta.x != 0 || delta.y != 0)) {
    const PointerEventData data{position, delta, pressPosition_, true};
    Send<IDragHandler>(Resolve(dragObject_), [&](auto& h) { h.OnDrag(data); });
  }
  lastPosition_ = position;
}

void EventSystem::EndPress(Vec2 position, bool canceled) {
  const PointerEventData data{position, {}, pressPosition_, dragging_};
  if (SceneObject* press = Resolve(pressObject_)) {
    Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data); });
    // Climbing from the hit lets a release over a child of the pressed object count as a click on
    // it.
    SceneObject* clickTarget = Upward(RaycastTopmost(position), TakesPress);
    if (!canceled && eligibleForClick_ && clickTarget == press) {
      Send<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(data); });
    }
  }
  if (dragging_) Send<IEndDragHandler>(Resolve(dragObject_), [&](auto& h) { h.OnEndDrag(data); });
  pressing_ = dragging_ = pressTaken_ = false;
  pressObject_ = dragObject_ = 0;
}

}  // namespace engine
