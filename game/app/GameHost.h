#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/driver/Runtime.h"
#include "engine/platform/LocalClock.h"

namespace engine {
class World;
}

namespace tessera {

// A level to open the game screen on right after start-up: mode "normal", "rotate" or "daily",
// chapter and level from 1.
struct LevelChoice {
  std::string mode;
  int chapter = 1;
  int level = 1;
};

struct GameOptions {
  engine::RuntimeOptions runtime;
  std::filesystem::path dataDir;  // the save store lives here
  std::filesystem::path assets;   // levels, atlas, sounds, layouts
  std::string scene = "Game";     // the layout to load; "Demo" shows the widgets, "Editor" the level editor
  std::optional<std::uint64_t> seed;
  std::unique_ptr<engine::LocalClock> clock;  // the system's local clock when null
  std::optional<LevelChoice> level;
  // The simulated phone's device file; without one the game runs as on a platform without the phone's
  // services (no ads, no analytics, no journal).
  std::optional<std::filesystem::path> deviceFile;
};

// Builds the whole game into a fresh world: the save store, assets, clock, the engine's runtime
// services, every component type, and the game scene, whose screen controller starts the game on the
// first frame. False (logged) when the scene cannot be loaded.
bool StartGame(engine::World& world, GameOptions options);

// Opens the game screen on `choice` as soon as the screen controller has started. Refused, with the
// reason returned, when the level does not exist or its line does not decode.
std::string OpenLevelAtStart(engine::World& world, const LevelChoice& choice);

}  // namespace tessera
