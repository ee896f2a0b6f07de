/*
 * Fetches promotion catalogues from a loopback server into a bare ad world and checks what is
 * kept, chosen and refused. A test sets the served configuration, starts a run on a temporary data
 * directory and fetches until both the configuration and the picture downloads are over; then it
 * reads the catalogue or draws ads from it. The directory outlives the runs of one test, so a
 * later run finds the pictures an earlier one cached. Random choices are checked by counting many
 * draws against the configured weights.
 */
#include "game/ads/SelfAd.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>

#include "engine/platform/PlatformInfo.h"
#include "game/ads/AssetDownloader.h"
#include "game/ads/Utils.h"
#include "tests/engine/render/LogCapture.h"
#include "tests/game/ads/AdsWorld.h"
#include "tests/game/ads/PromoServer.h"

namespace tessera {
namespace {

using namespace std::chrono_literals;

// Cached pictures are named by an MD5 digest, 32 hex digits with no extension, so the length of a
// name tells a finished file from others in the directory.
bool HasFinalFiles(const std::filesystem::path& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().filename().string().size() == 32) return true;
  }
  return false;
}

class SelfAdTest : public ::testing::Test {
 protected:
  // Only the server is filled here; there is no world until StartRun, so a test can still change
  // the configuration or the list of installed apps.
  SelfAdTest() {
    for (const char* name : {"a1.png", "a0.png", "al.png", "b1.png", "b2.png", "bl.png", "i1.png", "i2.png"}) {
      promo.pictures[name] = test::PngBytes();
    }
    promo.conf = test::TwoAppConf();
  }
  // A new run on the same data directory.
  void StartRun(std::set<std::string> installed = {}) {
    ads = std::make_unique<test::AdsWorld>(dir.Path(), nlohmann::json{{"installed", installed}});
    // Must come before the fetch, because picture and icon addresses are built from these
    // definitions and have to point at the loopback server.
    ads->world->Global<SelfAdDefine>() = promo.Define();
  }
  SelfAd& Ad() { return *SelfAd::Instance(*ads->world); }
  // Starts the fetch and runs until the configuration and every picture download are over.
  void Fetch() {
    Ad().Init(promo.server.Url("/remote_config/conf/normal.conf"));
    // Both conditions are needed: picture downloads follow from the configuration, so its arrival
    // alone does not mean that the cache is filled.
    ASSERT_TRUE(
        ads->RunUntil([&] { return !Ad().IsFetching() && !AssetDownloader::Instance(*ads->world)->isRunning; }));
  }
  // The digest covers the full address, not just the file name, so the same name under pic and
  // icon gives two cache files.
  std::string CachePath(const std::string& address) { return dir.Path().string() + "/" + Utils::Md5Sum(address); }

  // Members are destroyed in reverse order: first the world, then the server, and the directory
  // last.
  engine::test::TempDirectory dir;
  test::PromoServer promo;
  std::unique_ptr<test::AdsWorld> ads;
};

