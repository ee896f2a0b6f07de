// Every level of every chapter and daily resource, solved by the bot through real input, each win
// checked. Run: build/release/bench/levelbot/tessera_levelbot_all
// Every win waits for its save to reach the disk, so the saves live in RAM (/dev/shm) when there is
// one; TESSERA_LEVELBOT_DISK=1 keeps them in the temporary folder, on the disk, to time that too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/level/DataLevelCsv.h"
#include "game/progress/DataGameUser.h"
#include "game/rules/ChapterCatalog.h"
#include "tests/e2e/LevelBot.h"

namespace {

using tessera::e2e::GameDriver;

std::filesystem::path SaveFolder(const std::string& chapter) {
  const char* disk = std::getenv("TESSERA_LEVELBOT_DISK");
  std::error_code ec;
  const std::filesystem::path ram = "/dev/shm";
  if ((!disk || std::string(disk) != "1") && std::filesystem::is_directory(ram, ec) &&
      ::access(ram.c_str(), W_OK) == 0) {
    return ram / ("tessera-levelbot-" + std::to_string(::getpid()) + "-" + chapter);
  }
  return GameDriver::TempDir("levelbot-" + chapter);
}

TEST(AllLevels, EveryShippedLevelIsWonByRealInput) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
  double opening = 0, playing = 0, finishing = 0;  // where the time goes
  std::int64_t frames[3] = {};
  int won = 0;
  int total = 0;
  std::string folder;
  for (const tessera::ChapterEntry& chapter : tessera::ChapterCatalog::All()) {
    const std::string mode(tessera::ChapterCatalog::ModeName(chapter.mode));
    const std::filesystem::path dir = SaveFolder(mode + std::to_string(chapter.number));
    folder = dir.parent_path().string();
    // A fresh install per chapter.
    GameDriver d(dir, GameDriver::Folder::removed, 7, std::nullopt, "Game", {});
    ASSERT_TRUE(d.Started());
    const engine::FrameClock& clock = d.World().Clock();
    for (int level = 1; level <= chapter.levels; ++level) {
      ++total;
      auto t = Clock::now();
      auto f = clock.FrameCount();
      ASSERT_TRUE(d.Open(mode, chapter.number, level)) << mode << " " << chapter.number << " " << level;
      opening += since(t);
      frames[0] += clock.FrameCount() - f;
      t = Clock::now();
      f = clock.FrameCount();
      const bool solved = tessera::e2e::SolveOpenLevel(d);
      playing += since(t);
      frames[1] += clock.FrameCount() - f;
      EXPECT_TRUE(solved) << mode << " " << chapter.number << " " << level;
      if (!solved) {
        for (const tessera::UIBlockContainer* p : d.Pieces()) {
          std::printf("  piece %d turned %g settled %d\n", p->id, p->rotateSum, !p->Object().ActiveSelf());
        }
      }
      t = Clock::now();
      f = clock.FrameCount();
      if (solved && tessera::e2e::FinishWin(d)) ++won;
      finishing += since(t);
      frames[2] += clock.FrameCount() - f;
    }
  }
  const double seconds = since(start);
  std::printf("won %d of %d levels in %.1f s: %.0f levels a second, saves in %s\n", won, total, seconds,
              total / seconds, folder.c_str());
  std::printf("opening %.1f s, placing the pieces %.1f s, the win to the result dialog %.1f s\n", opening, playing,
              finishing);
  std::printf("frames a level: opening %.1f, placing %.1f, the win %.1f\n", double(frames[0]) / total,
              double(frames[1]) / total, double(frames[2]) / total);
  EXPECT_EQ(won, total);
}

}  // namespace
