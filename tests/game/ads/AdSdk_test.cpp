/*
 * Drives the ad mediator on a simulated phone and checks which advert opens, when, and which calls
 * reach the device. The first test runs the weighted choice alone with a fixed draw. The others
 * build a Mediator from online parameters and, where needed, a table of networks, let simulated
 * seconds pass so that adverts load, and then act as the game would: start a battle, ask for an
 * advert, click its close button. Results come from what is on screen, from the mediator's own
 * state and from the phone's journal of service calls.
 */
#include "game/ads/AdSdk.h"

#include <gtest/gtest.h>

#include <climits>

#include "Phone.h"
#include "game/progress/DataStatistics.h"
#include "game/progress/GameSaveData.h"

namespace {

using tessera::AdBase;
using tessera::AdSdk;
using tessera::test::DeviceFile;
using tessera::test::Phone;

// An adapter whose readiness the test sets.
struct Ready : AdBase {
  bool ready = true;
  std::string key;
  // The weight goes into priorityBanner because the choice test hands Choose that field together
  // with IsBannerLoaded.
  Ready(std::string k, int weight, bool isReady) : ready(isReady), key(std::move(k)) { priorityBanner = weight; }
  std::string ToString() const override { return key; }
  bool IsBannerLoaded() override { return ready; }
};

TEST(AdSdkChoose, PicksTheEarliestReadyAdapterWhoseRunningWeightExceedsTheDraw) {
  struct Case {
    std::vector<std::pair<int, bool>> adapters;  // weight, ready
    int rnd;
    // The bound passed to the draw. Adapters that are not ready add nothing to it, and each weight
    // is first held between 0 and 1,000,000, so two INT_MAX weights give 2,000,000 and a weight of
    // -50 gives 0.
    int expectedTotal;
    int chosen;  // index, -1 for none
  };
  // With weights 60 and 40 the running sums are 60 and 100: a draw of 59 is below 60 and takes the
  // first adapter, a draw of 60 is not and takes the second. A zero weight leaves the sum at 0,
  // which never exceeds even a draw of 0, so that adapter cannot be picked.
  const Case cases[] = {
      {{{60, true}, {40, true}}, 0, 100, 0},
      {{{60, true}, {40, true}}, 59, 100, 0},
      {{{60, true}, {40, true}}, 60, 100, 1},
      {{{60, true}, {40, true}}, 99, 100, 1},
      {{{0, true}, {10, true}}, 0, 10, 1},
      {{{0, true}, {10, true}}, 9, 10, 1},
      {{{0, true}}, 0, 0, -1},
      {{{50, false}, {10, true}}, 0, 10, 1},
      {{{50, false}, {10, false}}, 0, 0, -1},
      {{}, 0, 0, -1},
      // Weights past the range count as its ends: no overflow, and the sum still draws fairly.
      {{{INT_MAX, true}, {INT_MAX, true}}, 0, 2'000'000, 0},
      {{{INT_MAX, true}, {INT_MAX, true}}, 1'999'999, 2'000'000, 1},
      {{{-50, true}, {10, true}}, 0, 10, 1},
      {{{INT_MIN, true}}, 0, 0, -1},
  };
  for (const Case& c : cases) {
    // Choose works on plain pointers, so the adapters are owned here for the length of the case.
    // Each lives in its own allocation, and the pointers stay valid while the vector grows.
    std::vector<std::unique_ptr<Ready>> owned;
    std::vector<AdBase*> list;
    for (const auto& [weight, ready] : c.adapters) {
      owned.push_back(std::make_unique<Ready>("n" + std::to_string(owned.size()), weight, ready));
      list.push_back(owned.back().get());
    }
    // Starting at -1 shows whether the draw was called: even the empty list expects a total of 0,
    // so Choose must draw with nothing ready.
    int total = -1;
    AdBase* chosen = AdSdk::Choose(list, &AdBase::IsBannerLoaded, &AdBase::priorityBanner, [&](int t) {
      total = t;
      return c.rnd;
    });
    EXPECT_EQ(total, c.expectedTotal);
    EXPECT_EQ(chosen, c.chosen < 0 ? nullptr : list[std::size_t(c.chosen)]) << "rnd " << c.rnd;
  }
}

// The mediator on the simulated phone, started as the screen controller starts it.
struct Mediator {
  Phone phone;
  explicit Mediator(nlohmann::json device) : phone(std::move(device)) { Start(); }
  // Looked up through phone.world on every call, so it follows the world the phone holds after a
  // Restart.
  AdSdk& ads() { return *AdSdk::Instance(*phone.world); }
  void Start() {
    ads().Init(nullptr);
    phone.Seconds(2.5);  // the first parse after 1 s, the adapters 1 s later, their loads
  }
  void Restart() {
    phone.Restart();
    Start();
  }
  void Play() { tessera::DataStatistics::Instance(*phone.world)->StartBattle("Beginner"); }
  // Counts only the journal lines whose shown flag is true, so requests that opened nothing are
  // left out.
  int Shown(const std::string& service) {
    int n = 0;
    for (const auto& line : phone.Journal(service, "showInterstitial")) n += line["shown"].get<bool>();
    return n;
  }
};

// A network that fills its requests after the given delay. Its videos last one second, which is
// why the tests wait 1.2 seconds before clicking the video's close button.
nlohmann::json Net(double delay = 0.1) { return {{"fills", true}, {"loadDelay", delay}, {"videoSeconds", 1}}; }

TEST(AdSdk, InterstitialsFollowEveryTimesThPlayAndNeverWithoutTimes) {
  // Only the first value sets an interval. Without times it stays 0, the same as the third value
  // states outright, and with 0 none of the six plays brings an interstitial.
  for (const char* extra : {"times=3;full_seq=f", "full_seq=f", "times=0;full_seq=f"}) {
    Mediator m(DeviceFile(
        {{"ad_provider", "admob=1"}, {"ad_opts", "full_on=1"}, {"full_opts_extra", extra}, {"full_opts", "admob_f=10"}},
        {{"admob", Net()}}));
    std::vector<int> shownAfter;
    for (int play = 1; play <= 6; ++play) {
      m.Play();
      m.ads().ShowSmartInterstitial();
      // Gives the interstitial time to open. It is closed right after it is noted, so that it
      // cannot be taken for a new one at the next play.
      m.phone.Seconds(4);
      if (m.phone.Showing("DeviceInterstitial")) {
        shownAfter.push_back(play);
        m.phone.Click("BtnAdClose");
        m.phone.Seconds(0.5);
      }
    }
    const std::vector<int> expected =
        std::string(extra).starts_with("times=3") ? std::vector<int>{3, 6} : std::vector<int>{};
    EXPECT_EQ(shownAfter, expected) << extra;
  }
}

TEST(AdSdk, AVideoFirstSequenceFallsBackToAnInterstitialInTheSameCall) {
  // vg is the only network with a video weight and it does not fill, so the v step of full_seq
  // finds nothing ready and the f step goes on to admob.
  Mediator m(DeviceFile({{"ad_provider", "vg=1;admob=1"},
                         {"ad_opts", "full_on=1;video_on=1"},
                         {"full_opts_extra", "times=1;full_seq=v,f;video_cap=5"},
                         {"full_opts", "admob_f=10"},
                         {"video_opts", "vg_v=10"}},
                        {{"admob", Net()}, {"vg", {{"fills", false}}}}));
  m.Play();
  m.ads().ShowSmartInterstitial();
  m.phone.Seconds(4);
  EXPECT_TRUE(m.phone.Showing("DeviceInterstitial"));
  EXPECT_EQ(m.Shown("admob"), 1);
}

TEST(AdSdk, ANetworkThatDoesNotFillLeavesTheInterstitialToTheNextOne) {
  // admob carries 90 of the 100 weight but never becomes ready, so only fb's 10 counts in the draw
  // and fb is certain to be chosen.
  Mediator m(DeviceFile({{"ad_provider", "admob=1;fb=1"},
                         {"ad_opts", "full_on=1"},
                         {"full_opts_extra", "times=1;full_seq=f"},
                         {"full_opts", "admob_f=90;fb_f=10"},
                         {"fb_ids", "fb_f=PLACEMENT"}},
                        {{"admob", {{"fills", false}, {"loadDelay", 0.1}}}, {"fb", Net()}}));
  m.Play();
  m.ads().ShowSmartInterstitial();
  m.phone.Seconds(4);
  EXPECT_EQ(m.Shown("admob"), 0);
  EXPECT_EQ(m.Shown("fb"), 1);
  // admob is asked again after a failure: exactly four failures fall within the 6.5 simulated
  // seconds since the start, so a change in the number or timing of the attempts shows up here.
  EXPECT_EQ(m.phone.Journal("admob", "failed").size(), 4u);
}

// "video_cap" N allows N rewarded videos a run, no more (0: none at all).
TEST(AdSdk, VideoCapNStartsNRewardedVideosAndThenNoMore) {
  for (const int cap : {0, 1, 3}) {
    Mediator m(DeviceFile({{"ad_provider", "vg=1"},
                           {"ad_opts", "video_on=1;rewardedvideo_on=1"},
                           {"full_opts_extra", "video_cap=" + std::to_string(cap)},
                           {"video_opts", "vg_v=1"}},
                          {{"vg", Net()}}));
    for (int watched = 0; watched < cap; ++watched) {
      ASSERT_TRUE(m.ads().canWatchVideo()) << cap << " after " << watched;
      m.ads().ShowRewardedVideo();
      // Stops the test on null, because the lines below use the current video through its pointer.
      ASSERT_NE(m.ads().GetCurrentVideo(), nullptr) << cap;
      m.phone.Seconds(1.2);
      m.phone.Click("BtnVideoClose");
      EXPECT_TRUE(m.ads().GetCurrentVideo()->videoFinish);
      // A closed video stays current, with its videoFinish flag readable, until it is deleted. The
      // check after the loop relies on none being left, and the second that follows lets the next
      // video load.
      m.ads().DeleteCurrentVideo();
      m.phone.Seconds(1);
    }
    EXPECT_FALSE(m.ads().canWatchVideo()) << cap;
    // Past the cap a direct request must be refused as well, not merely reported by canWatchVideo.
    // The journal count confirms that no further play reached the network.
    m.ads().ShowRewardedVideo();
    EXPECT_EQ(m.ads().GetCurrentVideo(), nullptr) << cap;
    EXPECT_EQ(m.phone.Journal("vg", "playAdWithOptions").size(), std::size_t(cap)) << cap;
  }
}

TEST(AdSdk, AResumeMoreThan120SecondsAfterThePauseShowsAVideo) {
  // The two sides of the limit: a pause of exactly 120 seconds is still too short, 121 is enough.
  for (const int seconds : {120, 121}) {
    Mediator m(DeviceFile({{"ad_provider", "u3d=1"},
                           {"ad_opts", "video_on=1;rewardedvideo_on=1"},
                           {"full_opts_extra", "video_cap=3"},
                           {"video_opts", "u3d_v=1"}},
                          {{"u3d", Net()}}));
    m.ads().OnPause();
    m.phone.clock->Advance(seconds);
    m.ads().OnResume();
    // Checked directly after OnResume with no simulated seconds in between, so the video must
    // start within that call.
    EXPECT_EQ(m.ads().GetCurrentVideo() != nullptr, seconds == 121) << seconds;
    EXPECT_EQ(m.phone.Journal("analytics", "onResume").size(), 1u);
  }
}

TEST(AdSdk, MenuVideosAreMoreThanTheIntervalApartAlsoAcrossRestarts) {
  Mediator m(DeviceFile({{"ad_provider", "vg=1"},
                         {"ad_opts", "video_on=1;rewardedvideo_on=1"},
                         {"full_opts_extra", "video_cap=10;video_menu=10"},
                         {"video_opts", "vg_v=1"}},
                        {{"vg", Net()}}));
  // Reports whether a menu video started, by comparing the number of play calls before and after.
  // A started video is watched and closed and the next one gets time to load, so that a later
  // refusal comes from the interval and not from a video still open or missing.
  auto menuVideo = [&] {
    const auto before = m.phone.Journal("vg", "playAdWithOptions").size();
    m.ads().ShowSwitchMenuVideo();
    const bool started = m.phone.Journal("vg", "playAdWithOptions").size() > before;
    if (started) {
      m.phone.Seconds(1.2);
      m.phone.Click("BtnVideoClose");
      m.phone.Seconds(0.5);  // the next video loads
    }
    return started;
  };
  EXPECT_TRUE(menuVideo());
  const std::string stored = tessera::GameSaveData::Instance(*m.phone.world)->GetData("lastDT");
  EXPECT_EQ(stored, "2026-12-23 12:00:00");
  // video_menu=10 means minutes: 600 seconds after the first video is still too soon, 601 is
  // enough. The time run with Seconds does not move this clock, or the 1.7 seconds after the first
  // video would already carry it past the limit.
  m.phone.clock->Advance(10 * 60);
  EXPECT_FALSE(menuVideo());
  // The refusal has to survive the restart, which is why the time of the last menu video is kept
  // in the save data under lastDT.
  m.Restart();
  EXPECT_FALSE(menuVideo());
  m.phone.clock->Advance(1);
  EXPECT_TRUE(menuVideo());
}

TEST(AdSdk, AnUnreadableLastMenuVideoTimeEndsEveryMenuCheckAndStays) {
  Mediator m(
      DeviceFile({{"ad_provider", "vg=1"}, {"ad_opts", "video_on=1;rewardedvideo_on=1"}, {"video_opts", "vg_v=1"}},
                 {{"vg", Net()}}));
  auto* save = tessera::GameSaveData::Instance(*m.phone.world);
  // The text has the layout of a stored time, but month 13, day 45 and hour 99 do not exist. The
  // check at the end makes sure it is not replaced by the current time.
  save->SetData("lastDT", "2026-13-45 99:00:00");
  m.ads().ShowSwitchMenuVideo();
  m.ads().ShowSwitchMenuVideo();
  EXPECT_EQ(m.ads().GetCurrentVideo(), nullptr);
  EXPECT_EQ(save->GetData("lastDT"), "2026-13-45 99:00:00");
}

TEST(AdSdk, TheFirstBannerToLoadStaysUntilAnInterstitialOpens) {
  Mediator m(DeviceFile({{"ad_provider", "admob=1;fb=1"},
                         {"ad_opts", "banner_on=1;full_on=1"},
                         {"banner_opts", "admob_b=60;fb_b=40"},
                         {"full_opts", "admob_f=1"},
                         {"fb_ids", "fb_b=FB"}},
                        {{"admob", Net(0.1)}, {"fb", Net(1.5)}}));
  // admob's banner loads in 0.1 seconds and fb's in 1.5, so by now both are ready. admob is on
  // screen because it came first, not because it weighs more.
  m.phone.Seconds(2);
  ASSERT_NE(m.ads().currentBanner, nullptr);
  EXPECT_EQ(m.ads().currentBanner->ToString(), "admob");
  EXPECT_TRUE(m.phone.Journal("fb", "showBanner").empty());
  const auto shows = m.phone.Journal("admob", "showBanner").size();
  const auto hides = m.phone.Journal("admob", "hideBanner").size();
  m.ads().ShowBanner();  // admob again or fb: fb is ready now too
  // The draw may pick either network, so the counts are compared only if admob came up again: a
  // banner already on screen is then neither hidden nor shown anew.
  if (m.ads().currentBanner->ToString() == "admob") {
    EXPECT_EQ(m.phone.Journal("admob", "showBanner").size(), shows);
    EXPECT_EQ(m.phone.Journal("admob", "hideBanner").size(), hides);
  }
  m.ads().ShowInterstitial();
  m.phone.Seconds(4);
  ASSERT_TRUE(m.phone.Showing("DeviceInterstitial"));
  EXPECT_EQ(m.ads().currentBanner, nullptr);
  EXPECT_FALSE(m.phone.Showing("DeviceBanner"));
  m.phone.Click("BtnAdClose");
  m.phone.Seconds(2);
  // Closing the interstitial brings a banner back, but either network may supply it, so only its
  // presence is checked.
  EXPECT_NE(m.ads().currentBanner, nullptr);
  EXPECT_TRUE(m.phone.Showing("DeviceBanner"));
}

TEST(AdSdk, TheShareLinkIsTheLastUrlOfFbShareOrTheBuiltInOne) {
  // A null entry leaves fb_share unset and gives the built-in link. An empty last url still counts
  // as set, so the result is empty and not the built-in link.
  const std::pair<const char*, const char*> cases[] = {{nullptr, AdSdk::kDefaultShareUrl},
                                                       {"url=https://a.example/x", "https://a.example/x"},
                                                       {"url=https://a;url=", ""}};
  for (const auto& [param, expected] : cases) {
    nlohmann::json params = {{"ad_provider", "admob=0"}};
    if (param) params["fb_share"] = param;
    Mediator m(DeviceFile(params));
    EXPECT_EQ(m.ads().GetFbShareUrl(), expected);
  }
}

TEST(AdSdk, WithoutTheDeviceTheMediatorStaysInertAndWritesNoJournal) {
  Mediator m(nullptr);
  m.Play();
  m.ads().ShowSmartInterstitial();
  m.ads().ShowRewardedVideo();
  m.ads().ShowSwitchMenuVideo();
  m.ads().OnPause();
  m.ads().OnResume();
  m.ads().SentToBack();
  m.phone.Seconds(4);
  EXPECT_FALSE(m.ads().HasConfiguration());
  EXPECT_FALSE(m.ads().canWatchVideo());
  EXPECT_EQ(m.ads().GetCurrentVideo(), nullptr);
  EXPECT_EQ(m.ads().GetFbShareUrl(), AdSdk::kDefaultShareUrl);
  EXPECT_EQ(m.phone.Overlay(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(m.phone.JournalFile()));
}

TEST(AdSdk, StartUpReachesThePhoneInOrderAndSendToBackMovesTheTask) {
  Mediator m(DeviceFile({{"ad_provider", "admob=0"}}));
  m.ads().Init(nullptr);  // a second start only logs
  m.ads().SentToBack();
  std::vector<std::string> calls;
  // Read straight from the file because the order between different services matters here.
  // Parameter lookups are left out of the list, so it does not depend on how many the parse makes.
  std::ifstream in(m.phone.JournalFile());
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["call"] != "getConfigParams")
      calls.push_back(j["service"].get<std::string>() + "." + j["call"].get<std::string>());
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"analytics.init", "analytics.setDebugMode", "online.updateOnlineConfig",
                                             "online.setDebugMode", "activity.moveTaskToBack"}));
}

}  // namespace
