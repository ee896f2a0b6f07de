/*
 * Plays levels, buttons and the back key on a headless game whose phone, ad networks and online
 * parameters come from a small JSON description, then checks what the player sees and what the
 * phone recorded. Each test calls Start first, since the driver exists only from then on, and lets
 * frames pass so that parameters and ads can load in game time. Results are read from two sides:
 * the overlay's parts in the scene, and the journal the phone writes into the driver's data
 * folder. That folder goes with the driver, so the journal must be read before TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "../LevelBot.h"
#include "engine/driver/Runtime.h"
#include "engine/uigfx/Text.h"
#include "game/ads/AdSdk.h"
#include "game/ui/UIHome.h"
#include "game/ui/UIQuitWindow.h"
#include "game/ui/UITipDailyLogin.h"
#include "game/ui/UITipGetGift.h"
#include "game/ui/UITipVideoOpen.h"
#include "game/ui/UITipVideoUnavailable.h"
#include "sdk/device/DeviceOverlay.h"

namespace {

using engine::Vec2;
using tessera::e2e::FinishWin;
using tessera::e2e::GameDriver;
using tessera::e2e::SolveOpenLevel;
using tessera::e2e::Visible;

// The whole game on the simulated phone described by `device`.
struct OnPhone : ::testing::Test {
  std::filesystem::path file;
  std::unique_ptr<GameDriver> d;

  // The process id and test name keep the device files of tests running in parallel apart. A null
  // `device` writes no file and passes nullopt, so the game runs without the simulated phone.
  void Start(const nlohmann::json& device) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    file = std::filesystem::temp_directory_path() /
           ("tessera-device-" + std::to_string(::getpid()) + "-" + info->name() + ".json");
    if (!device.is_null()) std::ofstream(file) << device.dump();
    d = std::make_unique<GameDriver>(7, device.is_null() ? std::nullopt : std::optional(file));
  }
  // Ends the run before its device file goes. Removing a file that was never written is no error,
  // so a test started with a null device needs no special case.
  void TearDown() override {
    d.reset();
    std::filesystem::remove(file);
  }
  tessera::UIControl& c() { return d->Control(); }
  tessera::AdSdk& ads() { return *tessera::AdSdk::Instance(d->World()); }

  // Reads the whole journal again on each call, one JSON object per line, and keeps the matching
  // lines in file order. A missing file gives an empty list, just like a journal without a match.
  std::vector<nlohmann::json> Journal(const std::string& service, const std::string& call) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(d->DataDir() / "device-journal.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["service"] == service && j["call"] == call) lines.push_back(std::move(j));
    }
    return lines;
  }
  // Null stands for three cases: no overlay in the world, no such part, or a part that is not
  // active. A check for nullptr therefore means "not on screen", not "never created".
  engine::SceneObject* Overlay(const char* part) {
    sdk::DeviceOverlay* o = sdk::DeviceOverlay::Find(d->World());
    engine::SceneObject* p = o ? o->Object().FindDeep(part) : nullptr;
    return p && p->ActiveInHierarchy() ? p : nullptr;
  }
  // Takes the middle of the rectangle in local space before converting, so the pivot does not
  // matter: a minimum of (-20, -10) and a size of (100, 40) give the local point (30, 10).
  static Vec2 Center(const engine::SceneObject& o) {
    return GameDriver::ToCanvas(o.LocalToWorld(o.RectMin() + o.RectSize() * 0.5f));
  }
  void Tap(const engine::SceneObject& o) {
    const Vec2 at = Center(o);
    d->Press(at);
    d->Release(at);
  }
  // Frames until `part` of the overlay is on screen, at most `seconds`.
  engine::SceneObject* WaitFor(const char* part, double seconds) {
    // 60 frames make a second because the driver steps 1/60 s; 4 seconds are at most 240 frames.
    // The part is looked for before each frame and once more after the last, so one that is
    // already up costs no frame.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (engine::SceneObject* p = Overlay(part)) return p;
      d->Frames(1);
    }
    return Overlay(part);
  }
  void Shot(const char* name) {
    if (const char* dir = std::getenv("TESSERA_SHOTS"))
      engine::SaveScreenshot(d->World(), std::string(dir) + "/" + name);
  }
  // The frames before and after the tap give the dialog time to open and to close; a tap on the
  // home screen needs it out of the way.
  void DismissDailyLogin() {
    d->Frames(40);
    ASSERT_TRUE(Visible(c().uiTipDailyLogin));
    Tap(*c().uiTipDailyLogin->Object().FindDeep("BtnClose"));
    d->Frames(45);
  }
};

// Nests the parameters under "online" and puts the networks beside it: {"online": {"params":
// {...}}, "networks": {...}}.
nlohmann::json Device(nlohmann::json params, nlohmann::json networks) {
  return {{"online", {{"params", std::move(params)}}}, {"networks", std::move(networks)}};
}

TEST_F(OnPhone, InterstitialsOnEverySecondPlayShowOnceAfterTheSecondWin) {
  Start(Device({{"ad_provider", "admob=1"},
                {"ad_opts", "full_on=1"},
                {"full_opts_extra", "times=2;full_seq=f"},
                {"full_opts", "admob_f=100"},
                {"admob_ids", "admob_f=ca-app-pub-test/interstitial"}},
               {{"admob", {{"fills", true}, {"loadDelay", 0.5}}}}));
  d->Frames(60 * 3);  // the online parameters, the adapter, its first load
  ASSERT_TRUE(ads().HasConfiguration());

  ASSERT_TRUE(d->Open("normal", 1, 1));
  ASSERT_TRUE(SolveOpenLevel(*d));
  // The first win must stay without an ad for the full 240 frames, which pass before FinishWin
  // answers any dialog.
  EXPECT_EQ(WaitFor("DeviceInterstitial", 4), nullptr);
  ASSERT_TRUE(FinishWin(*d));

  ASSERT_TRUE(d->Open("normal", 1, 2));
  ASSERT_TRUE(SolveOpenLevel(*d));
  engine::SceneObject* ad = WaitFor("DeviceInterstitial", 4);
  ASSERT_NE(ad, nullptr);
  Shot("interstitial.png");
  EXPECT_EQ(ad->FindDeep("Label")->GetComponent<engine::Text>()->GetText(),
            "AdMob interstitial\nca-app-pub-test/interstitial");
  // The player closes the ad with its button; the game behind goes on to its result.
  Tap(*Overlay("BtnAdClose"));
  EXPECT_EQ(Overlay("DeviceInterstitial"), nullptr);
  ASSERT_TRUE(FinishWin(*d));

  // The journal covers both wins, so a single entry also shows that the first win never asked the
  // network for an ad.
  const auto shows = Journal("admob", "showInterstitial");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_TRUE(shows[0]["shown"].get<bool>());
  EXPECT_EQ(Journal("admob", "close").size(), 1u);
}

TEST_F(OnPhone, TheHomeVideoButtonPlaysARewardedVideoToItsEndAndTheCapStopsTheNext) {
  Start(Device({{"ad_provider", "vg=1"},
                {"ad_opts", "rewardedvideo_on=1"},
                {"full_opts_extra", "video_cap=1"},
                {"video_opts", "vg_v=1"}},
               {{"vg", {{"fills", true}, {"loadDelay", 0.5}, {"videoSeconds", 3}}}}));
  DismissDailyLogin();
  d->Frames(60 * 3);
  ASSERT_TRUE(ads().IsVideoReady());

  Tap(*c().uihome->Object().FindDeep("BtnVideo"));
  engine::SceneObject* video = WaitFor("DeviceVideo", 1);
  ASSERT_NE(video, nullptr);
  // Half a second into the 3 second video about 2.5 s remain, and the label still reads 3. The 180
  // frames further down carry it past the end, where it stays up until its close button is tapped.
  d->Frames(30);
  Shot("rewarded-video.png");
  EXPECT_EQ(video->FindDeep("Countdown")->GetComponent<engine::Text>()->GetText(), "Reward in 3 s");
  d->Frames(60 * 3);
  EXPECT_EQ(video->FindDeep("Countdown")->GetComponent<engine::Text>()->GetText(), "Reward earned");
  Tap(*Overlay("BtnVideoClose"));
  EXPECT_EQ(Overlay("DeviceVideo"), nullptr);

  const auto finished = Journal("vg", "finished");
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_TRUE(finished[0]["completed"].get<bool>());
  EXPECT_EQ(Journal("vg", "reward").size(), 1u);
  // The controller has taken the finished video and offers its hint.
  EXPECT_EQ(ads().GetCurrentVideo(), nullptr);
  ASSERT_TRUE(Visible(c().uiTipGetGift));
  d->Frames(30);
  Tap(*c().uiTipGetGift->Object().FindDeep("BtnOK"));

  // The cap of 1 allowed that one video; the button now says there is none.
  d->Frames(60);
  // This dialog may or may not have come up by now, so it is closed only when visible.
  if (Visible(c().uiTipVideoOpen)) Tap(*c().uiTipVideoOpen->Object().FindDeep("BtnClose"));
  d->Frames(45);
  Tap(*c().uihome->Object().FindDeep("BtnVideo"));
  d->Frames(45);
  EXPECT_TRUE(Visible(c().uiTipVideoUnavailable));
  EXPECT_EQ(Overlay("DeviceVideo"), nullptr);
  // Still the one call from the first video: the second press was turned down before it reached
  // the network.
  EXPECT_EQ(Journal("vg", "playAdWithOptions").size(), 1u);
}

// As on a phone, the back key during a full-screen ad is the ad's: it closes an interstitial, and a video
// only once it has played to its end; the home screen behind never hears it, so no quit window opens.
// While the phone's interstitial, video or share sheet is up, every touch is the overlay's: a drag that
// would place a piece beneath it leaves the piece in the tray. With the overlay gone, the same drag places it.
TEST_F(OnPhone, AFullScreenOverlayTakesEveryTouch) {
  Start(Device({{"ad_provider", "admob=1"}}, {{"admob", {{"fills", true}}}}));
  DismissDailyLogin();
  ASSERT_TRUE(d->Open("normal", 1, 1));
  d->Frames(30);
  sdk::DeviceOverlay& overlay = sdk::DeviceOverlay::Get(d->World());
  struct Case {
    const char* part;
    std::function<void()> show;
    std::function<void()> hide;
  };
  // The overlay is driven directly, so no ad has to load. Each case leaves in its own way: the
  // interstitial by its button, the video by itself as frames pass, the share sheet by a call.
  const Case cases[] = {
      {"DeviceInterstitial", [&] { overlay.ShowInterstitial("test", {}, {}); }, [&] { Tap(*Overlay("BtnAdClose")); }},
      {"DeviceVideo", [&] { overlay.ShowVideo("test", 600, false, 1.0, {}); }, [&] { d->Frames(60); }},
      {"DeviceShareSheet", [&] { overlay.ShowShareSheet("https://example.com/share"); },
       [&] { overlay.HideShareSheet(); }},
  };
  tessera::UIBlockContainer& piece = *d->Pieces().front();
  const tessera::UIBlock& home = *d->HomeCells(piece).front();
  // Noted once before the first overlay; each case compares with it, so a shift in one case would
  // also show in the next.
  const Vec2 rest = piece.Object().WorldPosition();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    c.show();
    ASSERT_NE(WaitFor(c.part, 1), nullptr);
    d->DragPieceTo(piece, home.columnIndex, home.rowIndex);
    d->Frames(30);
    EXPECT_EQ(piece.Object().WorldPosition(), rest) << "the piece never moved";
    EXPECT_EQ(d->Game().play->board.CoveredBy(home.columnIndex, home.rowIndex), 0) << "nothing was placed";
    c.hide();
    d->Frames(2);
    ASSERT_EQ(Overlay(c.part), nullptr);
  }
  // The control for the loop above: without it, a drag that missed the piece or its cell would
  // pass every case.
  d->DragPieceTo(piece, home.columnIndex, home.rowIndex);
  d->Frames(30);
  EXPECT_EQ(d->Game().play->board.CoveredBy(home.columnIndex, home.rowIndex), piece.id)
      << "without an overlay the same drag places the piece";
}

TEST_F(OnPhone, TheBackKeyDuringAFullScreenAdIsTheAdsNotTheGames) {
  Start(Device({{"ad_provider", "admob=1;vg=1"},
                {"ad_opts", "full_on=1;rewardedvideo_on=1"},
                {"full_opts", "admob_f=100"},
                {"admob_ids", "admob_f=ca-app-pub-test/interstitial"},
                {"full_opts_extra", "video_cap=5"},
                {"video_opts", "vg_v=1"}},
               {{"admob", {{"fills", true}, {"loadDelay", 0.5}}},
                {"vg", {{"fills", true}, {"loadDelay", 0.5}, {"videoSeconds", 2}}}}));
  DismissDailyLogin();
  d->Frames(60 * 3);
  auto back = [&] {
    engine::ScriptCommand key;
    key.kind = engine::ScriptCommand::Kind::Back;
    d->Player().Play(key);
    d->Frames(2);
  };

  ads().ShowInterstitial();
  ASSERT_NE(WaitFor("DeviceInterstitial", 4), nullptr);
  back();
  EXPECT_EQ(Overlay("DeviceInterstitial"), nullptr);
  EXPECT_EQ(Journal("admob", "close").size(), 1u);
  d->Frames(30);
  EXPECT_FALSE(Visible(c().uiQuitWindow));

  ASSERT_TRUE(ads().IsVideoReady());
  ads().ShowRewardedVideo();
  ASSERT_NE(WaitFor("DeviceVideo", 1), nullptr);
  back();
  EXPECT_NE(Overlay("DeviceVideo"), nullptr) << "a video still playing ignores the back key";
  // 130 frames are about 2.17 s, just past the video's 2 seconds, so this time the back key may
  // close it.
  d->Frames(60 * 2 + 10);
  back();
  EXPECT_EQ(Overlay("DeviceVideo"), nullptr);
  const auto finished = Journal("vg", "finished");
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_TRUE(finished[0]["completed"].get<bool>());
  EXPECT_FALSE(Visible(c().uiQuitWindow));

  // With no ad up the key is the game's again.
  d->Frames(45);
  // The finished video has brought up the gift dialog. It is answered first, so that the last back
  // key meets the home screen and opens the quit window.
  ASSERT_TRUE(Visible(c().uiTipGetGift));
  Tap(*c().uiTipGetGift->Object().FindDeep("BtnOK"));
  d->Frames(45);
  back();
  d->Frames(45);
  EXPECT_TRUE(Visible(c().uiQuitWindow));
}

TEST_F(OnPhone, WithoutADeviceFileAWonLevelShowsNoAdAndNothingIsJournaled) {
  Start(nullptr);
  d->Frames(60 * 3);
  EXPECT_FALSE(ads().HasConfiguration());
  EXPECT_FALSE(ads().canWatchVideo());
  ASSERT_TRUE(d->Open("normal", 1, 2));
  ASSERT_TRUE(SolveOpenLevel(*d));
  d->Frames(60 * 4);
  // Asks for the overlay itself and not one of its parts, so even a hidden one would fail here.
  EXPECT_EQ(sdk::DeviceOverlay::Find(d->World()), nullptr);
  ASSERT_TRUE(FinishWin(*d));
  // Looks for the file directly, because Journal() returns the same empty list for a missing file
  // and for one without matches.
  EXPECT_FALSE(std::filesystem::exists(d->DataDir() / "device-journal.jsonl"));
}

}  // namespace
