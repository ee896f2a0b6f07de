#include "game/ads/AssetDownloader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/ads/Utils.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/render/LogCapture.h"
#include "tests/game/ads/AdsWorld.h"

namespace tessera {
namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> FileNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

TEST(Md5Sum, IsTheLowerCaseHexDigest) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      // a digest that starts with a zero byte keeps its leading zeros
      {"jk8ssl", "0000000018e6137ac2caab16074784a6"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(Utils::Md5Sum(text), digest) << text;
}

class AssetDownloaderTest : public ::testing::Test {
 protected:
  AssetDownloaderTest() {
    server.Server().Get(R"(/pic/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
      if (++inFlight > 1) overlapped = true;
      std::this_thread::sleep_for(20ms);
      response.set_content("picture " + request.matches[1].str(), "image/png");
      --inFlight;
    });
    server.Server().Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
  }
  AssetDownloader& Downloader() { return *AssetDownloader::Instance(*ads.world); }
  std::string CachePath(const std::string& url) { return dir.Path().string() + "/" + Utils::Md5Sum(url); }

  engine::test::TempDirectory dir;
  engine::test::LoopbackServer server;
  test::AdsWorld ads{dir.Path()};
  std::atomic<int> inFlight{0};
  std::atomic<bool> overlapped{false};
};

TEST_F(AssetDownloaderTest, ServesRequestsOneAtATimeInOrderAndCachesUnderTheDigest) {
  const std::string a = server.Url("/pic/a"), b = server.Url("/pic/b");
  std::vector<std::string> calls;
  for (const std::string& url : {a, a, server.Url("/missing"), b}) {
    Downloader().StartDownload(url, [&calls, url](std::string path) { calls.push_back(url + " -> " + path); });
  }
  EXPECT_EQ(Downloader().GetCachedAssetFilePath(a), "");
  ASSERT_TRUE(ads.RunUntil([&] { return !Downloader().isRunning; }));
  // The failed request never calls back, and the queue goes on after it.
  EXPECT_EQ(calls, (std::vector<std::string>{a + " -> " + CachePath(a), a + " -> " + CachePath(a),
                                             b + " -> " + CachePath(b)}));
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(ReadFile(CachePath(b)), "picture b");
  EXPECT_EQ(Downloader().GetCachedAssetFilePath(a), CachePath(a));
  EXPECT_FALSE(Downloader().IsAssetCached(server.Url("/missing")));

  // A later run finds the picture with the server gone.
  test::AdsWorld later(dir.Path());
  EXPECT_EQ(AssetDownloader::Instance(*later.world)->GetCachedAssetFilePath(a), CachePath(a));
}

// Whatever goes wrong, nothing appears under a final name and the callback stays silent.
TEST_F(AssetDownloaderTest, FailedOrRefusedBodiesAreNeverCached) {
  server.Server().Get("/big", [](const httplib::Request&, httplib::Response& r) {
    r.set_content(std::string(5000, 'b'), "image/png");
  });
  server.Drip("/drip", std::string(50, 'd'), 1000ms);
  server.Server().Get("/to-file",
                      [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
  Downloader().httpOptions.maxBytes = 1000;
  Downloader().httpOptions.totalTimeout = 1500ms;
  struct Case {
    std::string url;
    AssetDownloader::BodyCheck check;
  };
  const Case cases[] = {
      {server.Url("/big"), {}},
      {server.Url("/drip"), {}},
      {server.Url("/to-file"), {}},
      {server.Url("/pic/text"), [](std::string_view body) { return body.rfind("\x89PNG", 0) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    engine::testing::LogCapture log;
    bool called = false;
    Downloader().StartDownload(
        c.url, [&](std::string) { called = true; }, c.check);
    ASSERT_TRUE(ads.RunUntil([&] { return !Downloader().isRunning; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(FileNames(dir.Path()).empty()) << FileNames(dir.Path()).front();
    EXPECT_TRUE(log.Has("warning", c.url));
  }
}

// The cache holds at most its cap: past it, the pictures used longest ago go first, a picture just
// looked up counts as used, and the one just downloaded always stays. Other files of the data folder
// are never touched.
TEST_F(AssetDownloaderTest, AFullCacheGivesUpThePicturesUsedLongestAgo) {
  const std::uintmax_t picture = std::string("picture a").size();
  Downloader().cacheCapBytes = 3 * picture;
  std::ofstream(dir.Path() / "save.db") << std::string(100, 's');
  const auto url = [&](char name) { return server.Url(std::string("/pic/") + name); };
  const auto download = [&](char name) {
    Downloader().StartDownload(url(name), {});
    ASSERT_TRUE(ads.RunUntil([&] { return !Downloader().isRunning; }));
  };
  const auto age = [&](char name, int minutes) {
    std::filesystem::last_write_time(CachePath(url(name)),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutes));
  };
  for (char name : {'a', 'b', 'c'}) download(name);
  age('a', 30);
  age('b', 20);
  age('c', 10);
  ASSERT_FALSE(Downloader().GetCachedAssetFilePath(url('a')).empty());  // a is used again: b is now the oldest
  struct Step {
    char download;
    std::string cached;  // which pictures are in the cache afterwards
  };
  for (const Step& step : {Step{'d', "acd"}, Step{'e', "ade"}}) {
    download(step.download);
    std::string cached;
    for (char name : std::string("abcde"))
      if (Downloader().IsAssetCached(url(name))) cached += name;
    EXPECT_EQ(cached, step.cached) << "after " << step.download;
    age(step.download, 5);
  }
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "save.db"));

  // A cache over its cap from an earlier run is trimmed at the start of the next.
  test::AdsWorld later(dir.Path());
  AssetDownloader& next = *AssetDownloader::Instance(*later.world);
  EXPECT_EQ(FileNames(dir.Path()).size(), 4u);
  (void)next;
}

TEST_F(AssetDownloaderTest, AFileThatCannotBeWrittenSkipsItsCallbackAndTheQueueGoesOn) {
  const std::string a = server.Url("/pic/a"), b = server.Url("/pic/b");
  // A folder squats on the first file's name, so that file cannot be put in place.
  std::filesystem::create_directory(CachePath(a));
  std::vector<std::string> calls;
  Downloader().StartDownload(a, [&](std::string path) { calls.push_back(path); });
  Downloader().StartDownload(b, [&](std::string path) { calls.push_back(path); });
  ASSERT_TRUE(ads.RunUntil([&] { return !Downloader().isRunning; }));
  EXPECT_EQ(calls, std::vector<std::string>{CachePath(b)});
  EXPECT_EQ(FileNames(dir.Path()).size(), 2u) << "no temporary file is left behind";
}

}  // namespace
}  // namespace tessera
