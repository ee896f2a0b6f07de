#pragma once

// A player who knows the answer: it reads each piece's place from the level's own line (the board
// groups) and drags the pieces there from the tray with real presses and moves, turning rotate-mode
// pieces back with taps first. Then it answers the dialogs a win brings, as a player would.

#include <optional>
#include <string>

#include "game/social/UITipRate.h"
#include "game/ui/UITipDragGuide.h"
#include "game/ui/UITipGetGift.h"
#include "game/ui/UITipRotateGuide.h"
#include "game/ui/UITipScore.h"
#include "game/ui/UITipScore_Rotate.h"
#include "tests/e2e/GameDriver.h"

namespace tessera::e2e {

inline bool Visible(const UIDialog* dialog) { return dialog && dialog->Object().ActiveInHierarchy(); }

// The opening or closing animation of a dialog, in game time.
inline constexpr double kDialogAnimation = 20 * GameDriver::kStep;

// Taps a button of a dialog by name once the dialog has finished opening.
inline bool TapButton(GameDriver& d, UIDialog& dialog, const char* name) {
  d.Wait(kDialogAnimation);
  engine::SceneObject* button = dialog.Object().FindDeep(name);
  if (!button) return false;
  const engine::Vec2 at = GameDriver::ToCanvas(*button);
  d.Press(at);
  d.Release(at);
  return true;
}

// Turns every piece back to how it was cut, then drags each onto its own cells: with `moveFrames` 0
// a drag is three frames, press, move and release (PlayMoves::Place). True when won.
inline bool SolveOpenLevel(GameDriver& d, int moveFrames = 0) {
  // The first rotate level opens with the guides over the board; a player reads them and moves on.
  UIControl& c = d.Control();
  for (UIDialog* guide : {static_cast<UIDialog*>(c.uiTipRotateGuide), static_cast<UIDialog*>(c.uiTipDragGuide)}) {
    if (Visible(guide) && TapButton(d, *guide, "BtnNext")) d.Wait(kDialogAnimation);  // until it has closed
  }
  for (UIBlockContainer* piece : d.Pieces()) {
    const auto home = d.HomeCells(*piece);
    if (home.empty()) return false;
    d.Place(piece->id, home.front()->columnIndex, home.front()->rowIndex, 0, moveFrames);
  }
  d.IdleFrames(1);
  return d.Game().mWin;
}

// After a win: waits for the reward step and answers the gift and rating dialogs until the result
// dialog is up (normal and rotate) or the game screen has closed (daily). False if neither happens.
inline bool FinishWin(GameDriver& d) {
  UIControl& c = d.Control();
  const bool daily = c.gameMode == GameMode::daily;
  for (int frame = 0; frame * engine::kLongestFrame < 15; ++frame) {
    if (!daily && (Visible(c.uitipscore) || Visible(c.uitipscorerotate))) return true;
    if (daily && !Visible(c.uigame)) return true;
    if (Visible(c.uiTipGetGift)) {
      TapButton(d, *c.uiTipGetGift, "BtnOK");
    } else if (Visible(c.uiTipRate)) {
      TapButton(d, *c.uiTipRate, "BtnLater");
    } else {
      d.IdleFrames(1);
    }
  }
  return false;
}

}  // namespace tessera::e2e
