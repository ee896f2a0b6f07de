/*
 * Holds the screen table as a compile-time array in which a row's position equals its id, so
 * ScreenInfo can index it without a search. A static assertion stops the build when the rows leave
 * that order.
 */
#include "game/flow/ScreenTable.h"

#include <array>
#include <cstddef>

namespace tessera {

namespace {

// After the id and the class name come closedAtStart and chimes. The array's size follows from its
// rows, so a new screen needs its row at the same place as its id in ScreenId.
constexpr std::array kScreens{
    ScreenRow{ScreenId::login, "UILogin", true, false},
    ScreenRow{ScreenId::home, "UIHome", true, false},
    ScreenRow{ScreenId::menu, "UIMenu", true, false},
    ScreenRow{ScreenId::menuRotate, "UIMenu_Rotate", true, false},
    ScreenRow{ScreenId::level, "UILevel", true, false},
    ScreenRow{ScreenId::levelRotate, "UILevel_Rotate", true, false},
    ScreenRow{ScreenId::game, "UIGame", true, false},
    ScreenRow{ScreenId::option, "UIOption", true, false},
    ScreenRow{ScreenId::tipQuit, "UITipQuit", true, false},
    ScreenRow{ScreenId::tipScore, "UITipScore", true, true},
    ScreenRow{ScreenId::tipScoreRotate, "UITipScore_Rotate", true, true},
    ScreenRow{ScreenId::tipRate, "UITipRate", true, true},
    ScreenRow{ScreenId::tipGetGift, "UITipGetGift", true, true},
    ScreenRow{ScreenId::tipTop, "UITipTop", true, false},
    ScreenRow{ScreenId::daily, "UIDaily", true, false},
    ScreenRow{ScreenId::quitWindow, "UIQuitWindow", false, false},
    ScreenRow{ScreenId::adInterstitial, "SelfAdInterstitial", false, false},
    ScreenRow{ScreenId::adQuit, "SelfAdQuitDialog", false, false},
    ScreenRow{ScreenId::tipLock, "UITipLock", true, false},
    ScreenRow{ScreenId::tipUnlock, "UITipUnlock", true, false},
    ScreenRow{ScreenId::tipVideoUnavailable, "UITipVideoUnavailable", true, false},
    ScreenRow{ScreenId::tipVideoOpen, "UITipVideoOpen", true, false},
    ScreenRow{ScreenId::tipVideoAddHints, "UITipVideoAddHints", true, false},
    ScreenRow{ScreenId::tipNoDiamond, "UITipNoDiamond", true, false},
    ScreenRow{ScreenId::tipRotateGuide, "UITipRotateGuide", false, false},
    ScreenRow{ScreenId::tipDragGuide, "UITipDragGuide", false, false},
    ScreenRow{ScreenId::tipDailyLogin, "UITipDailyLogin", true, false},
    ScreenRow{ScreenId::tipShareUnlock, "UITipShareUnlock", true, false},
    ScreenRow{ScreenId::tipNoSave, "UITipNoSave", false, false},
    ScreenRow{ScreenId::tipContinue, "UITipContinue", false, false},
};

// If the rows of login (0) and home (1) were swapped, i = 0 would meet id 1 and the build would
// stop. The loop walks the rows, not the enum, so an id added at the end needs its row added by
// hand.
constexpr bool InIdOrder() {
  for (std::size_t i = 0; i < kScreens.size(); ++i) {
    if (static_cast<std::size_t>(kScreens[i].id) != i) return false;
  }
  return true;
}
static_assert(InIdOrder(), "the screen table lists the ids in their order");

}  // namespace

// The span views a constant of static lifetime, so it may be held for the whole run.
std::span<const ScreenRow> ScreenTable() { return kScreens; }

// The id is used as an index without a bounds check, so it must be one that has a row.
const ScreenRow& ScreenInfo(ScreenId id) { return kScreens[static_cast<std::size_t>(id)]; }

}  // namespace tessera
