/*
 * Asks the phone's activity and the engine's task service, each if present, to move the app to the
 * back.
 */
#include "game/ads/AppBackground.h"

#include "engine/platform/AppTask.h"
#include "engine/scene/World.h"
#include "sdk/bridge/Activity.h"

namespace tessera {

void SendAppToBack(engine::World& world) {
  if (auto* activity = world.Service<sdk::Activity>(); activity && activity->Available()) activity->MoveTaskToBack();
  if (auto* task = world.Service<engine::AppTask>()) task->MoveToBack();
}

}  // namespace tessera
