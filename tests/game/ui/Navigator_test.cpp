#include "game/flow/Navigator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ads/SelfAdQuitDialog.h"
#include "game/editor/UIBlockEditor.h"
#include "game/social/UITipRate.h"
#include "game/ui/UIDaily.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIHome.h"
#include "game/ui/UILevel_Rotate.h"
#include "game/ui/UIMenu_Rotate.h"
#include "game/ui/UIOption.h"
#include "game/ui/UIQuitWindow.h"
#include "game/ui/UITipDragGuide.h"
#include "game/ui/UITipGetGift.h"
#include "game/ui/UITipScore.h"
#include "game/ui/UITipScore_Rotate.h"
#include "game/ui/UITipUnlock.h"
#include "tests/e2e/GameDriver.h"

namespace {

using Game = tessera::e2e::GameDriver;
using tessera::Navigator;

// A screen is found by its class name: each of the controller's references must be what the navigator
// finds, or a screen would open a different object than the controller shows.
TEST(Navigator, FindsTheScreenTheControllerHoldsForEachClass) {
  Game game;
  tessera::UIControl& c = game.Control();
  Navigator* nav = Navigator::Of(game.World());
  ASSERT_EQ(nav, &static_cast<Navigator&>(c));
  const std::vector<std::pair<const char*, std::pair<const void*, const void*>>> cases = {
      {"UIHome", {nav->Find<tessera::UIHome>(), c.uihome}},
      {"UIMenu", {nav->Find<tessera::UIMenu>(), c.uimenu}},
      {"UIMenu_Rotate", {nav->Find<tessera::UIMenu_Rotate>(), c.uimenurotate}},
      {"UILevel", {nav->Find<tessera::UILevel>(), c.uilevel}},
      {"UILevel_Rotate", {nav->Find<tessera::UILevel_Rotate>(), c.uilevelrotate}},
      {"UIGame", {nav->Find<tessera::UIGame>(), c.uigame}},
      {"UIDaily", {nav->Find<tessera::UIDaily>(), c.uiDaily}},
      {"UITipScore", {nav->Find<tessera::UITipScore>(), c.uitipscore}},
      {"UITipScore_Rotate", {nav->Find<tessera::UITipScore_Rotate>(), c.uitipscorerotate}},
      {"UITipRate", {nav->Find<tessera::UITipRate>(), c.uiTipRate}},
      {"UITipGetGift", {nav->Find<tessera::UITipGetGift>(), c.uiTipGetGift}},
      {"UITipUnlock", {nav->Find<tessera::UITipUnlock>(), c.uiTipUnlock}},
      {"UITipDragGuide", {nav->Find<tessera::UITipDragGuide>(), c.uiTipDragGuide}},
      {"UIQuitWindow", {nav->Find<tessera::UIQuitWindow>(), c.uiQuitWindow}},
      {"SelfAdQuitDialog", {nav->Find<tessera::SelfAdQuitDialog>(), c.uiAdQuit}},
  };
  for (const auto& [name, found] : cases) {
    EXPECT_NE(found.first, nullptr) << name;
    EXPECT_EQ(found.first, found.second) << name;
  }
  // The editor is not part of the game's scene.
  EXPECT_EQ(nav->Find<tessera::UIBlockEditor>(), nullptr);
  EXPECT_EQ(nav->Open<tessera::UIBlockEditor>(), nullptr);
}

// Opening through the navigator is the controller's show operation: the result, rating and gift
// dialogs chime, the others open silently, and the screen comes back shown.
TEST(Navigator, OpensAScreenAsTheControllersShowOperationWould) {
  Game game;
  Navigator& nav = *Navigator::Of(game.World());
  const std::vector<std::pair<std::string, std::function<tessera::UIDialog*()>>> cases = {
      {"UITipScore", [&] { return nav.Open<tessera::UITipScore>(); }},
      {"UITipScore_Rotate", [&] { return nav.Open<tessera::UITipScore_Rotate>(); }},
      {"UITipRate", [&] { return nav.Open<tessera::UITipRate>(); }},
      {"UITipGetGift", [&] { return nav.Open<tessera::UITipGetGift>(); }},
      {"UIOption", [&] { return nav.Open<tessera::UIOption>(); }},
      {"UITipUnlock", [&] { return nav.Open<tessera::UITipUnlock>(); }},
  };
  for (const auto& [name, open] : cases) {
    nav.PlayAudio("se_btnclick");
    tessera::UIDialog* screen = open();
    ASSERT_NE(screen, nullptr) << name;
    EXPECT_TRUE(screen->Object().ActiveInHierarchy()) << name;
    const bool chimes = name.rfind("UITipScore", 0) == 0 || name == "UITipRate" || name == "UITipGetGift";
    EXPECT_EQ(game.LastSound(), chimes ? "se_blockani" : "se_btnclick") << name;
    screen->Close(false, false, nullptr);
  }
  // The back key belongs to home only while nothing else is open.
  auto* home = nav.Find<tessera::UIHome>();
  EXPECT_TRUE(nav.ShownAlone(*home));
  nav.Open<tessera::UIOption>(false);
  EXPECT_FALSE(nav.ShownAlone(*home));
}

}  // namespace
