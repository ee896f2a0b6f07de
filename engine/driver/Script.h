#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Vec2.h"

namespace engine {

class ScriptVerbs;

// One step of a headless script. Positions are canvas units with the origin at the canvas's top-left
// corner and y growing downward, as read off a screenshot 720 pixels wide (a taller screen adds height).
struct ScriptCommand {
  enum class Kind {
    Press,
    Move,
    Release,
    Tap,
    Drag,
    Back,
    Type,
    Key,
    WaitSeconds,
    WaitFrames,
    Screenshot,
    Dump,
    Quit,
    Verb
  };
  Kind kind = Kind::WaitFrames;
  Vec2 at{};
  Vec2 to{};           // Drag: where it ends
  int frames = 1;      // WaitFrames; Drag: frames spent moving
  double seconds = 0;  // WaitSeconds
  std::string path;    // Screenshot, Dump
  std::string text;    // Type: everything after the word and one blank, as typed
  EditKey key = EditKey::Enter;
  std::vector<std::string> words;  // Verb: the verb and its arguments
  int line = 0;
};

// Parses a script: one command per line, '#' starts a comment.
//   press X Y | move X Y | release X Y | tap X Y | drag X1 Y1 X2 Y2 [FRAMES] | back
//   type TEXT | key NAME (backspace, delete, left, right, home, end, enter, ctrl+a, ctrl+c, ctrl+v, ctrl+x)
//   wait SECONDS | frames N | screenshot FILE | dump FILE | quit
// and the verbs a game added (ScriptVerbs), whose words are checked against the shape each one declares.
// A malformed line yields an error naming it; nothing of the script runs then.
struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::string error;
  bool ok() const { return error.empty(); }
};
// Values are checked whole: finite coordinates within kScriptMaxCoordinate, whole frame counts up to
// kScriptMaxFrames, waits up to kScriptMaxSeconds.
ScriptParse ParseScript(std::string_view text, const ScriptVerbs* verbs = nullptr);

// Reads and parses a script file; a folder, a device, a FIFO or a file over kScriptMaxBytes is refused
// with an error naming the file.
ScriptParse LoadScript(const std::filesystem::path& file, const ScriptVerbs* verbs = nullptr);

inline constexpr double kScriptMaxCoordinate = 100000;
inline constexpr double kScriptMaxFrames = 216000;  // an hour at 60 frames a second
inline constexpr double kScriptMaxSeconds = 3600;
inline constexpr std::size_t kScriptMaxBytes = 4 << 20;
inline constexpr std::size_t kScriptMaxLine = 4096;

}  // namespace engine
