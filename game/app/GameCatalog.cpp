/*
 * Ties the names used in scene layouts to the game's C++ component types. One function fills the
 * world's component registry and then gives the layout loader the functions that copy JSON
 * settings into three of those types. It builds no objects itself: StartGame calls it before
 * loading a scene, and the loader needs both parts by then. A component type that a layout should
 * place by name needs its line here.
 */
#include "game/app/GameCatalog.h"

#include <algorithm>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/World.h"
#include "game/ads/SelfAdInterstitial.h"
#include "game/ads/SelfAdQuitDialog.h"
#include "game/app/UIControl.h"
#include "game/editor/UIBlockEditor.h"
#include "game/puzzle/UIBlock.h"
#include "game/puzzle/UIBlockBoardControl.h"
#include "game/puzzle/UIBlockContainer.h"
#include "game/social/UITipRate.h"
#include "game/flow/UIDialog.h"
#include "game/ui/UIDaily.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIHome.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevelItem.h"
#include "game/ui/UILevelItem_Rotate.h"
#include "game/ui/UILevel_Rotate.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuItem.h"
#include "game/ui/UIMenuItem_Rotate.h"
#include "game/ui/UIMenu_Rotate.h"
#include "game/ui/UIOption.h"
#include "game/ui/UIQuitWindow.h"
#include "game/ui/UIScrollControl.h"
#include "game/ui/UIScrollEventSystemControl.h"
#include "game/ui/UITipContinue.h"
#include "game/ui/UITipDailyLogin.h"
#include "game/ui/UITipDragGuide.h"
#include "game/ui/UITipGetGift.h"
#include "game/ui/UITipLock.h"
#include "game/ui/UITipNoDiamond.h"
#include "game/ui/UITipNoSave.h"
#include "game/ui/UITipQuit.h"
#include "game/ui/UITipRotateGuide.h"
#include "game/ui/UITipScore.h"
#include "game/ui/UITipScore_Rotate.h"
#include "game/ui/UITipShareUnlock.h"
#include "game/ui/UITipTop.h"
#include "game/ui/UITipUnlock.h"
#include "game/ui/UITipVideoAddHints.h"
#include "game/ui/UITipVideoOpen.h"
#include "game/ui/UITipVideoUnavailable.h"
#include "game/rules/BoardGeometry.h"

namespace tessera {

void RegisterGameComponents(engine::World& world, engine::LayoutLoader& layouts) {
  engine::ComponentRegistry& r = world.Registry();
  // The string is a key separate from the C++ type. Renaming a class leaves layouts working as
  // long as the string stays, while changing the string breaks the layouts that use it.
  r.Register<UIControl>("UIControl");
  r.Register<UIDialog>("UIDialog");
  r.Register<UILogin>("UILogin");
  r.Register<UIHome>("UIHome");
  r.Register<UIMenu>("UIMenu");
  // The _Rotate classes have entries of their own beside the plain ones, so a layout chooses
  // between them by name.
  r.Register<UIMenu_Rotate>("UIMenu_Rotate");
  r.Register<UILevel>("UILevel");
  r.Register<UILevel_Rotate>("UILevel_Rotate");
  r.Register<UIOption>("UIOption");
  r.Register<UITipQuit>("UITipQuit");
  r.Register<UITipScore>("UITipScore");
  r.Register<UITipScore_Rotate>("UITipScore_Rotate");
  r.Register<UITipTop>("UITipTop");
  r.Register<UITipNoSave>("UITipNoSave");
  r.Register<UITipContinue>("UITipContinue");
  r.Register<UIDaily>("UIDaily");
  r.Register<UIQuitWindow>("UIQuitWindow");
  r.Register<UITipLock>("UITipLock");
  r.Register<UITipUnlock>("UITipUnlock");
  r.Register<UITipVideoUnavailable>("UITipVideoUnavailable");
  r.Register<UITipVideoOpen>("UITipVideoOpen");
  r.Register<UITipVideoAddHints>("UITipVideoAddHints");
  r.Register<UITipNoDiamond>("UITipNoDiamond");
  r.Register<UITipRotateGuide>("UITipRotateGuide");
  r.Register<UITipDragGuide>("UITipDragGuide");
  r.Register<UITipDailyLogin>("UITipDailyLogin");
  r.Register<UITipShareUnlock>("UITipShareUnlock");
  r.Register<UITipGetGift>("UITipGetGift");
  r.Register<UITipRate>("UITipRate");
  r.Register<UIMenuItem>("UIMenuItem");
  r.Register<UIMenuItem_Rotate>("UIMenuItem_Rotate");
  r.Register<UILevelItem>("UILevelItem");
  r.Register<UILevelItem_Rotate>("UILevelItem_Rotate");
  r.Register<UIScrollControl>("UIScrollControl");
  r.Register<UIScrollEventSystemControl>("UIScrollEventSystemControl");
  r.Register<UIGame>("UIGame");
  r.Register<UIBlock>("UIBlock");
  r.Register<UIBlockBoardControl>("UIBlockBoardControl");
  r.Register<UIBlockContainer>("UIBlockContainer");
  // SelfAdWrapper searches for these two by type under the canvas. The interstitial can also be
  // built from a template when the search finds none, but the quit dialog has to be there already.
  r.Register<SelfAdInterstitial>("SelfAdInterstitial");
  r.Register<SelfAdQuitDialog>("SelfAdQuitDialog");
  r.Register<UIBlockEditor>("UIBlockEditor");
  // Appliers are keyed by component type, not by the registered name.
  layouts.RegisterApplier<UIDialog>(ApplyDialogSettings);
  layouts.RegisterApplier<UIScrollControl>(ApplyScrollControlSettings);
  // A missing key, a quoted "7" or a fraction such as 7.5 leaves the field as it was. An integer
  // is clamped to the board's side, so 0 becomes 1 and kSide + 1 becomes kSide.
  layouts.RegisterApplier<UIBlockEditor>([](UIBlockEditor& e, const engine::LayoutJson& j) {
    if (auto it = j.find("x"); it != j.end() && it->is_number_integer()) e.x = std::clamp(it->get<int>(), 1, BoardGeometry::kSide);
    if (auto it = j.find("y"); it != j.end() && it->is_number_integer()) e.y = std::clamp(it->get<int>(), 1, BoardGeometry::kSide);
  });
}

}  // namespace tessera
