#pragma once

// A world with the simulated phone and the save store in a temporary folder, without screens: enough for
// the ad mediator and the adapters, which only need the phone's services, the store and the clocks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/FixedLocalClock.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "sdk/device/DeviceOverlay.h"
#include "sdk/device/DeviceServices.h"

namespace tessera::test {

struct Phone {
  static constexpr double kStep = 1.0 / 60.0;

  std::filesystem::path dir;
  nlohmann::json device;
  std::unique_ptr<engine::World> world;
  engine::FixedLocalClock* clock = nullptr;

  // `device` is the device file's content; null runs without one.
  explicit Phone(nlohmann::json deviceFile) : device(std::move(deviceFile)) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("tessera-phone-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Start(engine::LocalDateTime{2026, 12, 23, 12, 0, 0});
  }
  ~Phone() {
    world.reset();
    std::filesystem::remove_all(dir);
  }
  // The app starts again on the same store and clock reading.
  void Restart() {
    const engine::LocalDateTime now = clock->Now();
    world.reset();
    Start(now);
  }

  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s / kStep + 0.5); ++i) world->Step(kStep);
  }
  sdk::DeviceOverlay* Overlay() { return sdk::DeviceOverlay::Find(*world); }
  bool Showing(const char* what) {
    sdk::DeviceOverlay* o = Overlay();
    engine::SceneObject* part = o ? o->Object().FindDeep(what) : nullptr;
    return part && part->ActiveSelf();
  }
  // Clicks a button of the overlay as a finger would end up doing.
  void Click(const char* button) {
    ASSERT_NE(Overlay(), nullptr) << button;
    engine::SceneObject* o = Overlay()->Object().FindDeep(button);
    ASSERT_NE(o, nullptr) << button;
    o->GetComponent<engine::Button>()->Click();
  }

  std::filesystem::path JournalFile() const { return dir / "device-journal.jsonl"; }
  // The journal's lines of one service, and of one call when given.
  std::vector<nlohmann::json> Journal(const std::string& service, const std::string& call = {}) const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(JournalFile());
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (j["service"] == service && (call.empty() || j["call"] == call)) lines.push_back(std::move(j));
    }
    return lines;
  }

 private:
  void Start(engine::LocalDateTime now) {
    world = std::make_unique<engine::World>(7);
    world->Provide(engine::KeyValueStore::Open(dir / "save.db"));
    auto fixed = std::make_unique<engine::FixedLocalClock>(now);
    clock = fixed.get();
    world->Provide<engine::LocalClock>(std::move(fixed));
    std::optional<std::filesystem::path> file;
    if (!device.is_null()) {
      file = dir / "device.json";
      std::ofstream(*file) << device.dump();
    }
    sdk::InstallDeviceServices(*world, file, dir);
  }
};

// A device file with these online parameters and networks.
inline nlohmann::json DeviceFile(nlohmann::json params, nlohmann::json networks = nlohmann::json::object()) {
  return {{"online", {{"params", std::move(params)}}}, {"networks", std::move(networks)}};
}

}  // namespace tessera::test
