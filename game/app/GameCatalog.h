#pragma once

namespace engine {
class LayoutLoader;
class World;
}  // namespace engine

namespace tessera {

// Registers the game's component types under their class names, so the scene layout can place them,
// and the layout settings they read.
void RegisterGameComponents(engine::World& world, engine::LayoutLoader& layouts);

}  // namespace tessera
