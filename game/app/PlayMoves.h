#pragma once

#include <optional>
#include <string>

#include "engine/scene/Vec2.h"

namespace engine {
class ScriptPlayer;
class SceneObject;
class World;
}  // namespace engine

namespace tessera {

class UIBlock;
class UIBlockContainer;
class UIDialog;

// The finger, told in moves: which piece to carry to which board cell, which dialog button to press.
// Each move is played as presses, moves and releases through a script player, exactly as a player's
// finger would, so the game cannot tell it from one. The headless scripts' "open", "place" and
// "answer" commands and the test driver use it.
class PlayMoves {
 public:
  // Adds "open MODE CHAPTER LEVEL", "place PIECE COLUMN ROW [TURNS]" and "answer [BUTTON]" to the
  // world's script commands.
  static void Install(engine::World& world);

  // Canvas coordinates (top-left origin, y down) of a world position.
  static engine::Vec2 ToCanvas(engine::Vec2 world);
  static engine::Vec2 ToCanvas(const engine::SceneObject& object);
  // A point on one of the piece's own cells where a press reaches this piece: touch areas of turned
  // neighbours may lie over some of its cells, as they would under a finger. Null if there is none.
  static std::optional<engine::Vec2> GripPoint(engine::World& world, const UIBlockContainer& piece);
  // Where the finger must be released so that, held, the piece's cell `cell` lies over `target`.
  static engine::Vec2 DropPoint(const UIBlockContainer& piece, const UIBlock& cell, const UIBlock& target);

  // Turns piece `id` of the open level with short taps until it lies `turns` quarter turns
  // counter-clockwise from how it was cut (rotate mode only), then carries it so that its first cell
  // covers board cell (column, row) and lets go: lifted, slid in `moveFrames` steps and held a frame,
  // or with 0 carried there in one move and let go the next frame (three frames in all). True when
  // the board then holds the piece there.
  static bool Place(engine::ScriptPlayer& player, int id, int column, int row, int turns = 0, int moveFrames = 6);
  // Why that move names something that is not there (no level open, no such piece or board cell, a turn
  // in a mode without turns); empty when it can be played, whether or not the board then takes it.
  static std::string PlaceProblem(engine::World& world, int id, int column, int row, int turns = 0);
  // The dialog drawn on top of the others; null when none is open.
  static UIDialog* TopDialog(engine::World& world);
  // Taps a button of the dialog on top once it has opened: `button` by name, or else the first of
  // BtnOK, BtnClose, BtnLater and BtnNext that it has (the guides and the result dialogs have only a
  // way on). False when there is no dialog or no such button.
  static bool Answer(engine::ScriptPlayer& player, const std::string& button = {});
};

}  // namespace tessera
