/*
 * Turns the program's arguments and three environment variables into one checked CommandLine
 * value. A static option table drives both parsing and the help text: the parser finds a row by
 * name, gathers as many values as the row asks for and hands them to its callback, which stores
 * and checks them. Variables are consulted only after the arguments have parsed without error. The
 * first problem ends the work and stays in the error text, so callers must look at that before
 * using any value. Parsing creates nothing; making the data folder is a separate, later call.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/driver/OptionFile.h"

namespace tessera {

namespace {

// Whole text as a decimal number from `lo` to `hi`; no sign, blanks or trailing letters.
template <class T>
std::optional<T> WholeNumber(std::string_view text, T lo, T hi) {
  // Testing for a leading digit turns down "-5", which from_chars would accept for a signed type,
  // and the empty test must come first because front() needs a character.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow arrives as an error code, and a tail such as the "a" in "12a" leaves `end` short of
  // the text's end. Both give nullopt, as does a value outside the inclusive range.
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
  return value;
}

// One row of the option table. A callback may index its values up to `arity` without checking,
// because the parser calls it only once it has that many.
struct Option {
  std::string_view name;
  std::string_view values;  // how the help shows the values; empty for a switch
  std::string_view help;
  // How many values the option takes from the arguments after it. Only an arity of 1 also permits
  // the "--name=VALUE" form.
  int arity;
  // Reads the values into the command line; an error text when they do not fit.
  std::function<std::string(CommandLine&, std::span<const std::string_view>)> apply;
};

std::string Text(std::string_view s) { return std::string(s); }

// A folder for the save store: a name the system can take, and a folder if it is there already.
std::string DataDirProblem(std::string_view dir) {
  namespace fs = std::filesystem;
  if (dir.empty()) return "needs a folder";
  if (dir.size() > CommandLine::kMaxDataDirLength) {
    return std::to_string(dir.size()) + " characters is too long (at most " +
           std::to_string(CommandLine::kMaxDataDirLength) + ")";
  }
  // The limit on the whole path does not bound its parts, so each component is measured too: a
  // 300-character name fails here although the path is far below 3840.
  for (const fs::path& part : fs::path(dir)) {
    if (part.native().size() > CommandLine::kMaxNameLength) {
      return "a name of " + std::to_string(part.native().size()) + " characters is too long (at most " +
             std::to_string(CommandLine::kMaxNameLength) + ")";
    }
  }
  // The error_code overload reports failure without throwing. A folder that does not exist yet is
  // accepted, since MakeDataDir can create it later; other lookup errors are refused.
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return "'" + Text(dir) + "': " + ec.message();
  if (fs::exists(status) && !fs::is_directory(status)) return "'" + Text(dir) + "' is not a folder";
  return {};
}

std::string AssetsProblem(std::string_view dir) {
  if (dir.empty()) return "needs a folder";
  std::error_code ec;
  // Unlike the data folder, this one must already exist. A failed lookup also yields false, so
  // `ec` needs no separate test.
  if (!std::filesystem::is_directory(dir, ec)) return "'" + Text(dir) + "' is not a folder";
  if (!std::filesystem::is_directory(std::filesystem::path(dir) / "atlas", ec)) {
    return "'" + Text(dir) + "' is not an assets folder (it has no atlas)";
  }
  return {};
}

// A device file must be there and be a JSON object; what its members say is the phone's to judge.
std::string DeviceProblem(std::string_view file) {
  if (file.empty()) return "needs a file";
  const engine::OptionFileRead read = engine::ReadOptionFile(file, CommandLine::kMaxDeviceFileBytes);
  if (!read.ok()) return "'" + Text(file) + "': " + read.error;
  // With exceptions turned off, malformed text gives a discarded value, which the next line turns
  // into an ordinary error message.
  const nlohmann::json j = nlohmann::json::parse(read.text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return "'" + Text(file) + "' is not a JSON object";
  return {};
}

const std::vector<Option>& Options() {
  // Built on the first call and kept until exit, so the parser can hold a pointer to a row while
  // it works.
  static const std::vector<Option> options = {
      {"--help", "", "print these options and exit (also -h)", 0,
       [](CommandLine& c, auto) {
         // Parsing goes on after this, so a bad option later in the arguments still ends in an
         // error, even with help requested.
         c.help = true;
         return std::string();
       }},
      {"--data-dir", "DIR", "where the save store lives (also TESSERA_DATA_DIR)", 1,
       [](CommandLine& c, auto v) {
         c.dataDir = Text(v[0]);
         // Remembered so that a later failure to create the folder can name where the path came
         // from.
         c.dataDirSource = "--data-dir";
         return DataDirProblem(v[0]);
       }},
      {"--assets", "DIR", "the assets folder (also TESSERA_ASSETS)", 1,
       [](CommandLine& c, auto v) {
         c.assets = Text(v[0]);
         return AssetsProblem(v[0]);
       }},
      {"--level", "MODE CHAPTER LEVEL", "open the game screen on one level: normal 3 12, rotate 1 5, daily 2 40", 3,
       [](CommandLine& c, auto v) -> std::string {
         if (v[0] != "normal" && v[0] != "rotate" && v[0] != "daily")
           return "mode '" + Text(v[0]) + "' is not normal, rotate or daily";
         const auto chapter = WholeNumber<int>(v[1], 1, 10000);
         const auto level = WholeNumber<int>(v[2], 1, 100000);
         if (!chapter) return "chapter '" + Text(v[1]) + "' is not a number from 1";
         if (!level) return "level '" + Text(v[2]) + "' is not a number from 1";
         // Stored only after the mode and both numbers have passed, so a refused level leaves the
         // field unset.
         c.level = LevelChoice{Text(v[0]), *chapter, *level};
         return {};
       }},
      {"--scene", "NAME", "Game (the default), Editor (the level editor) or Demo (the widgets)", 1,
       [](CommandLine& c, auto v) -> std::string {
         if (v[0] != "Game" && v[0] != "Editor" && v[0] != "Demo")
           return "'" + Text(v[0]) + "' is not Game, Editor or Demo";
         c.scene = Text(v[0]);
         return {};
       }},
      {"--device", "FILE", "the simulated phone: ads, analytics, share (also TESSERA_DEVICE)", 1,
       [](CommandLine& c, auto v) -> std::string {
         c.device = Text(v[0]);
         return DeviceProblem(v[0]);
       }},
      {"--date", "YYYY-MM-DD", "a fixed local day (daily levels, login streak)", 1,
       [](CommandLine& c, auto v) -> std::string {
         c.date = ParseCalendarDate(v[0]);
         if (!c.date) return "'" + Text(v[0]) + "' is not a calendar day written YYYY-MM-DD";
         return {};
       }},
      {"--seed", "N", "seed the random generator (rotate-mode dealing)", 1,
       [](CommandLine& c, auto v) -> std::string {
         // The range is the full 64 bits, so only from_chars can detect a number too large:
         // 18446744073709551616 is refused as an overflow.
         c.seed = WholeNumber<std::uint64_t>(v[0], 0, std::numeric_limits<std::uint64_t>::max());
         if (!c.seed) return "'" + Text(v[0]) + "' is not a whole number from 0";
         return {};
       }},
      {"--debug", "", "debug log lines", 0,
       [](CommandLine& c, auto) {
         c.debug = true;
         return std::string();
       }},
      {"--headless", "", "no window: software rendering, silent audio, a fixed 60 Hz step", 0,
       [](CommandLine& c, auto) {
         c.headless = true;
         return std::string();
       }},
      {"--script", "FILE", "play a script of input commands (headless, or in the window)", 1,
       [](CommandLine& c, auto v) -> std::string {
         // An empty value can get here through "--script=", which counts as a value given.
         if (v[0].empty()) return "needs a file";
         c.script = Text(v[0]);
         return {};
       }},
      {"--frames", "N", "run N frames (then save --screenshot)", 1,
       [](CommandLine& c, auto v) -> std::string {
         c.frames = WholeNumber<int>(v[0], 0, CommandLine::kMaxFrames);
         if (!c.frames)
           return "'" + Text(v[0]) + "' is not a whole number from 0 to " + std::to_string(CommandLine::kMaxFrames);
         return {};
       }},
      {"--screenshot", "FILE", "save the last frame as PNG", 1,
       [](CommandLine& c, auto v) -> std::string {
         if (v[0].empty()) return "needs a file";
         // Asked before anything runs, so an unusable target is reported at start-up and not after
         // the last frame.
         if (std::string why = engine::OptionFileWriteProblem(v[0]); !why.empty())
           return "'" + Text(v[0]) + "': " + why;
         c.screenshot = Text(v[0]);
         return {};
       }},
      {"--draw-frames", "", "headless: draw every frame, not only screenshots", 0,
       [](CommandLine& c, auto) {
         c.drawFrames = true;
         return std::string();
       }},
      {"--announce-first-frame", "", "print a line once the first frame that shows the screen has been drawn", 0,
       [](CommandLine& c, auto) {
         c.announceFirstFrame = true;
         return std::string();
       }},
  };
  return options;
}

}  // namespace

std::optional<engine::LocalDateTime> ParseCalendarDate(std::string_view text) {
  // The exact length and dash positions make the fixed substr calls below valid, and they force
  // leading zeros: "2026-1-05" fails.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = WholeNumber<int>(text.substr(0, 4), 1, 9999);
  const auto month = WholeNumber<int>(text.substr(5, 2), 1, 12);
  const auto day = WholeNumber<int>(text.substr(8, 2), 1, 31);
  if (!year || !month || !day) return std::nullopt;
  const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // February gains a day in leap years: 2028 gives 28 + 1 = 29, while 1900, divisible by 100 but
  // not by 400, stays at 28.
  const int last = kDays[*month - 1] + (*month == 2 && leap ? 1 : 0);
  if (*day > last) return std::nullopt;
  return engine::LocalDateTime{*year, *month, *day, 12, 0, 0};
}

CommandLine CommandLine::Parse(std::span<const char* const> args, const engine::EnvLookup& env) {
  CommandLine c = ParseArguments(args);
  // Returning here keeps a bad variable from hiding the help text or replacing an error in the
  // arguments.
  if (!c.Ok() || c.help) return c;
  // The variables stand in for options left out, and are checked as strictly.
  const auto fromEnv = [&](const char* name, std::optional<std::string>& value,
                           std::string (*problem)(std::string_view)) {
    const std::optional<std::string> text = env(name);
    // An option on the command line wins, and its variable is then not even checked. An empty
    // variable counts as unset, and after one bad variable the remaining ones are ignored, which
    // keeps the first error.
    if (value || !text || text->empty() || !c.Ok()) return false;
    value = *text;
    if (std::string why = problem(*text); !why.empty()) c.error = std::string(name) + ": " + why;
    return true;
  };
  // The result says whether the variable supplied the value; when the option did, the source stays
  // "--data-dir".
  if (fromEnv("TESSERA_DATA_DIR", c.dataDir, DataDirProblem)) c.dataDirSource = "TESSERA_DATA_DIR";
  fromEnv("TESSERA_ASSETS", c.assets, AssetsProblem);
  fromEnv("TESSERA_DEVICE", c.device, DeviceProblem);
  return c;
}

CommandLine CommandLine::ParseArguments(std::span<const char* const> args) {
  CommandLine c;
  for (std::size_t i = 1; i < args.size() && c.Ok(); ++i) {
    std::string_view arg = args[i] ? args[i] : "";
    std::optional<std::string_view> inlineValue;
    // Splits at the first '=' only, so "--data-dir=/a=b" keeps "/a=b" as its value.
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    const Option* option = nullptr;
    if (arg == "-h") arg = "--help";
    for (const Option& o : Options()) {
      if (o.name == arg) option = &o;
    }
    if (!option) {
      // Quotes the argument as typed, because `arg` may have lost its "=VALUE" part by now.
      c.error = "unknown option '" + std::string(args[i] ? args[i] : "") + "'";
      break;
    }
    std::vector<std::string_view> values;
    if (inlineValue) {
      // Switches and the three-value --level both end here, as in "--headless=1".
      if (option->arity != 1) {
        c.error = std::string(option->name) + " does not take '=VALUE'";
        break;
      }
      values.push_back(*inlineValue);
    } else {
      for (int k = 0; k < option->arity; ++k) {
        if (i + 1 >= args.size() || !args[i + 1]) break;
        const std::string_view next = args[i + 1];
        // "--data-dir --headless" forgot the folder; it does not name a folder "--headless".
        if (next.starts_with("--") && next.size() > 2) {
          c.error = std::string(option->name) + " expects " + std::string(option->values) + ", not the option '" +
                    std::string(next) + "'";
          break;
        }
        values.push_back(next);
        // Moves the outer index past the value, so it is not read again as an option.
        ++i;
      }
      // The earlier break left only the inner loop. Without this one, the count check below would
      // overwrite the more precise message.
      if (!c.Ok()) break;
    }
    // Reached when the arguments run out: "--level normal 3" has two values of three and is told
    // to expect MODE CHAPTER LEVEL.
    if (int(values.size()) < option->arity) {
      c.error = std::string(option->name) + " expects " + std::string(option->values);
      break;
    }
    if (std::string why = option->apply(c, values); !why.empty()) {
      c.error = std::string(option->name) + ": " + why;
    }
  }
  return c;
}

std::string CommandLine::MakeDataDir() const {
  if (!dataDir) return {};
  std::error_code ec;
  std::filesystem::create_directories(*dataDir, ec);
  std::error_code ignored;
  // Success is judged by whether the folder exists now, not by `ec`. The second error code keeps
  // this test from erasing the reason creation failed, which the message needs.
  if (std::filesystem::is_directory(*dataDir, ignored)) return {};
  return dataDirSource + ": cannot create the folder '" + *dataDir +
         "': " + (ec ? ec.message() : std::string("not a folder"));
}

std::string CommandLine::Usage() {
  std::string out = "usage: tessera [options]\n\n";
  for (const Option& o : Options()) {
    std::string left = "  " + std::string(o.name);
    if (!o.values.empty()) left += " " + std::string(o.values);
    // Pads short entries so the help texts line up. The test matters because resize would cut off
    // a longer entry.
    if (left.size() < 30) left.resize(30, ' ');
    out += left + " " + std::string(o.help) + "\n";
  }
  out +=
      "\nA script holds one command a line at canvas coordinates (720 x 1280, origin top-left):\n"
      "press X Y, move X Y, release X Y, tap X Y, drag X1 Y1 X2 Y2 [FRAMES], back, wait SECONDS,\n"
      "frames N, screenshot FILE, dump FILE, type TEXT, key NAME, quit; '#' starts a comment.\n"
      "The game adds: open MODE CHAPTER LEVEL, place PIECE COLUMN ROW [TURNS], answer [BUTTON].\n"
      "Without --headless a script plays in the window, at 60 frames a second.\n"
      "Exit codes: 0 done, 1 a run that failed (a script command, a screenshot), 2 a bad option,\n"
      "value, file or folder, or a malformed script line (nothing is played then).\n";
  return out;
}

}  // namespace tessera
