#pragma once

#include <span>
#include <string_view>

namespace tessera {

// Every screen and dialog of the game scene. A screen opens another by its id, never by its class.
enum class ScreenId {
  login,
  home,
  menu,
  menuRotate,
  level,
  levelRotate,
  game,
  option,
  tipQuit,
  tipScore,
  tipScoreRotate,
  tipRate,
  tipGetGift,
  tipTop,
  daily,
  quitWindow,
  adInterstitial,
  adQuit,
  tipLock,
  tipUnlock,
  tipVideoUnavailable,
  tipVideoOpen,
  tipVideoAddHints,
  tipNoDiamond,
  tipRotateGuide,
  tipDragGuide,
  tipDailyLogin,
  tipShareUnlock,
  tipNoSave,
  tipContinue,
};

struct ScreenRow {
  ScreenId id;
  // The component's class, which is also the name of its object under the canvas.
  std::string_view className;
  // Closed without animation when the game starts; the others are held hidden by the scene.
  bool closedAtStart;
  // Plays "se_blockani" as it opens, when the sound is on.
  bool chimes;
};

// The one list of screens, in id order.
std::span<const ScreenRow> ScreenTable();
const ScreenRow& ScreenInfo(ScreenId id);

}  // namespace tessera
