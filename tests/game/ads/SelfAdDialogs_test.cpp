#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "engine/driver/Runtime.h"
#include "engine/driver/Script.h"
#include "engine/input/Input.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/AppLifecycle.h"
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
#include "tests/engine/storage/TempDirectory.h"
#include "tests/game/ads/PromoServer.h"
#include "tests/game/app/GameFixture.h"

namespace tessera {
namespace {

using Event = AdBase::AdEvent;

struct RecordedLinks : engine::LinkOpener {
  std::vector<std::string> opened;
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

bool Visible(const engine::Component* c) { return c && c->Object().ActiveInHierarchy(); }
bool Visible(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }

// The whole game with the cross-promotion provider started against a loopback server, played by taps
// at screenshot coordinates.
class PromoDialogs : public ::testing::Test {
 protected:
  PromoDialogs() {
    for (const char* name : {"a1.png", "a0.png", "al.png", "b1.png", "b2.png", "bl.png", "i1.png", "i2.png"}) {
      promo.pictures[name] = test::PngBytes();
    }
    promo.conf = test::TwoAppConf();
    game.world->Global<SelfAdDefine>() = promo.Define();
    auto recorded = std::make_unique<RecordedLinks>();
    links = recorded.get();
    game.world->Provide<engine::LinkOpener>(std::move(recorded));
    player = std::make_unique<engine::ScriptPlayer>(*game.world, test::Game::kStep);
    wrapper = std::make_unique<SelfAdWrapper>(*game.world);
    wrapper->Init(game.world->Find("Canvas"), nullptr, [this](AdBase*, Event e) { events.push_back(e); });
    EXPECT_TRUE(RealTimeUntil([&] { return wrapper->IsInterstitalLoaded() && !Downloader().isRunning; }));
  }
  AssetDownloader& Downloader() { return *AssetDownloader::Instance(*game.world); }
  // Frames with a little wall time between them, for the network.
  bool RealTimeUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 3000; ++frame) {
      if (done()) return true;
      game.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void Play(const std::string& script) {
    const auto parsed = engine::ParseScript(script);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_TRUE(player->Play(parsed.commands));
  }
  // Where a designer wants to look at the dialogs: TESSERA_SHOTS=DIR.
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("TESSERA_SHOTS")) Play("screenshot " + std::string(dir) + "/" + name + ".png");
  }
  SelfAdInterstitial& Interstitial() { return *wrapper->uiInterstitial; }
  SelfAdQuitDialog& QuitDialog() { return *game.Control().uiAdQuit; }
  // Home alone and clickable: past the new day's login dialog.
  void SettleOnHome() {
    game.Frames(50);
    Play("back\nwait 0.5");
  }

  test::PromoServer promo;
  test::Game game;
  RecordedLinks* links = nullptr;
  std::unique_ptr<engine::ScriptPlayer> player;
  std::unique_ptr<SelfAdWrapper> wrapper;
  std::vector<Event> events;
};

TEST_F(PromoDialogs, TheInterstitialShowsATaggedPictureWhoseTapOpensTheStoreAndClosesOnce) {
  ASSERT_TRUE(wrapper->uiInterstitial) << "the scene holds the interstitial";
  wrapper->ShowInterstitial();
  EXPECT_EQ(events, std::vector<Event>{Event::interstitial_opened});
  Play("wait 0.5");
  ASSERT_TRUE(Visible(&Interstitial()));
  ASSERT_TRUE(Interstitial().adUnit);
  Shot("interstitial");
  EXPECT_EQ(Interstitial().uiAdImage->SpriteName(), Interstitial().adUnit->assetName);
  EXPECT_TRUE(Visible(Interstitial().uiAdImage));
  EXPECT_TRUE(Visible(&Interstitial().uiCloseBtn->Object()));
  const std::set<std::string> tags{"ad_tip_hot", "ad_tip_new", "ad_tip_free"};
  EXPECT_EQ(tags.count(Interstitial().uiAdTag->SpriteName()), 1u) << Interstitial().uiAdTag->SpriteName();

  Play("tap 360 700\nwait 0.2");
  EXPECT_EQ(links->opened, std::vector<std::string>{Interstitial().adUnit->url});
  EXPECT_TRUE(Visible(&Interstitial())) << "the picture tap leaves the dialog open";

  Play("tap 630 110\nwait 0.5");  // the close button, top right
  EXPECT_FALSE(Visible(&Interstitial()));
  EXPECT_EQ(events, (std::vector<Event>{Event::interstitial_opened, Event::interstitial_closed}));

  // The back key closes it the same way.
  wrapper->ShowInterstitial();
  Play("wait 0.5\nback\nwait 0.5");
  EXPECT_FALSE(Visible(&Interstitial()));
  EXPECT_EQ(std::count(events.begin(), events.end(), Event::interstitial_closed), 2);
}

TEST_F(PromoDialogs, EveryTagIsDrawnAcrossShowings) {
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    wrapper->ShowInterstitial();
    game.Frames(3);
    seen.insert(Interstitial().uiAdTag->SpriteName());
    Interstitial().OnClose();
    game.Frames(30);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"ad_tip_hot", "ad_tip_new", "ad_tip_free"}));
}

