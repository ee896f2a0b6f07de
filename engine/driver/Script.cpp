/*
 * Turns script text into a list of commands for ScriptPlayer, checking the whole text before
 * anything is played. ParseScript walks the text line by line, splits each line into words and
 * lets the first word pick a branch, which either fills one ScriptCommand or reports what was
 * expected through the local fail. The first error ends the parse and empties the list, so a
 * caller gets the complete script or nothing. LoadScript adds the file reading in front and the
 * file name to the errors.
 */
#include "engine/driver/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/driver/OptionFile.h"
#include "engine/driver/ScriptVerbs.h"

namespace engine {

namespace {

// Splits on any run of whitespace, '\r' included, so CRLF line ends matter only to the type
// command, which reads the raw line.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Finite numbers only: from_chars also reads "nan", "inf" and 1e400, which no command can use.
bool Number(const std::string& word, double& out) {
  // Reaching the end is part of the test: "12px" reads as 12 but stops early and is refused.
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool Coordinate(double v) { return std::abs(v) <= kScriptMaxCoordinate; }

// The floor test refuses 2.5, and the upper limit keeps the later casts to int in range.
bool FrameCount(double v, double lo) { return v >= lo && v <= kScriptMaxFrames && v == std::floor(v); }

}  // namespace

ScriptParse ParseScript(std::string_view text, const ScriptVerbs* verbs) {
  ScriptParse result;
  int lineNo = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // One past the end stops the loop after the last line. Text that ends in a newline yields one
    // more, empty line, which is skipped.
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // The comment goes first, so it does not count toward the length limit, and '#' cannot be part
    // of typed text or a file name.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string> w = Words(line);
    if (line.size() > kScriptMaxLine) {
      result.error =
          "line " + std::to_string(lineNo) + ": longer than " + std::to_string(kScriptMaxLine) + " characters";
      result.commands.clear();
      return result;
    }
    if (w.empty()) continue;

    std::vector<double> n;
    // Words that are not numbers are left out of n, so n[i] belongs to w[i + 1] only when
    // allNumbers holds. Branches must test that before indexing n.
    for (std::size_t i = 1; i < w.size(); ++i) {
      double v = 0;
      if (Number(w[i], v)) n.push_back(v);
    }
    const std::string& verb = w[0];
    const std::size_t args = w.size() - 1;
    const bool allNumbers = n.size() == args;
    ScriptCommand c;
    c.line = lineNo;
    auto fail = [&](const char* usage) {
      result.error = "line " + std::to_string(lineNo) + ": '" + std::string(line) + "' (expected: " + usage + ")";
    };
    // Only the first four values can be positions. A drag's fifth is a frame count with its own
    // limit, so "drag 0 0 9 9 150000" passes although 150000 is no valid coordinate.
    const bool onCanvas = allNumbers && std::all_of(n.begin(), n.begin() + std::min<std::ptrdiff_t>(n.size(), 4),
                                                    [](double v) { return Coordinate(v); });
    auto point = [&](ScriptCommand::Kind kind) {
      if (args != 2 || !onCanvas) return fail("X Y, finite numbers within 100000");
      c.kind = kind;
      c.at = {static_cast<float>(n[0]), static_cast<float>(n[1])};
    };
    if (verb == "press") {
      point(ScriptCommand::Kind::Press);
    } else if (verb == "move") {
      point(ScriptCommand::Kind::Move);
    } else if (verb == "release") {
      point(ScriptCommand::Kind::Release);
    } else if (verb == "tap") {
      point(ScriptCommand::Kind::Tap);
    } else if (verb == "drag") {
      if ((args != 4 && args != 5) || !onCanvas || (args == 5 && !FrameCount(n[4], 1))) {
        fail("drag X1 Y1 X2 Y2 [FRAMES], FRAMES a whole number from 1 to 216000");
      } else {
        c.kind = ScriptCommand::Kind::Drag;
        c.at = {static_cast<float>(n[0]), static_cast<float>(n[1])};
        c.to = {static_cast<float>(n[2]), static_cast<float>(n[3])};
        c.frames = args == 5 ? static_cast<int>(n[4]) : 10;
      }
    } else if (verb == "type") {
      // The text keeps its blanks; only the line's own ending goes.
      std::string_view rest = line.substr(line.find("type") + 4);
      // Exactly one separator goes: "type", two blanks and "hi" types " hi".
      if (!rest.empty()) rest.remove_prefix(1);
      while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
      if (rest.empty()) {
        fail("type TEXT");
      } else {
        c.kind = ScriptCommand::Kind::Type;
        c.text = std::string(rest);
      }
    } else if (verb == "key") {
      const std::optional<EditKey> key = args == 1 ? EditKeyFromName(w[1]) : std::nullopt;
      if (!key) {
        fail("key backspace, delete, left, right, home, end, enter, ctrl+a, ctrl+c, ctrl+v or ctrl+x");
      } else {
        c.kind = ScriptCommand::Kind::Key;
        c.key = *key;
      }
    } else if (verb == "back" && args == 0) {
      // With arguments, back and quit miss their branches and are looked up among the game's verbs
      // instead.
      c.kind = ScriptCommand::Kind::Back;
    } else if (verb == "quit" && args == 0) {
      c.kind = ScriptCommand::Kind::Quit;
    } else if (verb == "wait") {
      if (args != 1 || !allNumbers || n[0] < 0 || n[0] > kScriptMaxSeconds) {
        fail("wait SECONDS, from 0 to 3600");
      } else {
        c.kind = ScriptCommand::Kind::WaitSeconds;
        c.seconds = n[0];
      }
    } else if (verb == "frames") {
      // Zero frames are accepted here, whereas a drag needs at least one.
      if (args != 1 || !allNumbers || !FrameCount(n[0], 0)) {
        fail("frames N, a whole number from 0 to 216000");
      } else {
        c.kind = ScriptCommand::Kind::WaitFrames;
        c.frames = static_cast<int>(n[0]);
      }
    } else if (verb == "screenshot" || verb == "dump") {
      // A file name containing a blank arrives as two words and is refused.
      if (args != 1) {
        fail(verb == "dump" ? "dump FILE" : "screenshot FILE");
      } else {
        c.kind = verb == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Screenshot;
        c.path = w[1];
      }
    } else if (const ScriptVerbs::Verb* added = verbs ? verbs->Find(verb) : nullptr) {
      // The check gets only the arguments, while the command keeps the verb as its first word.
      // Built-in words are matched earlier, so a game verb called "tap" is never reached.
      if (added->check && !added->check({w.begin() + 1, w.end()})) {
        fail(added->usage.c_str());
      } else {
        c.kind = ScriptCommand::Kind::Verb;
        c.words = w;
      }
    } else {
      fail("press, move, release, tap, drag, back, type, key, wait, frames, screenshot, dump, quit or a game command");
    }
    if (!result.ok()) {
      result.commands.clear();
      return result;
    }
    result.commands.push_back(c);
  }
  return result;
}

ScriptParse LoadScript(const std::filesystem::path& file, const ScriptVerbs* verbs) {
  const std::string name = file.string();
  OptionFileRead read = ReadOptionFile(file, kScriptMaxBytes);
  if (!read.ok()) {
    ScriptParse result;
    result.error = name + ": " + (read.error == "is a folder" ? "is a folder, not a script" : read.error);
    return result;
  }
  ScriptParse result = ParseScript(read.text, verbs);
  if (!result.ok()) result.error = name + ": " + result.error;
  return result;
}

}  // namespace engine