TEST_F(SelfAdTest, TheCatalogueHoldsTheConfiguredAppsWithTheirPicturesCachedUnderTheDigestOfTheirAddress) {
  StartRun();
  // Taken before the fetch and compared with a second reading after it, this brackets the r
  // parameter, which carries the Unix time of the request.
  const auto before = Utils::GetUnixTime();
  Fetch();
  const auto queries = promo.ConfQueries();
  ASSERT_EQ(queries.size(), 1u);
  // Skips the two characters of "r=": from "normal.conf?r=1700" the number 1700 is read.
  const auto r = std::stoll(queries[0].substr(queries[0].find("r=") + 2));
  EXPECT_GE(r, before);
  EXPECT_LE(r, Utils::GetUnixTime());

  SelfAd& ad = Ad();
  EXPECT_TRUE(ad.showAd);
  ASSERT_EQ(ad.selfAdIconList.size(), 2u);
  EXPECT_EQ(ad.selfAdIconList[0]->icon, "i1.png");
  EXPECT_EQ(ad.selfAdIconList[0]->priority, 2);
  EXPECT_EQ(ad.selfAdIconList[0]->id, "com.maker.a");
  EXPECT_EQ(ad.selfAdIconList[1]->priority, 1);
  // "i2.png,1" has no third part, so its id is empty.
  EXPECT_EQ(ad.selfAdIconList[1]->id, "");
  ASSERT_EQ(ad.portraitSelfAdUnitList.size(), 2u);
  ASSERT_EQ(ad.landscapeSelfAdUnitList.size(), 2u);
  // The catalogue keeps the configuration's order, so index 1 is app B.
  const SelfAdUnitData& b = *ad.portraitSelfAdUnitList[1];
  EXPECT_EQ(b.url, "market://details?id=com.maker.b");
  EXPECT_EQ(b.priority, 3);
  EXPECT_EQ(b.id, "com.maker.b");
  ASSERT_EQ(b.assets.size(), 2u);
  // " 2" is a weight; a bare file name weighs 1.
  EXPECT_EQ(b.assets[0]->priority, 2);
  EXPECT_EQ(b.assets[1]->priority, 1);
  EXPECT_EQ(ad.landscapeSelfAdUnitList[1]->assets[0]->assetName, "bl.png");
  const std::string address = promo.Define().pic_url + "b1.png";
  EXPECT_TRUE(b.assets[0]->isLoaded);
  EXPECT_EQ(b.assets[0]->assetUrl, CachePath(address));
  // Byte equality shows that the picture is stored as it was served.
  EXPECT_EQ(test::ReadBytes(CachePath(address)), test::PngBytes());
  EXPECT_EQ(ad.selfAdIconList[0]->iconUrl, CachePath(promo.Define().icon_url + "i1.png"));
  EXPECT_TRUE(ad.IsShowAd());

  // The next run gets the configuration but no picture: the cache answers for all of them.
  promo.picturesUp = false;
  // The server counts a request even when it refuses it, so an equal count after the second run
  // proves that no picture was asked for again.
  const int asked = promo.pictureRequests;
  StartRun();
  Fetch();
  EXPECT_EQ(promo.pictureRequests, asked);
  EXPECT_TRUE(Ad().IsShowAd());
  const auto unit = Ad().GetAvaiableAd("quit", true);
  ASSERT_TRUE(unit);
  // rfind with position 0 tests for a prefix: the texture must be a file below the data directory,
  // not a web address.
  EXPECT_EQ(unit->texutre.rfind(dir.Path().string(), 0), 0u) << unit->texutre;
}

TEST_F(SelfAdTest, AppsAreChosenByWeightWithInstalledAppsAndWeightlessPicturesLeftOut) {
  StartRun();
  Fetch();
  std::map<std::string, int> picks;
  // 4000 draws make the tolerances below more than four standard deviations wide, so chance alone
  // hardly ever fails them.
  for (int i = 0; i < 4000; ++i) ++picks[Ad().GetAvaiableAd("interstitial", true)->assetName];
  EXPECT_EQ(picks.count("a0.png"), 0u) << "a picture of weight 0 is never chosen";
  const int a = picks["a1.png"], b = picks["b1.png"] + picks["b2.png"];
  // B weighs 3 of 1 + 3, hence 0.75. Within B, b1.png weighs 2 and b2.png 1, hence 2/3 in the next
  // check.
  EXPECT_NEAR(static_cast<double>(b) / (a + b), 0.75, 0.03);
  EXPECT_NEAR(static_cast<double>(picks["b1.png"]) / b, 2.0 / 3, 0.04);

  // B installed: only A is ever offered.
  StartRun({"com.maker.b"});
  Fetch();
  // With B out and a0.png at weight 0, a1.png is the one picture left, so every draw must give it.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(Ad().GetAvaiableAd("interstitial", true)->assetName, "a1.png");
}

TEST_F(SelfAdTest, TheClickThroughLinkCarriesTheEncodedTrackingText) {
  StartRun();
  Fetch();
  // The choice is random, so draws are repeated until app A comes up, about one in four. Its
  // address already has a query, so the tracking text is joined with "&".
  std::unique_ptr<SelfAdUnit> unit;
  while (!unit || unit->assetName != "a1.png") unit = Ad().GetAvaiableAd("quit", true);
  // Decoded, the referrer reads utm_source=<package>&utm_campaign=a1.png,quit: picture name and
  // place of showing. Its own "=", "&" and "," are escaped so that the store sees one single
  // parameter.
  EXPECT_EQ(unit->url, "https://store.example/app?id=com.maker.a&referrer=utm_source%3D" +
                           std::string(engine::kPackageName) + "%26utm_campaign%3Da1.png%2Cquit");
}

