#pragma once

// A bare world with what the cross-promotion code needs from the platform: HTTP polled every frame,
// a data directory of its own, and a loopback server to download from.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/platform/AppDataDirectory.h"
#include "engine/scene/World.h"
#include "sdk/device/DeviceServices.h"
#include "tests/engine/storage/TempDirectory.h"

namespace tessera::test {

struct AdsWorld {
  // With `device` (a device file's content) the world runs on the simulated phone, whose file and journal
  // live in dataDir/phone.
  explicit AdsWorld(const std::filesystem::path& dataDir, const nlohmann::json& device = nullptr)
      : world(std::make_unique<engine::World>(3)) {
    engine::HttpClient::Install(*world);
    world->Provide(std::make_unique<engine::AppDataDirectory>(engine::AppDataDirectory{dataDir}));
    if (!device.is_null()) {
      const auto phone = dataDir / "phone";
      std::filesystem::create_directories(phone);
      std::ofstream(phone / "device.json") << device.dump();
      sdk::InstallDeviceServices(*world, phone / "device.json", phone);
    }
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
