#pragma once

// A player who knows the answer: it reads each piece's place from the level's own line (the board
// groups) and drags the pieces there from the tray with real presses and moves, turning rotate-mode
// pieces back with taps first. Then it answers the dialogs a win brings, as a player would.

#include <optional>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/social/UITipRate.h"
#include "game/ui/UITipDragGuide.h"
#include "game/ui/UITipGetGift.h"
#include "game/ui/UITipRotateGuide.h"
#include "game/ui/UITipScore.h"
#include "game/ui/UITipScore_Rotate.h"
#include "tests/e2e/GameDriver.h"

namespace tessera::e2e {

inline bool Visible(const UIDialog* dialog) { return dialog && dialog->Object().ActiveInHierarchy(); }

// Taps a button of a dialog by name once the dialog has finished opening.
inline bool TapButton(GameDriver& d, UIDialog& dialog, const char* name) {
  d.Frames(20);  // the opening animation
  engine::SceneObject* button = dialog.Object().FindDeep(name);
  if (!button) return false;
  const engine::Vec2 at = GameDriver::ToCanvas(*button);
  d.Press(at);
  d.Release(at);
  return true;
}

// A point on one of the piece's own cells where a press reaches this piece: touch areas of turned
// neighbours may lie over some of its cells, as they would under a finger. Null if there is none.
inline std::optional<engine::Vec2> GripPoint(GameDriver& d, const UIBlockContainer& piece) {
  const engine::Physics* physics = d.World().Service<engine::Physics>();
  for (const UIBlock* cell : piece.uiBlocksList) {
    const engine::Vec2 at = cell->Object().WorldPosition();
    const engine::Collider* top = physics ? physics->TopmostAt(at) : nullptr;
    if (!top) continue;
    const engine::SceneObject& hit = top->Object();
    if (&hit == &piece.Object() || piece.Object().IsAncestorOf(hit)) return GameDriver::ToCanvas(at);
  }
  return std::nullopt;
}

// Turns every piece back to how it was cut, then drags each onto its own cells. True when won.
inline bool SolveOpenLevel(GameDriver& d, int moveFrames = 2) {
  // The first rotate level opens with the guides over the board; a player reads them and moves on.
  UIControl& c = d.Control();
  for (UIDialog* guide : {static_cast<UIDialog*>(c.uiTipRotateGuide), static_cast<UIDialog*>(c.uiTipDragGuide)}) {
    if (Visible(guide) && TapButton(d, *guide, "BtnClose")) d.Frames(20);  // until it has closed
  }
  for (UIBlockContainer* piece : d.Pieces()) {
    const int turned = (static_cast<int>(piece->rotateSum) % 360 + 360) % 360;
    for (int i = 0; i < (360 - turned) % 360 / 90; ++i) {
      const std::optional<engine::Vec2> at = GripPoint(d, *piece);
      if (!at) return false;
      d.Press(*at);
      d.Release(*at);
    }
    const auto home = d.HomeCells(*piece);
    const std::optional<engine::Vec2> grip = GripPoint(d, *piece);
    if (home.empty() || !grip) return false;
    const engine::Vec2 to = GameDriver::DropPoint(*piece, *piece->uiBlocksList.front(), *home.front());
    d.Press(*grip);
    // Lift the piece clearly first: in the rotate mode a press that stays within 85 pixels is a
    // turn, and some pieces belong just above their tray slot.
    const engine::Vec2 lifted = *grip - engine::Vec2{0, 150};
    d.Move(*grip, lifted, 1);
    d.Move(lifted, to, moveFrames);
    d.Frames(1);  // the preview catches up with the finger
    d.Release(to);
  }
  d.Frames(1);
  return d.Game().mWin;
}

// After a win: waits for the reward step and answers the gift and rating dialogs until the result
// dialog is up (normal and rotate) or the game screen has closed (daily). False if neither happens.
inline bool FinishWin(GameDriver& d) {
  UIControl& c = d.Control();
  const bool daily = c.gameMode == GameMode::daily;
  for (int frame = 0; frame < 60 * 15; ++frame) {
    if (!daily && (Visible(c.uitipscore) || Visible(c.uitipscorerotate))) return true;
    if (daily && !Visible(c.uigame)) return true;
    if (Visible(c.uiTipGetGift)) {
      TapButton(d, *c.uiTipGetGift, "BtnOK");
    } else if (Visible(c.uiTipRate)) {
      TapButton(d, *c.uiTipRate, "BtnLater");
    } else {
      d.Frames(1);
    }
  }
  return false;
}

}  // namespace tessera::e2e
