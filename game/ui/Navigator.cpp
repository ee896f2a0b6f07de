/*
 * Keeps one navigator pointer in the world's globals, so that Of answers null until Install has
 * stored one.
 */
#include "game/ui/Navigator.h"

#include "engine/scene/World.h"

namespace tessera {

namespace {
struct NavigatorSlot {
  Navigator* navigator = nullptr;
};
}  // namespace

Navigator* Navigator::Of(engine::World& world) { return world.Global<NavigatorSlot>().navigator; }

void Navigator::Install(engine::World& world, Navigator* navigator) {
  world.Global<NavigatorSlot>().navigator = navigator;
}

}  // namespace tessera