TEST_F(SelfAdTest, ReadinessNeedsShowTrueAndAnIconAndBothOrientations) {
  struct Case {
    std::string name;
    std::string conf;
    bool ready;
    bool portraitAnswers;
  };
  // The two flags differ on purpose: IsShowAd() wants everything at once, while GetAvaiableAd()
  // still answers for portrait when the catalogue as a whole is not ready. The value of show is
  // compared with its case, so "True" does not count.
  const Case cases[] = {
      {"all there", test::TwoAppConf(), true, true},
      {"show in another case", test::TwoAppConf("True"), false, true},
      {"no icons", R"({"show":"true","icon":[],"app":[{"portrait_pic":["a1.png"],"lanscape_pic":["al.png"],
        "url":"https://s.example/?a","priority":1,"id":"a"}]})",
       false, true},
      {"no landscape pictures", R"({"show":"true","icon":["i2.png"],"app":[{"portrait_pic":["a1.png"],
        "url":"https://s.example/?a","priority":1,"id":"a"}]})",
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    promo.conf = c.conf;
    StartRun();
    Fetch();
    EXPECT_EQ(Ad().IsShowAd(), c.ready);
    EXPECT_EQ(Ad().GetAvaiableAd("interstitial", true) != nullptr, c.portraitAnswers);
  }
}

// A configuration or a server that cannot be trusted leaves no cross-promotion, nothing under a final
// cache name, and a line in the log.
TEST_F(SelfAdTest, HostileConfigurationsAndServersLeaveNoPromotion) {
  // Sends one byte every 300 ms for up to 40 bytes, about 12 seconds. Data keeps coming, so only a
  // limit on the total time ends it; at 1500 ms that is after some five bytes.
  promo.server.Server().Get("/drip.conf", [](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("application/json", [](std::size_t offset, httplib::DataSink& sink) {
      std::this_thread::sleep_for(300ms);
      return offset < 40 && sink.write("{", 1);
    });
  });
  promo.server.Server().Get(
      "/to-file.conf", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
  // Left open after the id: each case adds its own url and the closing brackets.
  const std::string oneApp = R"("app":[{"portrait_pic":["p.png"],"lanscape_pic":["p.png"],"priority":1,"id":"x",)";
  struct Case {
    std::string name;
    std::string conf;  // served as normal.conf
    std::string path;  // another address to fetch, when not empty
    std::string logged;
  };
  // The nested case is 200,000 bytes long and must be stopped for its depth, while the padded one
  // has 300 KiB and must be stopped for its size. The expected log text tells the two apart.
  const Case cases[] = {
      {"malformed JSON", R"({"show":"true","icon":[)", "", "not a JSON object"},
      {"not an object", R"(["show","true"])", "", "not a JSON object"},
      {"deeply nested", std::string(100000, '[') + std::string(100000, ']'), "", "nested deeper"},
      {"over the cap", R"({"show":"true","pad":")" + std::string(300 * 1024, 'x') + "\"}", "", "larger than the cap"},
      {"dripping", "", "/drip.conf", "timed out"},
      {"redirect to file://", "", "/to-file.conf", "file"},
      {"a link to a local file", R"({"show":"true","icon":["p.png"],)" + oneApp + R"("url":"file:///etc/passwd"}]})",
       "", "not http, https or market"},
      {"a link to a script", R"({"show":"true","icon":["p.png"],)" + oneApp + R"js("url":"javascript:alert(1)"}]})js",
       "", "not http, https or market"},
      {"a picture that is not a picture",
       R"({"show":"true","icon":["text.png"],)" + oneApp + R"("url":"https://s.example/?a"}]})", "",
       "is not a picture"},
  };
  // Both are served with status 200 as image/png, so only a look at the content can reject them.
  promo.pictures["p.png"] = "this is not a PNG";
  promo.pictures["text.png"] = "<html>nope</html>";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    promo.conf = c.conf;
    StartRun();
    // Set after StartRun, because each run has a new world with its own SelfAd, and before Init,
    // which starts the fetch.
    Ad().httpOptions.totalTimeout = 1500ms;
    // Opened after the run has started, so that lines from setting up the world are not searched.
    engine::testing::LogCapture log;
    Ad().Init(c.path.empty() ? promo.server.Url("/remote_config/conf/normal.conf") : promo.server.Url(c.path));
    ASSERT_TRUE(
        ads->RunUntil([&] { return !Ad().IsFetching() && !AssetDownloader::Instance(*ads->world)->isRunning; }));
    bool found = false;
    // One matching line is enough; the order and number of other lines do not matter.
    for (const auto& line : log.Lines()) found = found || line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found) << "no log line says '" << c.logged << "'";
    EXPECT_FALSE(Ad().IsShowAd());
    EXPECT_EQ(Ad().GetAvaiableAd("quit", true), nullptr);
    // The cases share one directory, so a file wrongly kept by one case would also fail those
    // after it.
    EXPECT_FALSE(HasFinalFiles(dir.Path()));
  }
}

