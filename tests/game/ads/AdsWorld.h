#pragma once

// A bare world with what the cross-promotion code needs from the platform: HTTP polled every frame,
// a data directory of its own, and a loopback server to download from.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/platform/AppDataDirectory.h"
#include "engine/scene/World.h"
#include "tests/engine/storage/TempDirectory.h"

namespace tessera::test {

struct AdsWorld {
  explicit AdsWorld(const std::filesystem::path& dataDir) : world(std::make_unique<engine::World>(3)) {
    engine::HttpClient::Install(*world);
    world->Provide(std::make_unique<engine::AppDataDirectory>(engine::AppDataDirectory{dataDir}));
  }
  // Steps frames, sleeping a little between them as a real frame loop would, until `done` holds.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > limit) return false;
      world->Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::unique_ptr<engine::World> world;
};

}  // namespace tessera::test
