/*
 * Passes a component's requests on to its object and its world: enabling goes to the object's
 * liveness check, routines to the world's scheduler, keyed by the component's address.
 */
#include "engine/scene/Component.h"

#include <spdlog/spdlog.h>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

World& Component::GetWorld() const { return object_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) object_->RefreshComponent(*this, object_->ActiveInHierarchy());
}

RoutineScheduler::Id Component::StartCoroutine(Routine routine) {
  // Only the object's activity counts here, so a disabled component on an active object may still
  // start routines.
  if (!object_ || !object_->ActiveInHierarchy() || destroyed_) {
    spdlog::warn("Routine not started: '{}' on '{}' is inactive", TypeName(), object_ ? object_->Name() : "");
    return 0;
  }
  World& world = GetWorld();
  world.Routines().SetNow(world.Clock().Time(), world.Clock().FrameCount());
  return world.Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineScheduler::Id id) {
  if (object_) GetWorld().Routines().Stop(id);
}

void Component::StopAllCoroutines() {
  if (object_) GetWorld().Routines().StopAll(this);
}

}  // namespace engine
