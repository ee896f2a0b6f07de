#include "engine/driver/Runtime.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/AppLifecycle.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

// A headless run is silent by nature: it must not even start SDL's audio (a thread, a driver that
// complains on a machine without sound, and a wait for that thread at exit).
TEST(HeadlessRuntime, OpensNoAudioDevice) {
  engine::World world(1);
  world.Provide(std::make_unique<engine::AssetStore>(std::filesystem::path(TESSERA_BINARY_DIR) / "assets"));
  engine::InstallRuntime(world, {.headless = true});
  ASSERT_NE(world.Service<engine::AudioDevice>(), nullptr);
  EXPECT_FALSE(world.Service<engine::AudioDevice>()->IsOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

int SlowCommit(void*) {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return 0;
}

int InstallSlowCommit(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_commit_hook(db, SlowCommit, nullptr);
  return SQLITE_OK;
}

// A paused app may be killed without warning, so pausing must not return before the saves are on disk.
TEST(HeadlessRuntime, PauseWritesEverySaveToDisk) {
  engine::test::TempDirectory dir;
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(InstallSlowCommit));
  engine::World world(1);
  auto* store = world.Provide(engine::KeyValueStore::Open(dir / "save.db"));
  world.Provide(std::make_unique<engine::AssetStore>(std::filesystem::path(TESSERA_BINARY_DIR) / "assets"));
  engine::InstallRuntime(world, {.headless = true});
  sqlite3_reset_auto_extension();
  ASSERT_TRUE(store->Set("progress", "level 12"));
  world.Service<engine::AppLifecycle>()->SetPaused(true);
  sqlite3* outside = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &outside), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(outside, "SELECT value FROM kv WHERE key = 'progress'", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW) << "the save was still on its way when the pause returned";
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "level 12");
  sqlite3_finalize(stmt);
  sqlite3_close(outside);
}

}  // namespace
