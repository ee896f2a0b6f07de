/*
 * Runs the ad mediator against a real HTTP server on the local machine and checks which online
 * parameters it ends up with. A good answer is stored and configures the ads; after a failed fetch
 * the stored parameters serve, and with none stored the ads stay off. Two clocks are involved: the
 * fetch takes real time, while the phone moves in simulated steps, so the tests step and sleep in
 * turn until the journal shows how the fetch ended.
 */
#include <gtest/gtest.h>

#include "../../engine/net/LoopbackServer.h"
#include "../../engine/render/LogCapture.h"
#include "Phone.h"
#include "game/ads/AdSdk.h"

namespace {

using tessera::AdSdk;
using tessera::test::Phone;

// Three parameters, the 3 that the warning about stored ones counts. "admob_f=5" is what later
// appears as priorityInterstitial 5.
constexpr const char* kParams = R"({"ad_provider": "admob=1", "ad_opts": "full_on=1", "full_opts": "admob_f=5"})";

nlohmann::json FromUrl(const std::string& url) {
  return {{"online", {{"url", url}}}, {"networks", {{"admob", {{"loadDelay", 0.1}}}}}};
}

// The mediator started on the phone, once the fetch has ended and the configuration step has run.
AdSdk& StartAds(Phone& phone) {
  AdSdk& ads = *AdSdk::Instance(*phone.world);
  ads.Init(nullptr);
  // The limit is on the real clock, so a fetch that never ends fails the test instead of hanging
  // it.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (phone.Journal("online", "fetched").empty() && phone.Journal("online", "fetchFailed").empty() &&
         std::chrono::steady_clock::now() < giveUp) {
    phone.world->Step(Phone::kStep);
    // Stepping the world does not make the server answer sooner; the sleep leaves real time for
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Covers the configuration step and then the 0.1 s interstitial load, which the first test
  // checks.
  phone.Seconds(2.5);
  return ads;
}

TEST(OnlineParameters, FetchedAtStartUpAndTheStoredOnesServeWhenTheServerIsDownNextTime) {
  auto server = std::make_unique<engine::test::LoopbackServer>();
  int served = 0;
  server->Server().Get("/params", [&](const httplib::Request&, httplib::Response& response) {
    ++served;
    response.set_content(kParams, "application/json");
  });
  Phone phone(FromUrl(server->Url("/params")));
  {
    // The reference is confined to this block, since the restart below starts a new run and the
    // mediator is looked up again.
    AdSdk& ads = StartAds(phone);
    EXPECT_EQ(served, 1);
    ASSERT_EQ(ads.adList.size(), 1u);
    EXPECT_EQ(ads.adList[0]->priorityInterstitial, 5);
    EXPECT_TRUE(ads.adList[0]->IsInterstitalLoaded());
  }
  server.reset();

  // Capture begins before the restart so that warnings from start-up are included.
  engine::testing::LogCapture log;
  phone.Restart();
  AdSdk& ads = StartAds(phone);
  EXPECT_TRUE(log.Has("warning", "using the 3 stored from the last good fetch")) << log.Lines().back();
  ASSERT_EQ(ads.adList.size(), 1u);
  EXPECT_EQ(ads.adList[0]->priorityInterstitial, 5);
  EXPECT_EQ(phone.Journal("online", "fetchFailed").size(), 1u);
}

TEST(OnlineParameters, AFailedFirstFetchLeavesTheAdsOffAndSaysWhy) {
  engine::test::LoopbackServer server;
  server.Server().Get("/html", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<html>maintenance</html>", "text/html");
  });
  server.Server().Get("/missing", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
  // Four ways to fail: a body that is not JSON, an error status, a port where nobody listens and
  // an address that is not HTTP. Each gets its own Phone, so nothing stored for one can help
  // another.
  const std::string urls[] = {server.Url("/html"), server.Url("/missing"),
                              "http://127.0.0.1:" + std::to_string(engine::test::ClosedPort()) + "/params",
                              "file:///etc/passwd"};
  for (const std::string& url : urls) {
    engine::testing::LogCapture log;
    Phone phone(FromUrl(url));
    AdSdk& ads = StartAds(phone);
    EXPECT_TRUE(ads.adList.empty()) << url;
    EXPECT_FALSE(ads.adConfg->isInit) << url;
    EXPECT_TRUE(log.Has("error", "and none are stored; no online parameters this run")) << url;
  }
}

// An answer that is not wholly an object of texts is a failed fetch: the parameters of the last good
// one serve, and stay stored.
TEST(OnlineParameters, AnAnswerWithMembersThatAreNotTextsIsAFailedFetch) {
  engine::test::LoopbackServer server;
  // The handler holds this by reference, so assigning a new text changes the next answer. It is
  // assigned between fetches, before the restart.
  std::string answer = kParams;
  server.Server().Get("/params", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(answer, "application/json");
  });
  Phone phone(FromUrl(server.Url("/params")));
  ASSERT_EQ(StartAds(phone).adList.size(), 1u);
  struct Case {
    const char* what;
    std::string answer;
    const char* says;
  };
  // In the first case a valid ad_provider stands beside the bad member. The priority must stay 5,
  // which shows that the answer is dropped as a whole.
  const Case cases[] = {
      {"a number", R"({"ad_provider": "admob=1", "full_opts": 7})", "\"full_opts\" is not a text"},
      {"an object", R"({"ad_provider": {"admob": 1}})", "\"ad_provider\" is not a text"},
      {"null", R"({"ad_provider": null, "ad_opts": "full_on=1"})", "\"ad_provider\" is not a text"},
      {"a list of texts", R"(["admob=1"])", "not a JSON object of texts"},
  };
  std::size_t failed = phone.Journal("online", "fetchFailed").size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answer = c.answer;
    engine::testing::LogCapture log;
    phone.Restart();
    AdSdk& ads = *AdSdk::Instance(*phone.world);
    ads.Init(nullptr);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Compares with the count from before the restart, so each case waits for a failure of its own
    // and not for an earlier entry.
    while (phone.Journal("online", "fetchFailed").size() == failed && std::chrono::steady_clock::now() < giveUp) {
      phone.world->Step(Phone::kStep);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ++failed;
    phone.Seconds(2.5);
    EXPECT_TRUE(log.Has("warning", c.says)) << log.Lines().back();
    EXPECT_TRUE(log.Has("warning", "using the 3 stored from the last good fetch"));
    ASSERT_EQ(ads.adList.size(), 1u);
    EXPECT_EQ(ads.adList[0]->priorityInterstitial, 5);
  }
}

}  // namespace
