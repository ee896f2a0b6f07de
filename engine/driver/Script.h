#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Vec2.h"

namespace engine {

// One step of a headless script. Positions are canvas units with the origin at the canvas's top-left
// corner and y growing downward, as read off a 720 × 1280 screenshot.
struct ScriptCommand {
  enum class Kind { Press, Move, Release, Tap, Drag, Back, Type, Key, WaitSeconds, WaitFrames, Screenshot, Dump, Quit };
  Kind kind = Kind::WaitFrames;
  Vec2 at{};
  Vec2 to{};           // Drag: where it ends
  int frames = 1;      // WaitFrames; Drag: frames spent moving
  double seconds = 0;  // WaitSeconds
  std::string path;    // Screenshot, Dump
  std::string text;    // Type: everything after the word and one blank, as typed
  EditKey key = EditKey::Enter;
  int line = 0;
};

// Parses a script: one command per line, '#' starts a comment.
//   press X Y | move X Y | release X Y | tap X Y | drag X1 Y1 X2 Y2 [FRAMES] | back
//   type TEXT | key NAME (backspace, delete, left, right, home, end, enter, ctrl+a, ctrl+c, ctrl+v, ctrl+x)
//   wait SECONDS | frames N | screenshot FILE | dump FILE | quit
// A malformed line yields an error naming it; nothing of the script runs then.
struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::string error;
  bool ok() const { return error.empty(); }
};
ScriptParse ParseScript(std::string_view text);

}  // namespace engine