TEST_F(PromoDialogs, ACloseCutShortByHidingDoesNotKeepTheNextShowingOpen) {
  wrapper->ShowInterstitial();
  game.Frames(3);
  Interstitial().OnClose();
  game.Frames(2);
  Interstitial().Object().SetActive(false);  // hidden from outside while its close animation runs
  wrapper->ShowInterstitial();
  game.Frames(3);
  Play("back\nwait 0.5");
  EXPECT_FALSE(Visible(&Interstitial()));
}

TEST_F(PromoDialogs, WithoutAPictureNoInterstitialOpensAndNoEventIsSent) {
  SelfAd::Instance(*game.world)->portraitSelfAdUnitList.clear();
  wrapper->ShowInterstitial();
  game.Frames(5);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(Visible(&Interstitial()));
}

TEST_F(PromoDialogs, WithoutAnInterstitialInTheSceneOneIsBuiltFromTheTemplateAndKept) {
  engine::SceneObject* bare = game.world->CreateObject("BareCanvas", game.world->Find("Canvas"));
  SelfAdWrapper own(*game.world);
  own.Init(bare, nullptr, nullptr);
  ASSERT_EQ(own.uiInterstitial, nullptr);
  own.ShowInterstitial();
  ASSERT_NE(own.uiInterstitial, nullptr);
  EXPECT_EQ(own.uiInterstitial->Object().Parent(), bare);
  game.Frames(3);
  EXPECT_TRUE(Visible(own.uiInterstitial->uiAdImage));
  SelfAdInterstitial* built = own.uiInterstitial;
  built->OnClose();
  game.Frames(30);
  own.ShowInterstitial();
  EXPECT_EQ(own.uiInterstitial, built);
  EXPECT_EQ(bare->GetComponentsInChildren<SelfAdInterstitial>(true).size(), 1u);
}

TEST_F(PromoDialogs, BackOnHomeShowsTheQuitDialogWhoseLeaveButtonEndsTheProgram) {
  AdSdk::Instance(*game.world)->showSelfAd = true;
  SettleOnHome();
  Play("back\nwait 0.5");
  ASSERT_TRUE(Visible(&QuitDialog()));
  EXPECT_FALSE(Visible(game.Control().uiQuitWindow));
  EXPECT_TRUE(Visible(QuitDialog().uiChild));
  EXPECT_EQ(QuitDialog().uiAdImage->SpriteName(), QuitDialog().adUnit->assetName);
  Shot("quit");

  Play("back\nwait 0.5");
  EXPECT_TRUE(Visible(&QuitDialog())) << "the back key does not close it";
  Play("tap 360 620\nwait 0.2");
  EXPECT_EQ(links->opened, std::vector<std::string>{QuitDialog().adUnit->url});
  Play("tap 220 1040\nwait 0.5");  // stay
  EXPECT_FALSE(Visible(&QuitDialog()));
  EXPECT_FALSE(game.world->Service<engine::AppLifecycle>()->QuitRequested());

  Play("back\nwait 0.5\ntap 500 1040");  // leave
  EXPECT_TRUE(game.world->Service<engine::AppLifecycle>()->QuitRequested());
  const auto frame = game.world->Clock().FrameCount();
  Play("frames 30");
  EXPECT_EQ(game.world->Clock().FrameCount(), frame) << "the frame loop stops once the app asked to end";
}

TEST_F(PromoDialogs, ABrokenOrMissingQuitPictureGivesThePlainQuitWindow) {
  struct Case {
    std::string name;
    bool ownProvider;
    std::string pictureContent;  // written over every cached picture; empty: left alone
  };
  const Case cases[] = {{"without the own provider", false, ""}, {"with a broken cached picture", true, "garbage"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::test::TempDirectory dir;
    test::Game fresh(dir.Path());
    fresh.world->Global<SelfAdDefine>() = promo.Define();
    SelfAdWrapper own(*fresh.world);
    own.Init(fresh.world->Find("Canvas"), nullptr, nullptr);
    for (int i = 0; i < 3000 && !(own.IsInterstitalLoaded() && !AssetDownloader::Instance(*fresh.world)->isRunning);
         ++i) {
      fresh.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(own.IsInterstitalLoaded());
    if (!c.pictureContent.empty()) {
      for (const auto& unit : SelfAd::Instance(*fresh.world)->portraitSelfAdUnitList) {
        for (const auto& asset : unit->assets) std::ofstream(asset->assetUrl, std::ios::binary) << c.pictureContent;
      }
    }
    AdSdk::Instance(*fresh.world)->showSelfAd = c.ownProvider;
    fresh.Frames(50);
    fresh.world->Service<engine::Input>()->Back();
    fresh.Frames(30);
    fresh.world->Service<engine::Input>()->Back();
    fresh.Frames(30);
    EXPECT_TRUE(Visible(fresh.Control().uiQuitWindow)) << ::testing::PrintToString(fresh.VisibleDialogs());
    EXPECT_FALSE(Visible(fresh.Control().uiAdQuit));
  }
}

}  // namespace
}  // namespace tessera
