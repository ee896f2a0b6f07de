#pragma once

#include <functional>
#include <string>

#include "game/progress/Define.h"
#include "game/rules/PlayBoard.h"

namespace tessera {

class UIBlockContainer;

// What the cells and pieces of a level need from the screen around them, handed to them by the game
// screen when it builds the board, so that they know no screen or controller.
struct PlayContext {
  GameMode mode = GameMode::normal;
  DeviceType device = DeviceType::phone;
  // The level in play; every fit, settle and lift goes through it.
  PlayBoard board;
  // Plays a clip of "Sound" when the sound switch is on.
  std::function<void(const std::string&)> playSound;
  // The alpha of a hinted cell at this frame; 1 without a pulse.
  std::function<float()> hintAlpha;
  // A piece was put down on the board, or taken off it.
  std::function<void()> pieceSettled;
  std::function<void()> pieceLifted;
  // A tap on a cell of `piece`, in the tray (`inTray`) or on the board; set by the pieces, so that a
  // cell needs to know nothing of them.
  void (*pieceTapped)(UIBlockContainer& piece, bool inTray) = nullptr;

  void PlaySound(const std::string& clip) const {
    if (playSound) playSound(clip);
  }
  float HintAlpha() const { return hintAlpha ? hintAlpha() : 1.0f; }
};

}  // namespace tessera
