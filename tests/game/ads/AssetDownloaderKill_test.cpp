#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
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
#include "tests/game/ads/AdsWorld.h"

namespace tessera {
namespace {

// The picture at /pic/N: large enough that a kill often lands while it is being written.
std::string Body(int n) {
  std::string body(1'500'000 + 100'000 * n, static_cast<char>('a' + n));
  body.replace(0, 8, "picture" + std::to_string(n));
  return body;
}

// The child downloads every picture again and again; it only touches state it made after fork.
[[noreturn]] void DownloadForever(const std::filesystem::path& dir, const std::vector<std::string>& urls, int ackFd) {
  spdlog::set_level(spdlog::level::warn);
  test::AdsWorld ads(dir);
  AssetDownloader& downloader = *AssetDownloader::Instance(*ads.world);
  for (;;) {
    for (const auto& url : urls) {
      downloader.StartDownload(url, [ackFd](std::string) {
        const char done = 1;
        if (write(ackFd, &done, 1) != 1) _exit(4);
      });
    }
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

  std::mt19937 random(2024);
  int saved = 0, cutMidWrite = 0;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      DownloadForever(dir.Path(), urls, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(5000 + random() % 60000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the downloader stopped by itself, status " << status;
    char ack = 0;
    while (read(fds[0], &ack, 1) == 1) ++saved;
    close(fds[0]);

    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.find(Utils::kPartialMark) != std::string::npos) {
        ++cutMidWrite;
        continue;
      }
      ASSERT_EQ(expected.count(name), 1u) << "unexpected file " << name;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream content;
      content << in.rdbuf();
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
