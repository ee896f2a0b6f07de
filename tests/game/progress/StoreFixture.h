#pragma once

// A game world on a real save file in a temp directory, with a clock the test sets.

#include <filesystem>
#include <memory>

#include "engine/platform/FixedLocalClock.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"

namespace tessera::test {

inline engine::LocalDateTime Day(int year, int month, int day, int hour = 12) { return {year, month, day, hour, 0, 0}; }

struct GameOnDisk {
  explicit GameOnDisk(const std::filesystem::path& file, engine::LocalDateTime now = Day(2024, 3, 15)) {
    kv = world.Provide(engine::KeyValueStore::Open(file));
    auto fixed = std::make_unique<engine::FixedLocalClock>(now);
    clock = fixed.get();
    world.Provide<engine::LocalClock>(std::move(fixed));
  }

  engine::World world;
  engine::KeyValueStore* kv = nullptr;
  engine::FixedLocalClock* clock = nullptr;
};

}  // namespace tessera::test