// A catalogue of thousands of entries starts no more than a few dozen downloads; served weights outside
// their range count as its ends.
TEST_F(SelfAdTest, AHugeCatalogueIsCappedAndItsWeightsRangeChecked) {
  nlohmann::json conf = {{"show", "true"}, {"icon", nlohmann::json::array()}, {"app", nlohmann::json::array()}};
  // 2147483647 is the largest 32-bit int, far above the accepted range; it must come out as
  // 1,000,000.
  for (int i = 0; i < 2000; ++i) conf["icon"].push_back("i" + std::to_string(i) + ".png,2147483647");
  for (int i = 0; i < 300; ++i) {
    nlohmann::json pics = nlohmann::json::array();
    // Ten pictures per app, used for both orientations, exceed the limit of four; the weight -3
    // lies below the range and must become 0.
    for (int k = 0; k < 10; ++k) pics.push_back("p" + std::to_string(i) + "-" + std::to_string(k) + ".png,-3");
    conf["app"].push_back({{"portrait_pic", pics},
                           {"lanscape_pic", pics},
                           {"url", "https://s.example/"},
                           {"id", "app" + std::to_string(i)}});
  }
  // 18446744073709551615 is 2^64 - 1 and fits no signed integer, so reading it as one would turn
  // it negative. It must count as the upper end; the two negative values after it count as 0.
  conf["app"][0]["priority"] = 18446744073709551615ULL;
  conf["app"][1]["priority"] = -7;
  conf["app"][2]["priority"] = INT_MIN;
  promo.conf = conf.dump();
  {
    engine::testing::LogCapture log;
    // Parsed once on its own to check the warnings; the block ends the log capture before the real
    // fetch below.
    ASSERT_TRUE(SelfAd::JsonSelfAd::Parse(promo.conf));
    EXPECT_TRUE(log.Has("warning", "lists 2000 icons; only the first 32 are used"));
    EXPECT_TRUE(log.Has("warning", "more than 16 apps"));
    EXPECT_TRUE(log.Has("warning", "lists 10 portrait pictures for app0; only the first 4"));
  }
  StartRun();
  Fetch();
  // The limits hold in the catalogue itself: 32 of 2000 icons, 16 of 300 apps and 4 of 10
  // pictures.
  ASSERT_EQ(Ad().selfAdIconList.size(), 32u);
  ASSERT_EQ(Ad().portraitSelfAdUnitList.size(), 16u);
  ASSERT_EQ(Ad().landscapeSelfAdUnitList.size(), 16u);
  EXPECT_EQ(Ad().portraitSelfAdUnitList[0]->assets.size(), 4u);
  EXPECT_EQ(Ad().selfAdIconList[0]->priority, 1'000'000);
  EXPECT_EQ(Ad().portraitSelfAdUnitList[0]->assets[0]->priority, 0);
  const int priorities[] = {1'000'000, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Ad().portraitSelfAdUnitList[i]->priority, priorities[i]) << i;
  // Every request was one of the capped entries: 32 icons and 16 apps of 4 + 4 pictures.
  EXPECT_LE(promo.pictureRequests.load(), 32 + 16 * 8);
}

TEST_F(SelfAdTest, ABadWeightEndsTheConfigurationWhereItStands) {
  // "heavy" is no number, so reading stops at the second icon: i2.png is left out and i3.png after
  // it is not reached, though its own entry is valid. What was read before, show and i1.png,
  // stays.
  promo.conf = R"({"show":"true","icon":["i1.png,1","i2.png,heavy","i3.png"],"app":[]})";
  StartRun();
  Fetch();
  EXPECT_TRUE(Ad().showAd);
  ASSERT_EQ(Ad().selfAdIconList.size(), 1u);
  EXPECT_EQ(Ad().selfAdIconList[0]->icon, "i1.png");
  EXPECT_TRUE(Ad().portraitSelfAdUnitList.empty());
}

}  // namespace
}  // namespace tessera
