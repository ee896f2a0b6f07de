/*
 * Runs the whole game against a loopback promotion server and plays its cross-promotion dialogs by
 * taps, back presses and direct calls. The fixture fills the server, starts a game, waits in real
 * time until the downloads are over and hooks the own provider's event callback. Tests then act
 * through scripts and check three things: what is visible, which events arrived and which links
 * the phone's journal holds. Tests that need other online parameters call Start again, which
 * replaces the game but not the provider pointer or the event hook; they reach the dialogs through
 * the new game's Control() instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/driver/Runtime.h"
#include "engine/driver/Script.h"
#include "engine/input/Input.h"
#include "engine/platform/AppTask.h"
#include "engine/ui/Button.h"
#include "engine/uigfx/Image.h"
#include "game/ads/AdSdk.h"
#include "game/ads/AssetDownloader.h"
#include "game/ads/SelfAd.h"
#include "game/ads/SelfAdInterstitial.h"
#include "game/ads/SelfAdQuitDialog.h"
#include "game/ads/SelfAdWrapper.h"
#include "game/ads/Utils.h"
#include "game/ui/UIQuitWindow.h"
#include "game/ui/UITipDailyLogin.h"
#include "tests/e2e/LevelBot.h"
#include "tests/game/ads/PromoServer.h"

namespace tessera {
namespace {

using Event = AdBase::AdEvent;

// Null counts as not visible, so a test can pass a dialog pointer without checking it first.
bool Visible(const engine::Component* c) { return c && c->Object().ActiveInHierarchy(); }
bool Visible(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }

// The simulated phone with the online parameters that make the own cross-promotion a provider.
nlohmann::json OwnPhone(const test::PromoServer& promo, const std::string& providers = "own=1") {
  // With "admob=1" as providers the same phone runs without the own provider.
  return {{"promo", promo.server.Url("/")},
          {"online", {{"params", {{"ad_provider", providers}, {"ad_opts", "full_on=1"}, {"full_opts", "own_f=1"}}}}}};
}

// The whole game on the simulated phone, its mediator running the own provider against a loopback
// server, played by taps at screenshot coordinates.
class PromoDialogs : public ::testing::Test {
 protected:
  PromoDialogs() {
    for (const char* name : {"a1.png", "a0.png", "al.png", "b1.png", "b2.png", "bl.png", "i1.png", "i2.png"}) {
      promo.pictures[name] = test::PngBytes();
    }
    // Configuration and pictures must be in place before Start, which already fetches them while
    // it waits.
    promo.conf = test::TwoAppConf();
    Start(OwnPhone(promo));
    for (AdBase* ad : AdSdk::Instance(d->World())->adList) {
      if (auto* own = dynamic_cast<SelfAdWrapper*>(ad)) wrapper = own;
    }
    if (!wrapper) return;
    // The mediator keeps getting the events; the test hears them too.
    wrapper->eventCallback = [this, forward = wrapper->eventCallback](AdBase* ad, Event e) {
      // Recorded before it is forwarded, so an event sent from inside the mediator's own handling
      // still lands after the one that caused it.
      events.push_back(e);
      if (forward) forward(ad, e);
    };
  }
  ~PromoDialogs() override {
    // The game ends before the device file it was started with is removed.
    d.reset();
    std::filesystem::remove(deviceFile);
  }
  // A new game on the phone `device`, run until its own provider is ready (or never is).
  void Start(const nlohmann::json& device) {
    // The old game is gone before the device file is rewritten and the new one is built, so two
    // games never run side by side.
    d.reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep test processes running in parallel apart; a second Start
    // in the same test reuses the path and overwrites the file.
    deviceFile = std::filesystem::temp_directory_path() /
                 ("tessera-promo-" + std::to_string(::getpid()) + "-" + info->name() + ".json");
    std::ofstream(deviceFile) << device.dump();
    d = std::make_unique<e2e::GameDriver>(7, deviceFile);
    // Only the first provider is looked at. If it is the own one, its interstitial must be loaded;
    // any other provider passes at once, and just the downloads are waited for. The result is
    // dropped, so a provider that never gets ready shows up in the test's own checks.
    RealTimeUntil([&] {
      AdSdk& sdk = *AdSdk::Instance(d->World());
      return !sdk.adList.empty() &&
             (!dynamic_cast<SelfAdWrapper*>(sdk.adList.front()) || sdk.adList.front()->IsInterstitalLoaded()) &&
             !AssetDownloader::Instance(d->World())->isRunning;
    });
  }
  // Frames with a little wall time between them, for the network.
  bool RealTimeUntil(const std::function<bool()>& done) {
    // The 3000 frames with 2 ms of sleep each give the network at least 6 seconds before the wait
    // is given up.
    for (int frame = 0; frame < 3000; ++frame) {
      if (done()) return true;
      d->Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void Play(const std::string& script) {
    const auto parsed = engine::ParseScript(script);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_TRUE(d->Player().Play(parsed.commands));
  }
  // Where a designer wants to look at the dialogs: TESSERA_SHOTS=DIR.
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("TESSERA_SHOTS")) Play("screenshot " + std::string(dir) + "/" + name + ".png");
  }
  // The links the phone was asked to open.
  std::vector<std::string> OpenedLinks() {
    std::vector<std::string> links;
    // The journal is read from its start at each call, so the result holds every link since the
    // journal began, not just those of the last tap.
    std::ifstream in(d->DataDir() / "device-journal.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line);
      if (j["service"] == "activity" && j["call"] == "openLink") links.push_back(j["url"]);
    }
    return links;
  }
  SelfAdInterstitial& Interstitial() { return *wrapper->uiInterstitial; }
  SelfAdQuitDialog& QuitDialog() { return *d->Control().uiAdQuit; }
  const engine::AppTask& Task() { return *d->World().Service<engine::AppTask>(); }
  // Home alone and clickable: past the new day's login dialog.
  void SettleOnHome() {
    // The dialog may need some frames to come up. The back press is meant for it: on a bare home
    // screen the same key would open the quit dialog.
    if (!Visible(d->Control().uiTipDailyLogin)) d->Frames(50);
    Play("back\nwait 0.5");
  }

  test::PromoServer promo;
  std::filesystem::path deviceFile;
  std::unique_ptr<e2e::GameDriver> d;
  SelfAdWrapper* wrapper = nullptr;
  std::vector<Event> events;
};

TEST_F(PromoDialogs, TheInterstitialShowsATaggedPictureWhoseTapOpensTheStoreAndClosesOnce) {
  ASSERT_TRUE(wrapper->uiInterstitial) << "the scene holds the interstitial";
  wrapper->ShowInterstitial();
  // No frame has run yet, so the opened event must come from within ShowInterstitial itself.
  EXPECT_EQ(events, std::vector<Event>{Event::interstitial_opened});
  Play("wait 0.5");
  ASSERT_TRUE(Visible(&Interstitial()));
  ASSERT_TRUE(Interstitial().adUnit);
  Shot("interstitial");
  // The sprite on screen has to be the picture of the chosen unit, the same unit whose link the
  // tap below must open.
  EXPECT_EQ(Interstitial().uiAdImage->SpriteName(), Interstitial().adUnit->assetName);
  EXPECT_TRUE(Visible(Interstitial().uiAdImage));
  EXPECT_TRUE(Visible(&Interstitial().uiCloseBtn->Object()));
  // The tag is drawn at random, so one of the three names is accepted here; that each of them
  // turns up is checked by the next test.
  const std::set<std::string> tags{"ad_tip_hot", "ad_tip_new", "ad_tip_free"};
  EXPECT_EQ(tags.count(Interstitial().uiAdTag->SpriteName()), 1u) << Interstitial().uiAdTag->SpriteName();

  Play("tap 360 700\nwait 0.2");
  // Comparing the whole list also proves that one tap opens one link, not two.
  EXPECT_EQ(OpenedLinks(), std::vector<std::string>{Interstitial().adUnit->url});
  EXPECT_TRUE(Visible(&Interstitial())) << "the picture tap leaves the dialog open";

  Play("tap 630 110\nwait 0.5");  // the close button, top right
  EXPECT_FALSE(Visible(&Interstitial()));
  // The complete sequence is compared, so a second closed event or a repeated opened event would
  // fail here.
  EXPECT_EQ(events, (std::vector<Event>{Event::interstitial_opened, Event::interstitial_closed}));

  // The back key closes it the same way.
  wrapper->ShowInterstitial();
  Play("wait 0.5\nback\nwait 0.5");
  EXPECT_FALSE(Visible(&Interstitial()));
  EXPECT_EQ(std::count(events.begin(), events.end(), Event::interstitial_closed), 2);
}

TEST_F(PromoDialogs, EveryTagIsDrawnAcrossShowings) {
  std::set<std::string> seen;
  // If the three tags are equally likely, the chance that 30 draws leave out a given one is
  // (2/3)^30, about 5 in a million.
  for (int i = 0; i < 30; ++i) {
    wrapper->ShowInterstitial();
    d->Frames(3);
    seen.insert(Interstitial().uiAdTag->SpriteName());
    Interstitial().OnClose();
    // Lets the close animation run out before the next showing.
    d->Frames(30);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"ad_tip_hot", "ad_tip_new", "ad_tip_free"}));
}

TEST_F(PromoDialogs, ACloseCutShortByHidingDoesNotKeepTheNextShowingOpen) {
  wrapper->ShowInterstitial();
  d->Frames(3);
  Interstitial().OnClose();
  // Two frames are too few for the close animation to finish, so the hiding below catches it
  // halfway. The next showing must start afresh and still obey the back key.
  d->Frames(2);
  Interstitial().Object().SetActive(false);  // hidden from outside while its close animation runs
  wrapper->ShowInterstitial();
  d->Frames(3);
  Play("back\nwait 0.5");
  EXPECT_FALSE(Visible(&Interstitial()));
}

TEST_F(PromoDialogs, WithoutAPictureNoInterstitialOpensAndNoEventIsSent) {
  // Emptied after Start has seen the provider loaded, so the showing itself has to notice that no
  // picture is left.
  SelfAd::Instance(d->World())->portraitSelfAdUnitList.clear();
  wrapper->ShowInterstitial();
  d->Frames(5);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(Visible(&Interstitial()));
}

TEST_F(PromoDialogs, WithoutAnInterstitialInTheSceneOneIsBuiltFromTheTemplateAndKept) {
  // A parent of its own, without an interstitial below it, makes Init find none. This second
  // wrapper is separate from the mediator's, and its events do not reach the fixture's list.
  engine::SceneObject* bare = d->World().CreateObject("BareCanvas", d->World().Find("Canvas"));
  SelfAdWrapper own(d->World());
  own.Init(bare, nullptr, nullptr);
  ASSERT_EQ(own.uiInterstitial, nullptr);
  own.ShowInterstitial();
  ASSERT_NE(own.uiInterstitial, nullptr);
  EXPECT_EQ(own.uiInterstitial->Object().Parent(), bare);
  d->Frames(3);
  EXPECT_TRUE(Visible(own.uiInterstitial->uiAdImage));
  SelfAdInterstitial* built = own.uiInterstitial;
  built->OnClose();
  d->Frames(30);
  // The second showing must take the object built by the first; the count below would be 2 if each
  // showing built another.
  own.ShowInterstitial();
  EXPECT_EQ(own.uiInterstitial, built);
  EXPECT_EQ(bare->GetComponentsInChildren<SelfAdInterstitial>(true).size(), 1u);
}

TEST_F(PromoDialogs, BackOnHomeShowsTheQuitDialogWhoseLeaveButtonEndsTheProgram) {
  // Precondition for the whole test: without this switch the back key would not lead to the
  // promotion dialog.
  ASSERT_TRUE(AdSdk::Instance(d->World())->showSelfAd);
  SettleOnHome();
  Play("back\nwait 0.5");
  ASSERT_TRUE(Visible(&QuitDialog()));
  // The two quit windows exclude each other, so the plain one must stay hidden.
  EXPECT_FALSE(Visible(d->Control().uiQuitWindow));
  EXPECT_TRUE(Visible(QuitDialog().uiChild));
  EXPECT_EQ(QuitDialog().uiAdImage->SpriteName(), QuitDialog().adUnit->assetName);
  Shot("quit");

  Play("back\nwait 0.5");
  EXPECT_TRUE(Visible(&QuitDialog())) << "the back key does not close it";
  Play("tap 360 620\nwait 0.2");
  EXPECT_EQ(OpenedLinks(), std::vector<std::string>{QuitDialog().adUnit->url});
  Play("tap 220 1040\nwait 0.5");  // stay
  EXPECT_FALSE(Visible(&QuitDialog()));
  // Staying must close the dialog without asking the app to end.
  EXPECT_FALSE(Task().QuitRequested());

  Play("back\nwait 0.5\ntap 500 1040");  // leave
  EXPECT_TRUE(Task().QuitRequested());
  // Read after the quit request. The 30 further frames the script asks for must then leave the
  // counter where it is.
  const auto frame = d->World().Clock().FrameCount();
  Play("frames 30");
  EXPECT_EQ(d->World().Clock().FrameCount(), frame) << "the frame loop stops once the app asked to end";
}

TEST_F(PromoDialogs, ABrokenOrMissingQuitPictureGivesThePlainQuitWindow) {
  struct Case {
    std::string name;
    std::string providers;
    bool breakPictures;  // the cached pictures are overwritten with text
  };
  const Case cases[] = {{"without the own provider", "admob=1", false}, {"with broken cached pictures", "own=1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own game, because the provider list is read from the device file.
    Start(OwnPhone(promo, c.providers));
    if (c.breakPictures) {
      for (const auto& unit : SelfAd::Instance(d->World())->portraitSelfAdUnitList) {
        // Start has already finished the downloads, so assetUrl is a cached file and the damage is
        // met only when the dialog opens the picture. Every portrait picture is overwritten, since
        // any of them may be drawn.
        for (const auto& asset : unit->assets) std::ofstream(asset->assetUrl, std::ios::binary) << "garbage";
      }
    }
    SettleOnHome();
    Play("back\nwait 0.5");
    EXPECT_TRUE(Visible(d->Control().uiQuitWindow));
    EXPECT_FALSE(Visible(d->Control().uiAdQuit));
  }
}

// Winning levels through real input: with interstitials on every second play and only the own
// provider, the second win brings the cross-promotion interstitial with its tag.
TEST_F(PromoDialogs, TheSecondWonLevelBringsTheOwnInterstitial) {
  Start({{"promo", promo.server.Url("/")},
         {"online",
          {{"params",
            {{"ad_provider", "own=1"},
             {"ad_opts", "full_on=1"},
             {"full_opts_extra", "times=2;full_seq=f"},
             {"full_opts", "own_f=100"}}}}}});
  ASSERT_TRUE(d->Open("normal", 1, 1));
  ASSERT_TRUE(e2e::SolveOpenLevel(*d));
  // 240 frames give an interstitial ample time to appear; after the first win it must not.
  d->Frames(60 * 4);
  EXPECT_FALSE(Visible(d->Control().uiAdInterstitial));
  ASSERT_TRUE(e2e::FinishWin(*d));

  ASSERT_TRUE(d->Open("normal", 1, 2));
  ASSERT_TRUE(e2e::SolveOpenLevel(*d));
  // Waits for up to the same 240 frames, but stops as soon as the interstitial is up.
  for (int i = 0; i < 60 * 4 && !Visible(d->Control().uiAdInterstitial); ++i) d->Frames(1);
  ASSERT_TRUE(Visible(d->Control().uiAdInterstitial));
  d->Frames(30);
  Shot("own-interstitial-after-win");
  const std::set<std::string> tags{"ad_tip_hot", "ad_tip_new", "ad_tip_free"};
  EXPECT_EQ(tags.count(d->Control().uiAdInterstitial->uiAdTag->SpriteName()), 1u);
  Play("tap 360 700\nwait 0.2");
  EXPECT_EQ(OpenedLinks(), std::vector<std::string>{d->Control().uiAdInterstitial->adUnit->url});
}

}  // namespace
}  // namespace tessera
