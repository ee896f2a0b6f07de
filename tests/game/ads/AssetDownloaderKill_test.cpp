/*
 * Kills a downloading process at random moments, over and over, and checks that every file under a
 * final name is whole. The test itself keeps the server and the expected bytes, while each round's
 * child downloads the same four pictures into one directory and reports its count through a
 * descriptor. The directory is not emptied between rounds, so each child starts among the files
 * its predecessors left.
 */
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/ads/AssetDownloader.h"
#include "game/ads/Utils.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/storage/KillLoop.h"
#include "tests/game/ads/AdsWorld.h"

namespace tessera {
namespace {

// The picture at /pic/N: large enough that a kill often lands while it is being written.
std::string Body(int n) {
  std::string body(1'500'000 + 100'000 * n, static_cast<char>('a' + n));
  // "picture" and one digit make exactly 8 characters, so the size stays as computed while n is
  // below 10.
  body.replace(0, 8, "picture" + std::to_string(n));
  return body;
}

// The child downloads every picture again and again, acknowledging the count of pictures saved so far;
// it only touches state it made after fork.
[[noreturn]] void DownloadForever(const std::filesystem::path& dir, const std::vector<std::string>& urls, int ackFd) {
  spdlog::set_level(spdlog::level::warn);
  test::AdsWorld ads(dir);
  AssetDownloader& downloader = *AssetDownloader::Instance(*ads.world);
  std::int64_t saved = 0;
  for (;;) {
    for (const auto& url : urls) {
      downloader.StartDownload(url, [ackFd, &saved](std::string) {
        ++saved;
        // Sends the running total, not one mark per picture. A short write ends the child, which
        // the test then reports as stopping by itself.
        if (write(ackFd, &saved, sizeof saved) != static_cast<ssize_t>(sizeof saved)) _exit(4);
      });
    }
    // Waits for the queue to empty before the next batch; otherwise it would grow with every pass.
    if (!ads.RunUntil([&] { return !downloader.isRunning; }, std::chrono::seconds(60))) _exit(3);
  }
}

TEST(AssetDownloaderKill, AKilledDownloadNeverLeavesAPartialFileUnderAFinalName) {
  engine::test::TempDirectory dir;
  engine::test::LoopbackServer server;
  std::map<std::string, std::string> expected;  // final file name -> its whole content
  std::vector<std::string> urls;
  for (int n = 0; n < 4; ++n) {
    const std::string body = Body(n);
    server.Server().Get("/pic/" + std::to_string(n),
                        [body](const httplib::Request&, httplib::Response& r) { r.set_content(body, "image/png"); });
    urls.push_back(server.Url("/pic/" + std::to_string(n)));
    expected[Utils::Md5Sum(urls.back())] = body;
  }

  // The fixed seed repeats the same delays in every run, from 5 to just under 65 milliseconds.
  std::mt19937 random(2024);
  int saved = 0, cutMidWrite = 0;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const engine::test::KillResult ended =
        engine::test::KillMidSave([&](int ackFd) { DownloadForever(dir.Path(), urls, ackFd); }, 0,
                                  std::chrono::microseconds(5000 + random() % 60000));
    ASSERT_TRUE(ended.killed) << "the downloader stopped by itself";
    saved += static_cast<int>(ended.acked);

    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.find(Utils::kPartialMark) != std::string::npos) {
        ++cutMidWrite;
        continue;
      }
      // Must come before expected[name], which would add an empty entry for an unknown name.
      ASSERT_EQ(expected.count(name), 1u) << "unexpected file " << name;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream content;
      content << in.rdbuf();
      // Compared inside ASSERT_TRUE so that a failure prints the sizes and not megabytes of
      // content.
      ASSERT_TRUE(content.str() == expected[name])
          << name << " holds " << content.str().size() << " of " << expected[name].size() << " bytes";
    }
  }
  // The kills must have hit a downloader that was getting somewhere.
  EXPECT_GT(saved, 0);
  RecordProperty("saved", saved);
  RecordProperty("cut_mid_write", cutMidWrite);
}

}  // namespace
}  // namespace tessera
