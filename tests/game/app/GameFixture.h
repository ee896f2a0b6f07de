#pragma once

// The whole game, headless, in a fresh world with its save store in a temporary folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/FixedLocalClock.h"
#include "engine/scene/World.h"
#include "game/app/GameHost.h"
#include "game/app/UIControl.h"
#include "game/app/UIDialog.h"

namespace tessera::test {

inline std::filesystem::path TempDataDir(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() /
         ("tessera-" + tag + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "." + info->name());
}

struct Game {
  static constexpr double kStep = 1.0 / 60.0;

  std::filesystem::path dataDir;
  engine::FixedLocalClock* clock = nullptr;
  std::unique_ptr<engine::World> world;
  bool ownsDir;

  explicit Game(std::filesystem::path dir = {}, engine::LocalDateTime today = {2026, 12, 23, 12, 0, 0})
      : dataDir(dir.empty() ? TempDataDir("game") : dir), ownsDir(dir.empty()) {
    std::filesystem::create_directories(dataDir);
    Start(today);
  }
  ~Game() {
    world.reset();
    if (ownsDir) std::filesystem::remove_all(dataDir);
  }
  // A new run on the same save store, as after the player restarts the app.
  void Restart(engine::LocalDateTime today = {2026, 12, 23, 12, 0, 0}) {
    world.reset();
    Start(today);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kStep);
  }
  UIControl& Control() { return *UIControl::gUIControl(*world); }
  // Every dialog that is visible under the canvas.
  std::vector<std::string> VisibleDialogs() {
    std::vector<std::string> names;
    for (UIDialog* d : world->FindObjectsOfType<UIDialog>()) names.push_back(d->Object().Name());
    return names;
  }

 private:
  void Start(engine::LocalDateTime today) {
    world = std::make_unique<engine::World>(7);
    GameOptions options;
    options.runtime.headless = true;
    options.dataDir = dataDir;
    options.assets = std::filesystem::path(TESSERA_BINARY_DIR) / "assets";
    auto fixed = std::make_unique<engine::FixedLocalClock>(today);
    clock = fixed.get();
    options.clock = std::move(fixed);
    EXPECT_TRUE(StartGame(*world, std::move(options)));
    Frames(1);  // the controller starts on the first frame
  }
};

}  // namespace tessera::test
