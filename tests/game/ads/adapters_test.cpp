/*
 * Runs the ad adapters one at a time on a simulated phone and checks the events, flags and
 * requests they leave behind. A test describes the device as JSON, with online parameters that
 * switch ad kinds on and settings for how the network answers, and OnPhone brings the adapter up
 * from it. The test then lets simulated seconds pass, shows, hides or clicks ads, and compares the
 * adapter's own state with the phone's journal and screen. Waits are chosen against the load delay
 * and video length in the description, so changing one means checking the other.
 */
#include <gtest/gtest.h>

#include "Phone.h"
#include "game/ads/AdAdmob.h"
#include "game/ads/AdConfig.h"
#include "game/ads/AdFacebook.h"
#include "game/ads/AdVideoNetwork.h"
#include "game/ads/AdVungle.h"
#include "sdk/online/OnlineConfig.h"

namespace {

using tessera::AdAdmob;
using tessera::AdBase;
using tessera::AdConfig;
using tessera::AdFacebook;
using Event = tessera::AdBase::AdEvent;
using tessera::test::DeviceFile;
using tessera::test::Phone;

// An adapter on the simulated phone, configured from the phone's online parameters, with its events.
template <class Adapter>
struct OnPhone {
  // Declaration order matters: online and ad are built from phone.world, and config reads through
  // online. Destruction runs the other way, so the adapter goes before the phone it works on.
  Phone phone;
  sdk::OnlineConfig& online = *phone.world->Service<sdk::OnlineConfig>();
  AdConfig config{[this](const std::string& key) { return online.GetConfigParams(key); }};
  Adapter ad{*phone.world};
  std::vector<Event> events;

