/*
 * Plays the whole game on a simulated phone described by a JSON object, and checks what shares and
 * rewarded videos pay and which calls reach the device journal. A test calls Start, which writes
 * the phone's file and builds the driver, and usually clears the daily login before it taps
 * buttons. The share sheet and the video run on frames, so the tests advance frames between a tap
 * and its result. Wallet numbers are copied before an action and compared afterwards. Restart
 * builds a new game over the same save directory, which is how lasting effects are checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/driver/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/AppLifecycle.h"
#include "engine/uigfx/Text.h"
#include "game/ads/AdSdk.h"
#include "game/progress/DataGameUser.h"
#include "game/social/FBSdk.h"
#include "game/ui/UIHome.h"
#include "game/ui/UIMenu_Rotate.h"
#include "game/ui/UIOption.h"
#include "game/ui/UITipDailyLogin.h"
#include "game/ui/UITipNoDiamond.h"
#include "game/ui/UITipShareUnlock.h"
#include "game/ui/UITipVideoOpen.h"
#include "sdk/device/DeviceOverlay.h"
#include "tests/e2e/LevelBot.h"
#include "tests/engine/render/LogCapture.h"

namespace {

using engine::LocalDateTime;
using engine::Vec2;
using tessera::e2e::FinishWin;
using tessera::e2e::GameDriver;
using tessera::e2e::SolveOpenLevel;
using tessera::e2e::TapButton;
using tessera::e2e::Visible;
using Json = nlohmann::json;

// Both texts are compared whole with what the gift dialog shows, so the line break and the spacing
// count.
constexpr const char* kShareGift = "Finish daily share task.\nGot diamonds as a gift!";
constexpr const char* kVideoGift = "Thank you for watching ads video.Got hints as a gift!";

// The whole game on a simulated phone, on a save store that survives restarts within the test.
struct Share : ::testing::Test {
  std::filesystem::path dir = GameDriver::TempDir();
  std::filesystem::path file;
  // Stays empty when Start gets a null phone, and the driver is then built without a device.
  std::optional<std::filesystem::path> device;
  std::unique_ptr<GameDriver> d;

  // A null Json means no phone at all, which differs from a phone whose share fails. Must run
  // before any helper that uses the driver, since d is null until then.
  void Start(const Json& phone, LocalDateTime today = GameDriver::kToday) {
    if (!phone.is_null()) {
      // Lies beside the save directory, not in it: a directory named x gets x.device.json. That is
      // why TearDown removes it separately.
      file = dir.string() + ".device.json";
      // The stream is a temporary that closes at the end of this statement, so the file is
      // complete before the game is built and reads it.
      std::ofstream(file) << phone.dump();
      device = file;
    }
    Restart(today);
  }
  void Restart(LocalDateTime today = GameDriver::kToday) {
    // The old game has to be gone before the new one is built. With the assignment alone, the new
    // game would be constructed while the old one still had the same directory open.
    d.reset();
    d = std::make_unique<GameDriver>(dir, device, today);
  }
  // Also called by hand at the end of each pass in the table tests, and then once more by
  // GoogleTest. The second call finds a null driver and no files, and the error_code overloads
  // report that without throwing. The driver goes first, so the game is closed before its
  // directory is deleted.
  void TearDown() override {
    d.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!file.empty()) std::filesystem::remove(file, ec);
  }

  tessera::UIControl& c() { return d->Control(); }
  // Goes through the current driver at every call, so it follows a Restart. Tests copy the numbers
  // they want to compare later.
  const tessera::DataGameUserSave& user() { return tessera::DataGameUser::Instance(d->World())->GetDataGameUser(); }
  // A part that cannot be found counts as not shown, the same as a hidden one.
  bool Shown(const char* part, engine::SceneObject& under) {
    engine::SceneObject* o = under.FindDeep(part);
    return o && o->ActiveInHierarchy();
  }
  std::string TextOf(engine::SceneObject& under, const char* part) {
    engine::SceneObject* o = under.FindDeep(part);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // Gives null when there is no overlay, no such part or only a hidden one, so one call serves to
  // check both presence and absence.
  engine::SceneObject* Overlay(const char* part) {
    sdk::DeviceOverlay* o = sdk::DeviceOverlay::Find(d->World());
    engine::SceneObject* p = o ? o->Object().FindDeep(part) : nullptr;
    return p && p->ActiveInHierarchy() ? p : nullptr;
  }
  void Tap(engine::SceneObject& o) {
    // The middle of the rectangle: its minimum corner plus half its size in local units, then
    // taken to world and to canvas units.
    const Vec2 at = GameDriver::ToCanvas(o.LocalToWorld(o.RectMin() + o.RectSize() * 0.5f));
    d->Press(at);
    d->Release(at);
  }
  void Tap(tessera::UIDialog& dialog, const char* button) {
    // A failed assertion here leaves only this helper; the test that called it runs on with the
    // failure recorded.
    ASSERT_TRUE(Visible(&dialog)) << dialog.Object().Name();
    ASSERT_TRUE(TapButton(*d, dialog, button)) << button;
  }
  void Back() {
    d->World().Service<engine::Input>()->Back();
    d->Frames(30);
  }
  void Shot(const char* name) {
    // Pictures are written only when the environment variable names a folder, so a normal run
    // leaves none.
    if (const char* shots = std::getenv("TESSERA_SHOTS"))
      engine::SaveScreenshot(d->World(), std::string(shots) + "/" + name);
  }
  void DismissDailyLogin() {
    d->Frames(40);
    // The notice is closed only if it came up, so this also suits a start on which it stays away.
    if (Visible(c().uiTipDailyLogin)) Tap(*c().uiTipDailyLogin, "BtnClose");
    d->Frames(45);
  }
  // Waits out the share sheet, with its link, and the frame the controller needs to act on the result.
  void ShareSheetPlays(const std::string& link) {
    // The sheet must already be up, so callers run a few frames after the tap on the share button.
    engine::SceneObject* sheet = Overlay("DeviceShareSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(TextOf(*sheet, "Link"), link);
    d->Frames(40);
    // Looked up again, not read through the earlier pointer, because the sheet should have closed
    // by itself by now.
    EXPECT_EQ(Overlay("DeviceShareSheet"), nullptr);
    d->Frames(20);
  }
  // The journal's lines of one service, without the calls of start-up and pause.
  std::vector<Json> Journal(const std::string& service) {
    std::vector<Json> lines;
    // Without a journal file the stream fails at once and the result is an empty list.
    std::ifstream in(d->DataDir() / "device-journal.jsonl");
    for (std::string line; std::getline(in, line);) {
      Json j = Json::parse(line);
      const std::string call = j["call"];
      if (j["service"] != service || call == "init" || call == "setDebugMode" || call == "onPause" ||
          call == "onResume")
        continue;
      // The two fields are dropped so that the rest can be compared as a whole with objects
      // written out in the tests. Any further field in a line makes that comparison fail.
      j.erase("t");
      j.erase("service");
      lines.push_back(std::move(j));
    }
    return lines;
  }
};

// The defaults are spelled as empty objects because a default Json is null, and the phone's file
// would then hold null in those places.
Json Phone(const std::string& share, Json params = Json::object(), Json networks = Json::object()) {
  return {{"share", share}, {"online", {{"params", std::move(params)}}}, {"networks", std::move(networks)}};
}

TEST_F(Share, TheFirstShareOpensTheRotateModeOnHomeForGood) {
  // The link comes from the phone's online parameters. The same address is expected on the sheet
  // and in the journal below.
  Start(Phone("success", {{"fb_share", "url=https://example.org/tessera"}}));
  DismissDailyLogin();
  const int diamonds = user().Diamonds;
  tessera::UIHome& home = *c().uihome;
  EXPECT_TRUE(Shown("RotateLock", home.Object()));

  Tap(home, "BtnRotate");
  d->Frames(30);
  ASSERT_TRUE(Visible(c().uiTipShareUnlock));
  EXPECT_TRUE(Visible(c().uihome));
  Tap(*c().uiTipShareUnlock, "BtnShare");
  d->Frames(5);
  Shot("share-sheet.png");
  ShareSheetPlays("https://example.org/tessera");

  // The notice makes way for the gift, which tells of what the share already paid: the diamonds are in
  // the wallet and the mode is open before the player takes the gift.
  EXPECT_FALSE(Visible(c().uiTipShareUnlock));
  ASSERT_TRUE(Visible(c().uiTipGetGift));
  EXPECT_EQ(TextOf(c().uiTipGetGift->Object(), "TipsDesc"), kShareGift);
  EXPECT_EQ(TextOf(c().uiTipGetGift->Object(), "TipsNum"), "+5");
  // Checked before and after the OK button: the share pays on success, and taking the gift must
  // not pay a second time.
  EXPECT_EQ(user().Diamonds, diamonds + 5);
  EXPECT_EQ(user().shareTimes, 1);
  Shot("share-gift.png");
  Tap(*c().uiTipGetGift, "BtnOK");
  d->Frames(30);
  EXPECT_EQ(user().Diamonds, diamonds + 5);
  EXPECT_EQ(user().shareTimes, 1);
  EXPECT_FALSE(Shown("RotateLock", home.Object()));
  EXPECT_TRUE(Shown("RotateNew", home.Object()));
  Shot("share-home-open.png");

  // The lists are compared whole and in order, so a second shareLink call or a second result would
  // fail here.
  EXPECT_EQ(Journal("share"), (std::vector<Json>{{{"call", "shareLink"},
                                                  {"url", "https://example.org/tessera"},
                                                  {"title", ""},
                                                  {"description", ""},
                                                  {"picture", ""}},
                                                 {{"call", "result"}, {"outcome", "success"}}}));
  EXPECT_EQ(
      Journal("analytics"),
      (std::vector<Json>{{{"call", "onEvent"}, {"id", "FaceBookShare"}, {"label", "FaceBookShare"}},
                         {{"call", "onEvent"}, {"id", "FaceBookShareSuccess"}, {"label", "FaceBookShareSuccess"}}}));

  Tap(home, "BtnRotate");
  d->Frames(40);
  EXPECT_TRUE(Visible(c().uimenurotate));

  // The same saves and the same phone, but a new game: the open mode can now only come from what
  // was stored.
  Restart();
  d->Frames(40);
  EXPECT_FALSE(Shown("RotateLock", c().uihome->Object()));
  EXPECT_TRUE(Shown("RotateNew", c().uihome->Object()));
  Tap(*c().uihome, "BtnRotate");
  d->Frames(40);
  EXPECT_TRUE(Visible(c().uimenurotate));
  EXPECT_FALSE(Visible(c().uiTipShareUnlock));
}

TEST_F(Share, ACancelledOrFailedSharePaysAndOpensNothing) {
  const struct {
    const char* outcome;
    const char* log;
    const char* message;
  } cases[] = {
      {"cancel", "FB.ShareLink result.Cancelled: true", "ShareOnError msg = ShareLink cancelled!"},
      {"error", "FB.ShareLink result.Error: The share could not be posted", "ShareOnError msg = ShareLink error!"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.outcome);
    // A new capture for each case, so that lines logged by the cancelled share cannot satisfy the
    // checks of the failed one.
    engine::testing::LogCapture log;
    Start(Phone(k.outcome));
    DismissDailyLogin();
    const int diamonds = user().Diamonds;
    Tap(*c().uihome, "BtnRotate");
    d->Frames(30);
    Tap(*c().uiTipShareUnlock, "BtnShare");
    d->Frames(2);
    ShareSheetPlays(tessera::AdSdk::kDefaultShareUrl);
    // More time than a success needs, so that a gift paid by mistake would have come up by now.
    d->Frames(60);

    EXPECT_TRUE(log.Has("info", k.log));
    EXPECT_TRUE(log.Has("info", k.message));
    EXPECT_FALSE(log.Has("info", "ShareOnSuccess"));
    EXPECT_FALSE(Visible(c().uiTipGetGift));
    EXPECT_TRUE(Visible(c().uiTipShareUnlock));
    EXPECT_EQ(user().Diamonds, diamonds);
    EXPECT_EQ(user().shareTimes, 0);
    EXPECT_TRUE(Shown("RotateLock", c().uihome->Object()));
    // The attempt is reported, but there is no FaceBookShareSuccess.
    EXPECT_EQ(Journal("analytics"),
              (std::vector<Json>{{{"call", "onEvent"}, {"id", "FaceBookShare"}, {"label", "FaceBookShare"}}}));
    // Removes the saves and the journal, so the next case starts from an untouched wallet and an
    // empty journal.
    TearDown();
  }
}

TEST_F(Share, TheDailySharePaysOncePerDay) {
  Start(Phone("success"));
  DismissDailyLogin();
  int diamonds = user().Diamonds;
  Tap(*c().uihome, "BtnOption");
  d->Frames(30);
  tessera::UIOption& options = *c().uioption;
  ASSERT_TRUE(Shown("CanShare", options.Object()));
  Tap(options, "BtnShare");
  d->Frames(2);
  ShareSheetPlays(tessera::AdSdk::kDefaultShareUrl);
  ASSERT_TRUE(Visible(c().uiTipGetGift));
  // The options stay open under the gift, their share button gone for the day.
  EXPECT_TRUE(Visible(c().uioption));
  EXPECT_FALSE(Shown("CanShare", options.Object()));
  Tap(*c().uiTipGetGift, "BtnOK");
  d->Frames(30);
  EXPECT_EQ(user().Diamonds, diamonds + 5);

  // A second success the same day (the button's own call) stays pending, unpaid.
  tessera::FBSdk& fb = *tessera::FBSdk::Instance(d->World());
  // Called directly because the options have hidden their button for the day.
  fb.Share();
  d->Frames(60 * 2);
  // True while a success is waiting to be paid. It turns false further down, once the new day has
  // let the payment through.
  EXPECT_TRUE(fb.TodayShareSuccess());
  EXPECT_FALSE(Visible(c().uiTipGetGift));
  EXPECT_EQ(user().Diamonds, diamonds + 5);
  EXPECT_EQ(user().shareTimes, 1);

  // Past midnight, with the game still running, the pending share is paid.
  d->Clock().Set({2026, 12, 24, 0, 0, 5});
  d->Frames(2);
  ASSERT_TRUE(Visible(c().uiTipGetGift));
  EXPECT_FALSE(fb.TodayShareSuccess());
  Tap(*c().uiTipGetGift, "BtnOK");
  d->Frames(30);
  // Still measured from the first reading: two paid shares of 5 each. The second share was made
  // once and waited, so it pays once.
  EXPECT_EQ(user().Diamonds, diamonds + 10);
  EXPECT_EQ(user().shareTimes, 2);

  // Another day, another start: the options offer the share again and it pays again.
  Restart({2026, 12, 25, 9, 0, 0});
  DismissDailyLogin();
  // Read again after the restart and the daily login, so that only this day's share counts in the
  // check below.
  diamonds = user().Diamonds;
  Tap(*c().uihome, "BtnOption");
  d->Frames(30);
  ASSERT_TRUE(Shown("CanShare", c().uioption->Object()));
  Tap(*c().uioption, "BtnShare");
  d->Frames(2);
  ShareSheetPlays(tessera::AdSdk::kDefaultShareUrl);
  Tap(*c().uiTipGetGift, "BtnOK");
  d->Frames(30);
  EXPECT_EQ(user().Diamonds, diamonds + 5);
  EXPECT_EQ(user().shareTimes, 3);
}

// The share buttons of the results and of the too-few-diamonds notice share like the others; once the
// share is paid, a result dialog left open under the gift has lost its button for the day.
TEST_F(Share, EveryShareButtonSharesAndAPaidShareTakesTheResultsButtonAway) {
  // Solves the first level of the mode and goes on until the win is finished, which leaves the
  // result dialog open for the share.
  auto win = [](Share& t, const char* mode) {
    EXPECT_TRUE(t.d->Open(mode, 1, 1));
    EXPECT_TRUE(SolveOpenLevel(*t.d));
    EXPECT_TRUE(FinishWin(*t.d));
  };
  const struct {
    const char* name;
    // Opens the dialog and returns it. The comma expressions below play the level first and read
    // the dialog's pointer afterwards, from the game that is running in that pass.
    std::function<tessera::UIDialog*(Share&)> open;
    bool buttonGoes;  // the dialog's share group hides once the share is paid
  } cases[] = {
      {"normal result", [&](Share& t) { return win(t, "normal"), (tessera::UIDialog*)t.c().uitipscore; }, true},
      {"rotate result", [&](Share& t) { return win(t, "rotate"), (tessera::UIDialog*)t.c().uitipscorerotate; }, true},
      {"too few diamonds",
       [](Share& t) {
         t.c().ShowTipNoDiamond(true, nullptr, nullptr);
         return (tessera::UIDialog*)t.c().uiTipNoDiamond;
       },
       false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Start(Phone("success"));
    DismissDailyLogin();
    tessera::UIDialog& dialog = *k.open(*this);
    d->Frames(30);
    ASSERT_TRUE(Visible(&dialog));
    // Kept across the share, so that the same button can be looked at again once the gift is up.
    engine::SceneObject* button = dialog.Object().FindDeep("BtnShare");
    ASSERT_TRUE(button && button->ActiveInHierarchy());
    const int diamonds = user().Diamonds;
    Tap(dialog, "BtnShare");
    d->Frames(2);
    ShareSheetPlays(tessera::AdSdk::kDefaultShareUrl);
    ASSERT_TRUE(Visible(c().uiTipGetGift));
    // The dialog itself must still be visible, or the next check would prove nothing: a button in
    // a closed dialog is inactive as well.
    EXPECT_TRUE(Visible(&dialog));
    EXPECT_EQ(button->ActiveInHierarchy(), !k.buttonGoes);
    Tap(*c().uiTipGetGift, "BtnOK");
    d->Frames(30);
    EXPECT_EQ(user().Diamonds, diamonds + 5);
    EXPECT_EQ(user().shareTimes, 1);
    TearDown();
  }
}

TEST_F(Share, ARewardedVideoPaysOneHintOnlyWhenWatchedToTheEnd) {
  for (const char* outcome : {"complete", "skip"}) {
    SCOPED_TRACE(outcome);
    const bool pays = std::string(outcome) == "complete";
    // One network that has a video ready after half a second and plays it for two seconds; only
    // the way the video ends differs between the two passes.
    Start(Phone("success",
                {{"ad_provider", "vg=1"},
                 {"ad_opts", "rewardedvideo_on=1"},
                 {"full_opts_extra", "video_cap=5"},
                 {"video_opts", "vg_v=1"}},
                {{"vg", {{"fills", true}, {"loadDelay", 0.5}, {"videoSeconds", 2}, {"video", outcome}}}}));
    DismissDailyLogin();
    // Gives the network time to load. The video button is tapped only after that.
    d->Frames(60 * 3);
    const int hints = user().Hints;
    Tap(*c().uihome, "BtnVideo");
    ASSERT_NE(Overlay("DeviceVideo"), nullptr);
    d->Frames(60 * 3);
    // The tap is made only if a close button is still on show, so the test does not depend on
    // whether the video left by itself. The check below requires it gone either way.
    if (engine::SceneObject* close = Overlay("BtnVideoClose")) Tap(*close);
    d->Frames(20);
    ASSERT_EQ(Overlay("DeviceVideo"), nullptr);
    EXPECT_FALSE(Visible(c().uiTipVideoOpen));
    // No video may be left as the current one, whether it paid or not, or its reward could still
    // be waiting.
    EXPECT_EQ(tessera::AdSdk::Instance(d->World())->GetCurrentVideo(), nullptr);
    EXPECT_EQ(Visible(c().uiTipGetGift), pays);
    if (pays) {
      EXPECT_EQ(TextOf(c().uiTipGetGift->Object(), "TipsDesc"), kVideoGift);
      EXPECT_EQ(TextOf(c().uiTipGetGift->Object(), "TipsNum"), "+1");
      Tap(*c().uiTipGetGift, "BtnOK");
      d->Frames(60);
      EXPECT_FALSE(Visible(c().uiTipGetGift));  // the check ran on, and paid once
    }
    EXPECT_EQ(user().Hints, hints + (pays ? 1 : 0));

    ASSERT_TRUE(d->Open("normal", 1, 1));
    d->Frames(2);
    // The level shows the hint count from the wallet, so a paid hint has to turn up there too.
    EXPECT_EQ(TextOf(c().uigame->Object(), "uiLevelTipNum"), std::to_string(hints + (pays ? 1 : 0)));
    TearDown();
  }
}

TEST_F(Share, AVideoThatEndsUnderAnOpenGiftPaysOnceThatGiftIsTaken) {
  // Here the phone is not told how the video ends; the checks at the end expect it to count as
  // watched.
  Start(Phone("success",
              {{"ad_provider", "vg=1"},
               {"ad_opts", "rewardedvideo_on=1"},
               {"full_opts_extra", "video_cap=1"},
               {"video_opts", "vg_v=1"}},
              {{"vg", {{"fills", true}, {"loadDelay", 0.5}, {"videoSeconds", 2}}}}));
  DismissDailyLogin();
  d->Frames(60 * 3);
  // Both numbers are read before either reward, so the last two checks cover the whole sequence.
  const int hints = user().Hints;
  const int diamonds = user().Diamonds;
  Tap(*c().uihome, "BtnVideo");
  ASSERT_NE(Overlay("DeviceVideo"), nullptr);
  // Another reward's gift comes up behind the video.
  tessera::DataGameUser::Instance(d->World())->AddUserDiamonds(2);
  // The gift only tells of the two diamonds, which were added to the wallet just before. The final
  // count is up by 2, not 4, so taking the gift adds nothing.
  c().OfferGift({tessera::GiftType::diamond, 2, "Another gift", nullptr});
  d->Frames(60 * 3);
  Tap(*Overlay("BtnVideoClose"));
  d->Frames(30);
  EXPECT_EQ(TextOf(c().uiTipGetGift->Object(), "TipsDesc"), "Another gift");
  // The finished video stays the current one while its reward waits for the gift dialog to become
  // free.
  EXPECT_NE(tessera::AdSdk::Instance(d->World())->GetCurrentVideo(), nullptr);
  EXPECT_EQ(user().Hints, hints);

  Tap(*c().uiTipGetGift, "BtnOK");
  d->Frames(30);
  // The same dialog comes up again, now with the video's text. Until then the hint had not been
  // paid.
  ASSERT_TRUE(Visible(c().uiTipGetGift));
  EXPECT_EQ(TextOf(c().uiTipGetGift->Object(), "TipsDesc"), kVideoGift);
  Tap(*c().uiTipGetGift, "BtnOK");
  d->Frames(60);
  EXPECT_FALSE(Visible(c().uiTipGetGift));
  EXPECT_EQ(user().Hints, hints + 1);
  EXPECT_EQ(user().Diamonds, diamonds + 2);
}

TEST_F(Share, LevelsAreReportedInOrderAndDailyLevelsNever) {
  Start(Phone("success"));
  ASSERT_TRUE(d->Open("normal", 1, 1));
  ASSERT_TRUE(SolveOpenLevel(*d));
  ASSERT_TRUE(FinishWin(*d));
  ASSERT_TRUE(d->Open("normal", 2, 12));
  d->Frames(30);
  Back();  // leaves the level unsolved
  // Makes sure the level was really left, since leaving it unsolved is what should be reported as
  // a failure.
  ASSERT_FALSE(Visible(c().uigame));
  ASSERT_TRUE(d->Open("daily", 1, 3));
  ASSERT_TRUE(SolveOpenLevel(*d));
  ASSERT_TRUE(FinishWin(*d));
  ASSERT_TRUE(d->Open("daily", 2, 7));
  d->Frames(30);
  Back();

  // These build the lines in the form Journal returns them, without the time and service fields.
  auto level = [](const char* call, const char* id) { return Json{{"call", call}, {"level", id}}; };
  auto event = [](const char* id, const char* label) {
    return Json{{"call", "onEvent"}, {"id", id}, {"label", label}};
  };
  // Start and finish each give a level call followed by an event, while a failure gives the level
  // call alone. The names join the chapter's name and the level number, as in Steady12 for chapter
  // 2, level 12. The two daily levels, one won and one left, add nothing.
  EXPECT_EQ(Journal("analytics"), (std::vector<Json>{level("startLevel", "Beginner1"), event("Beginner1", "startLevel"),
                                                     level("finishLevel", "Beginner1"),
                                                     event("Beginner1", "finishLevel"), level("startLevel", "Steady12"),
                                                     event("Steady12", "startLevel"), level("failLevel", "Steady12")}));
}

TEST_F(Share, StartUpPauseAndResumeAreReported) {
  Start(Phone("success"));
  auto* app = d->World().Service<engine::AppLifecycle>();
  ASSERT_NE(app, nullptr);
  app->SetPaused(true);
  // Frames run in between so that the pause is noticed before the resume replaces it.
  d->Frames(2);
  app->SetPaused(false);
  d->Frames(2);
  std::vector<std::string> calls;
  // The file is read directly because Journal leaves out exactly these four calls.
  std::ifstream in(d->DataDir() / "device-journal.jsonl");
  for (std::string line; std::getline(in, line);) {
    const Json j = Json::parse(line);
    if (j["service"] == "analytics") calls.push_back(j["call"]);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"init", "setDebugMode", "onPause", "onResume"}));
}

TEST_F(Share, WithoutAPhoneNothingIsReportedAndASharePaysNothing) {
  engine::testing::LogCapture log;
  // A null Json, so no device file is written and the game starts without a phone.
  Start(Json());
  DismissDailyLogin();
  Tap(*c().uihome, "BtnRotate");
  d->Frames(30);
  Tap(*c().uiTipShareUnlock, "BtnShare");
  d->Frames(60);
  // The player reads why nothing happens.
  const auto* note = c().uiTipShareUnlock->Object().FindDeep("Note")->GetComponent<engine::Text>();
  EXPECT_EQ(note->GetText(), "Sharing is not available on this device");
  EXPECT_FALSE(Visible(c().uiTipGetGift));
  EXPECT_TRUE(Visible(c().uiTipShareUnlock));
  EXPECT_EQ(user().shareTimes, 0);
  EXPECT_EQ(Overlay("DeviceShareSheet"), nullptr);

  Back();  // the notice
  ASSERT_TRUE(d->Open("normal", 1, 1));
  ASSERT_TRUE(SolveOpenLevel(*d));
  ASSERT_TRUE(FinishWin(*d));
  // The file must not even exist. Journal could not show this, since it gives an empty list for a
  // missing file and for an empty one alike.
  EXPECT_FALSE(std::filesystem::exists(d->DataDir() / "device-journal.jsonl"));
}

}  // namespace
