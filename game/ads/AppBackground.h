#pragma once

namespace engine {
class World;
}

namespace tessera {

// Moves the app to the background, as leaving the game does on a phone; a desktop or headless run has
// no background to go to, so its platform ends the program instead.
void SendAppToBack(engine::World& world);

}  // namespace tessera