  // The parameters are fetched before config.Init, because the config gets its values through
  // online. The lambdas hold this, so an OnPhone must stay where it was built and not be copied or
  // moved.
  explicit OnPhone(nlohmann::json device) : phone(std::move(device)) {
    online.UpdateOnlineConfig();
    config.Init();
    ad.Init(nullptr, &config, [this](AdBase* source, Event e) {
      EXPECT_EQ(source, &ad);
      events.push_back(e);
    });
  }
  int Count(Event e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

nlohmann::json Fills(bool fills, double delay = 0.1) { return {{"fills", fills}, {"loadDelay", delay}}; }

TEST(AdAdmob, BannerLoadsThatFailFourTimesInARowStopAfterTheFourthRequest) {
  // With a load delay of 0.1 s, three seconds leave room for far more than four requests, so a
  // count of 4 means the retries stopped and not that time ran out.
  OnPhone<AdAdmob> t(DeviceFile({{"ad_provider", "admob=1"}, {"ad_opts", "banner_on=1"}}, {{"admob", Fills(false)}}));
  t.phone.Seconds(3);
  EXPECT_EQ(t.Count(Event::banner_failed), 4);
  EXPECT_EQ(t.phone.Journal("admob", "request").size(), 4u);
  EXPECT_EQ(t.ad.bannerFailedTimes, 4);
  EXPECT_FALSE(t.ad.IsBannerLoaded());
}

TEST(AdAdmob, ALoadErrorIsRetriedAtOnceAndASuccessResetsTheCount) {
  nlohmann::json admob = Fills(true);
  // The first two requests fail and the third fills, which gives two banner_failed events, then
  // banner_loaded, and a failure count back at 0.
  admob["loadErrors"] = 2;
  OnPhone<AdAdmob> t(DeviceFile({{"ad_provider", "admob=1"}, {"ad_opts", "banner_on=1"}}, {{"admob", admob}}));
  t.phone.Seconds(2);
  EXPECT_EQ(t.events, (std::vector<Event>{Event::banner_failed, Event::banner_failed, Event::banner_loaded}));
  EXPECT_EQ(t.ad.bannerFailedTimes, 0);
  EXPECT_TRUE(t.ad.IsBannerLoaded());
}

TEST(AdAdmob, AFreshBannerIsHiddenBeforeItsLoadedEventAndShowsOnlyWhenAsked) {
  OnPhone<AdAdmob> t(DeviceFile({{"ad_provider", "admob=1"}, {"ad_opts", "banner_on=1"}}, {{"admob", Fills(true)}}));
  // Starts as true so that the test also fails when the loaded event never comes.
  bool shownAtEvent = true;
  // This replaces the recorder installed by OnPhone, so events stays empty in this test.
  t.ad.eventCallback = [&](AdBase*, Event e) {
    if (e == Event::banner_loaded) shownAtEvent = t.phone.Showing("DeviceBanner");
  };
  t.phone.Seconds(1);
  EXPECT_FALSE(shownAtEvent);
  EXPECT_EQ(t.phone.Journal("admob", "hideBanner").size(), 1u);
  t.ad.ShowBanner();
  EXPECT_TRUE(t.phone.Showing("DeviceBanner"));
  t.ad.HideBanner();
  EXPECT_FALSE(t.phone.Showing("DeviceBanner"));
}

TEST(AdAdmob, AClosedInterstitialIsLoadedAgainAndClosedFollowsOpened) {
  OnPhone<AdAdmob> t(DeviceFile({{"ad_provider", "admob=1"}, {"ad_opts", "full_on=1"}}, {{"admob", Fills(true)}}));
  t.phone.Seconds(1);
  ASSERT_TRUE(t.ad.IsInterstitalLoaded());
  t.ad.ShowInterstitial();
  t.phone.Seconds(0.1);
  ASSERT_TRUE(t.phone.Showing("DeviceInterstitial"));
  t.phone.Click("BtnAdClose");
  EXPECT_EQ(t.events,
            (std::vector<Event>{Event::interstitial_loaded, Event::interstitial_opened, Event::interstitial_closed}));
  // Checked before time moves on, while the reload is still pending. The second that follows
  // covers the 0.1 s load delay, and the two requests are the first load and the reload.
  EXPECT_FALSE(t.ad.IsInterstitalLoaded());
  t.phone.Seconds(1);
  EXPECT_TRUE(t.ad.IsInterstitalLoaded());
  EXPECT_EQ(t.phone.Journal("admob", "request").size(), 2u);
}

TEST(AdAdmob, RequestsCarryTheKeywordsOfAdBuildUntrimmedWithEmptyPieces) {
  OnPhone<AdAdmob> t(DeviceFile({{"ad_provider", "admob=1"},
                                 {"ad_opts", "banner_on=1"},
                                 {"ad_build", "children=1;keyword=puzzle,, blocks"},
                                 {"admob_ids", "admob_bBANNER;admob_f=F1;admob_f="}},
                                {{"admob", Fills(true)}}));
  const auto requests = t.phone.Journal("admob", "request");
  ASSERT_EQ(requests.size(), 1u);
  // The keyword value is split at commas alone: "puzzle,, blocks" gives "puzzle", an empty text
  // and " blocks" with its space.
  EXPECT_EQ(requests[0]["keywords"], (nlohmann::json{"puzzle", "", " blocks"}));
  // The piece without "=" is dropped: the banner id stays empty. An empty value keeps the earlier id.
  EXPECT_EQ(t.ad.idBanner, "");
  EXPECT_EQ(t.ad.idInterstitail, "F1");
}

TEST(AdFacebook, AnInterstitialShownAndNotClickedIsNotReplacedButAClickReloadsIt) {
  for (const bool click : {false, true}) {
    OnPhone<AdFacebook> t(
        DeviceFile({{"ad_provider", "fb=1"}, {"ad_opts", "full_on=1"}, {"fb_ids", "fb_f=P"}}, {{"fb", Fills(true)}}));
    t.phone.Seconds(1);
    ASSERT_TRUE(t.ad.IsInterstitalLoaded());
    t.ad.ShowInterstitial();
    // The ad counts as used from the show itself, before any simulated time passes.
    EXPECT_FALSE(t.ad.IsInterstitalLoaded());
    if (click) t.phone.Click("AdBody");
    t.phone.Click("BtnAdClose");
    // Twenty load delays, so an ad still missing in the pass without a click was not requested
    // again, rather than being slow to arrive.
    t.phone.Seconds(2);
    EXPECT_EQ(t.ad.IsInterstitalLoaded(), click) << "click " << click;
    EXPECT_EQ(t.Count(Event::interstitial_opened) + t.Count(Event::interstitial_closed), 0);
  }
}

TEST(AdFacebook, AnEmptyIdRequestsNothing) {
  OnPhone<AdFacebook> t(
      DeviceFile({{"ad_provider", "fb=1"}, {"ad_opts", "banner_on=1;full_on=1"}}, {{"fb", Fills(true)}}));
  t.phone.Seconds(1);
  // Both kinds are switched on and the network would fill, so the missing fb_ids are what holds
  // the requests back.
  EXPECT_TRUE(t.phone.Journal("fb", "request").empty());
  EXPECT_TRUE(t.events.empty());
}

TEST(AdFacebook, ALoadedBannerStaysOffScreenAndAShowBringsAFreshViewOn) {
  OnPhone<AdFacebook> t(
      DeviceFile({{"ad_provider", "fb=1"}, {"ad_opts", "banner_on=1"}, {"fb_ids", "fb_b=B"}}, {{"fb", Fills(true)}}));
  t.phone.Seconds(1);
  ASSERT_TRUE(t.ad.IsBannerLoaded());
  EXPECT_FALSE(t.phone.Showing("DeviceBanner"));
  t.ad.ShowBanner();
  // The view that ShowBanner brings on needs time to load, unlike the hide below, which takes
  // effect at once.
  t.phone.Seconds(1);
  EXPECT_TRUE(t.phone.Showing("DeviceBanner"));
  t.ad.HideBanner();
  EXPECT_FALSE(t.phone.Showing("DeviceBanner"));
}

// One scripted playback and the two flags expected after it. A skipped or broken video ends by
// itself, so closeAtEnd is set just for the complete ones.
struct VideoCase {
  const char* network;
  const char* video;
  bool closeAtEnd;  // the player closes it after the countdown
  bool finish;
  bool fail;
};

template <class Adapter>
void PlayVideo(const VideoCase& c) {
  const std::string key = c.network;
  OnPhone<Adapter> t(DeviceFile({{"ad_provider", key + "=1"}, {"ad_opts", "rewardedvideo_on=1"}},
                                {{key, {{"loadDelay", 0.1}, {"video", c.video}, {"videoSeconds", 2}}}}));
  // The timeline: 0.5 s outlasts the 0.1 s load, 2.5 s outlasts the 2 s video, and the last 0.1 s
  // lets the result reach the adapter.
  t.phone.Seconds(0.5);
  ASSERT_TRUE(t.ad.IsVideoLoaded()) << key;
  t.ad.videoFail = true;  // cleared by the show
  t.ad.ShowRewardedVideo();
  EXPECT_FALSE(t.ad.videoFinish || t.ad.videoFail);
  t.phone.Seconds(2.5);
  if (c.closeAtEnd) t.phone.Click("BtnVideoClose");
  t.phone.Seconds(0.1);
  EXPECT_EQ(t.ad.videoFinish, c.finish) << key << " " << c.video;
  EXPECT_EQ(t.ad.videoFail, c.fail) << key << " " << c.video;
  EXPECT_FALSE(t.phone.Showing("DeviceVideo"));
}

TEST(VideoAdapters, AWatchedVideoFinishesAndASkippedOrBrokenOneFails) {
  const VideoCase cases[] = {
      {"vg", "complete", true, true, false},  {"vg", "skip", false, false, true},  {"vg", "error", false, false, true},
      {"u3d", "complete", true, true, false}, {"u3d", "skip", false, false, true}, {"u3d", "error", false, false, true},
  };
  for (const VideoCase& c : cases) {
    // The adapter is a template argument, fixed at compile time, so the network text has to be
    // turned into a type here.
    if (std::string(c.network) == "vg") {
      PlayVideo<tessera::AdVungle>(c);
    } else {
      PlayVideo<tessera::AdVideoNetwork>(c);
    }
  }
}

TEST(VideoAdapters, ClosingBeforeTheCountdownEndsSkipsTheVideo) {
  OnPhone<tessera::AdVungle> t(DeviceFile({{"ad_provider", "vg=1"}, {"ad_opts", "video_on=1"}},
                                          {{"vg", {{"loadDelay", 0.1}, {"videoSeconds", 5}}}}));
  t.phone.Seconds(0.5);
  t.ad.ShowVideo();
  // One second into a five-second video, so the close counts as a skip.
  t.phone.Seconds(1);
  t.phone.Click("BtnVideoClose");
  EXPECT_TRUE(t.ad.videoFail);
  EXPECT_FALSE(t.ad.videoFinish);
  const auto finished = t.phone.Journal("vg", "finished");
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_FALSE(finished[0]["completed"].get<bool>());
}

TEST(VideoAdapters, AShowWithNothingReadyLeavesBothFlagsDown) {
  OnPhone<tessera::AdVideoNetwork> t(
      DeviceFile({{"ad_provider", "u3d=1"}, {"ad_opts", "video_on=1"}}, {{"u3d", Fills(false)}}));
  t.phone.Seconds(1);
  t.ad.ShowVideo();
  t.phone.Seconds(1);
  // Both flags down is also the state right after a show that did start, so the flags alone do not
  // tell the two apart.
  EXPECT_FALSE(t.ad.videoFinish || t.ad.videoFail);
}

}  // namespace
