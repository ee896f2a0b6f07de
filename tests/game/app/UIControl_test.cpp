#include <gtest/gtest.h>

#include <cstdlib>

#include "../progress/ProgressTestSupport.h"
#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/CanvasGroup.h"
#include "game/level/DataLevelCsv.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataSetting.h"
#include "game/ui/UIHome.h"

namespace {

using tessera::test::Game;

TEST(StartUp, HomeIsTheOnlyVisibleScreenAndFadesIn) {
  Game game;
  tessera::UIControl& c = game.Control();
  EXPECT_EQ(game.VisibleDialogs(), (std::vector<std::string>{"UIHome"}));
  EXPECT_EQ(game.world->Clock().TargetFrameRate(), 60);
  EXPECT_EQ(c.deviceType, tessera::DeviceType::phone);
  // The screens the scene holds hidden stay hidden.
  for (const char* held :
       {"UIQuitWindow", "UITipRotateGuide", "UITipDragGuide", "SelfAdInterstitial", "SelfAdQuitDialog"}) {
    EXPECT_FALSE(c.canvas->FindDeep(held)->ActiveSelf()) << held;
  }
  auto* fade = c.canvas->FindDeep("UIHome")->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  EXPECT_LT(fade->alpha, 0.5f);  // the opening animation is under way
  game.Frames(20);
  EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
  // Every level resource was read at start-up.
  auto* csv = tessera::DataLevelCsv::Instance(*game.world);
  EXPECT_EQ(csv->normalLevelData.size(), 11u);
  EXPECT_EQ(csv->normalLevelData.front().size(), 61u);  // 60 levels and the empty line after the last
  EXPECT_TRUE(csv->normalLevelData.front().back().empty());
  ASSERT_NE(c.showAudio, nullptr);
}

TEST(StartUp, PulseRisesToPointSixThenSwingsBetweenPointTwoAndPointSix) {
  Game game;
  tessera::UIControl& c = game.Control();
  float top = 0, low = 1;
  bool fell = false;
  const float step = static_cast<float>(0.5 * Game::kStep);
  for (int i = 0; i < 60 * 6; ++i) {
    const float before = c.mAlpha;
    game.Frames(1);
    if (c.mAlpha < before) fell = true;
    top = std::max(top, c.mAlpha);
    if (fell) low = std::min(low, c.mAlpha);
  }
  EXPECT_NEAR(top, 0.6f, step * 1.01f);
  EXPECT_NEAR(low, 0.2f, step * 1.01f);
}

TEST(StartUp, PlayAudioOfAnUnknownNamePlaysTheLastClip) {
  Game game;
  tessera::UIControl& c = game.Control();
  c.PlayAudio("no_such_clip");
  EXPECT_EQ(c.showAudio->ClipName(), "");
  c.PlayAudio("se_btnclick");
  EXPECT_EQ(c.showAudio->ClipName(), "se_btnclick");
  c.PlayAudio("SE_BTNCLICK");  // names are exact
  EXPECT_EQ(c.showAudio->ClipName(), "se_btnclick");
  // The result and gift dialogs sound "se_blockani" as they open.
  c.ShowTipScore(true, nullptr, nullptr);
  EXPECT_EQ(c.showAudio->ClipName(), "se_blockani");
}

TEST(StartUp, SelectionQueriesOnAFreshInstall) {
  Game game;
  tessera::UIControl& c = game.Control();
  EXPECT_EQ(c.GetPresentStar(), 0);
  EXPECT_FALSE(c.IsAllRotateModeOpened());
  auto* progress = tessera::DataGameProgress::Instance(*game.world);
  progress->SetGameModeLevelState("R Novice", 1, tessera::LevelState::isFinish);
  progress->SetGameModeLevelState("Beginner", 3, tessera::LevelState::isFinish);
  EXPECT_EQ(c.GetPresentStar(), 1);  // rotate levels earn no stars
  EXPECT_EQ(c.GetGameModeLevelStar("R Novice"), 1);
  EXPECT_EQ(c.GetGameModeLevelStar("DailyEasy"), 0);
  for (auto mode : {tessera::GameMode::normal, tessera::GameMode::daily}) {
    c.gameMode = mode;
    EXPECT_FALSE(c.NeedGuide());
  }
  c.gameMode = tessera::GameMode::rotate;
  EXPECT_FALSE(c.NeedGuide());  // the first rotate level is finished
}

TEST(StartUp, MusicFollowsTheScreen) {
  Game game;
  tessera::UIControl& c = game.Control();
  c.MusicIsPlay();
  EXPECT_FALSE(c.mAudioMusicNormal->Object().ActiveSelf());
  EXPECT_TRUE(c.mAudioMusicPlay->Object().ActiveSelf());
  c.MusicIsNormal();
  EXPECT_TRUE(c.mAudioMusicNormal->Object().ActiveSelf());
  EXPECT_FALSE(c.mAudioMusicPlay->Object().ActiveSelf());
}

// The second half runs as a new process on the first half's save store.
TEST(StartUp, SoundSwitchedOffSurvivesARestart) {
  if (const char* dir = std::getenv("TESSERA_TEST_SAVE_DIR")) {
    Game game{std::filesystem::path(dir)};
    EXPECT_FALSE(game.Control().mAudioSound->Enabled());
    EXPECT_TRUE(game.Control().mAudioMusicNormal->Enabled());
    return;
  }
  Game game;
  EXPECT_TRUE(game.Control().mAudioSound->Enabled());
  tessera::DataSetting::Instance(*game.world)->SetGameSound(false);
  game.world.reset();
  EXPECT_EQ(tessera::test::RunTestInNewProcess("StartUp.SoundSwitchedOffSurvivesARestart", "TESSERA_TEST_SAVE_DIR",
                                               game.dataDir.string()),
            0);
}

}  // namespace
