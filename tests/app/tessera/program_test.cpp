// The tessera program itself, started as a player or a script would start it: bad options and bad
// scripts end with a clear message and exit code 2, a failed screenshot with 1, and nothing crashes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder of its own for every case: the save store, the scripts, the screenshots.
struct Sandbox {
  fs::path dir = fs::temp_directory_path() / ("tessera-program-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                              std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  Sandbox() {
    fs::create_directories(dir);
    ::mkfifo((dir / "fifo").c_str(), 0600);
    fs::create_directories(dir / "assets" / "atlas");
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }

  // `env` adds variables (NAME=VALUE). The sandbox's own data folder is passed unless the run names one;
  // the default folders point into the sandbox too, so that no run can reach a real player's store.
  RunResult Start(std::vector<std::string> args, std::vector<std::string> env = {}) const {
    bool namesDataDir = false;
    for (const std::string& a : args) namesDataDir = namesDataDir || a.starts_with("--data-dir");
    for (const std::string& e : env) namesDataDir = namesDataDir || e.starts_with("TESSERA_DATA_DIR=");
    if (!namesDataDir) args.insert(args.begin(), {"--data-dir", (dir / "data").string()});
    args.insert(args.begin(), TESSERA_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    env.push_back("XDG_DATA_HOME=" + (dir / "xdg").string());
    env.push_back("HOME=" + (dir / "home").string());
    for (char** e = environ; *e; ++e) {
      const std::string_view var = *e;
      const std::string_view name = var.substr(0, var.find('='));
      if (name != "XDG_DATA_HOME" && name != "HOME" && !name.starts_with("TESSERA_")) env.emplace_back(var);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const fs::path out = dir / "stdout", err = dir / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    RunResult run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
      // A run that blocks (on a FIFO, in a window that ignores its script) fails the case, not the suite.
      int status = 0;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          ::kill(pid, SIGKILL);
          ::waitpid(pid, &status, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
  }
};

struct Case {
  const char* name;
  // In args and env, "$SCRIPT" is a file holding `script`, "$DIR" the sandbox (which holds a FIFO named
  // "fifo"), "$SRC" the source tree and "$BUILD" the build tree.
  std::vector<std::string> args;
  std::string script;
  int exitCode;
  const char* says;  // on stdout or stderr
  std::vector<std::string> env = {};
  // A bad value is refused before the game starts: stderr is then that one line and nothing else.
  bool oneLine = false;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Program : public ::testing::TestWithParam<Case> {};

TEST_P(Program, EndsWithItsCodeAndSaysWhy) {
  const Case& k = GetParam();
  Sandbox box;
  auto expand = [&](std::string text) {
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"$DIR", box.dir.string()},
                                     {"$SRC", TESSERA_SOURCE_DIR},
                                     {"$BUILD", TESSERA_BINARY_DIR}}) {
      for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    }
    return text;
  };
  const std::string script = box.Write("script.txt", expand(k.script)).string();
  auto place = [&](std::string text) {
    for (std::size_t at = text.find("$SCRIPT"); at != std::string::npos; at = text.find("$SCRIPT"))
      text.replace(at, 7, script);
    return expand(text);
  };
  std::vector<std::string> args = k.args;
  std::vector<std::string> env = k.env;
  for (std::string& a : args) a = place(a);
  for (std::string& e : env) e = place(e);
  const RunResult run = box.Start(args, env);
  EXPECT_EQ(run.exitCode, k.exitCode) << run.out << run.err;
  EXPECT_NE((run.out + run.err).find(expand(k.says)), std::string::npos) << "stdout:\n"
                                                                         << run.out << "\nstderr:\n"
                                                                         << run.err;
  if (k.oneLine) {
    EXPECT_TRUE(run.err.starts_with("tessera: ")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;  // the sanitizers' reports
  EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
}

const std::string kLongName(300, 'n');

const Case kOptions[] = {
    {"Help", {"--help"}, "", 0, "--headless"},
    {"UnknownOption", {"--bogus"}, "", 2, "unknown option '--bogus'", {}, true},
    {"NoSuchChapter", {"--headless", "--level", "normal", "99", "99"}, "", 2, "normal has chapters 1 to 11, not 99"},
    {"NoSuchLevel", {"--headless", "--level", "normal", "1", "99"}, "", 2, "normal chapter 1 has levels 1 to 60"},
    // The line feed after a chapter's last level is no level 61.
    {"OnePastTheLastLevel",
     {"--headless", "--level", "normal", "1", "61"},
     "",
     2,
     "normal chapter 1 has levels 1 to 60, not 61"},
    {"ModeNamesAreExact", {"--headless", "--level", "Normal", "1", "1"}, "", 2, "mode 'Normal'", {}, true},
    {"LevelWithoutNumbers", {"--headless", "--level", "normal", "1"}, "", 2, "--level expects MODE CHAPTER LEVEL"},
    {"SeedNotANumber", {"--headless", "--seed", "abc"}, "", 2, "--seed: 'abc' is not a whole number", {}, true},
    {"NegativeSeed", {"--headless", "--seed", "-1"}, "", 2, "--seed: '-1'"},
    {"FramesNotANumber", {"--headless", "--frames", "abc"}, "", 2, "--frames: 'abc'"},
    {"TooManyFrames", {"--headless", "--frames", "10000000000"}, "", 2, "--frames: '10000000000'"},
    {"NoThirtiethOfFebruary",
     {"--headless", "--date", "2026-02-30"},
     "",
     2,
     "--date: '2026-02-30' is not a calendar day"},
    {"NoLeapDayIn2026", {"--headless", "--date", "2026-02-29"}, "", 2, "--date: '2026-02-29'"},
    {"DateWithTrailingText", {"--headless", "--date", "2026-02-28xyz"}, "", 2, "--date: '2026-02-28xyz'"},
    {"LeapDayIn2028", {"--headless", "--date", "2028-02-29", "--frames", "2"}, "", 0, ""},
    {"InlineValue", {"--headless", "--frames=2", "--seed=5"}, "", 0, ""},
    {"OpensAnExistingLevel", {"--headless", "--level", "daily", "3", "200", "--frames", "3"}, "", 0, ""},
    {"SceneNobodyMade",
     {"--headless", "--scene", "Nope"},
     "",
     2,
     "--scene: 'Nope' is not Game, Editor or Demo",
     {},
     true},
    {"SceneEditor", {"--headless", "--scene", "Editor", "--frames", "2"}, "", 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Options, Program, ::testing::ValuesIn(kOptions),
                         [](const auto& p) { return std::string(p.param.name); });

// Files and folders named by an option or a variable: a FIFO or a device must neither block the start nor
// be read for ever, and a name that cannot be used is refused at once rather than worked around.
const Case kFiles[] = {
    {"DeviceFileMissing",
     {"--headless", "--device", "$DIR/none.json"},
     "",
     2,
     "--device: '$DIR/none.json': no such file",
     {},
     true},
    {"DeviceFileIsAFifo", {"--headless", "--device", "$DIR/fifo"}, "", 2, "fifo': not a regular file", {}, true},
    {"DeviceFileIsDevZero",
     {"--headless", "--device", "/dev/zero"},
     "",
     2,
     "'/dev/zero': not a regular file",
     {},
     true},
    {"DeviceFileIsAFolder", {"--headless", "--device", "$DIR"}, "", 2, "is a folder", {}, true},
    {"DeviceFileTooLarge",
     {"--headless", "--device", "$SCRIPT"},
     "{}" + std::string(1 << 20, ' '),
     2,
     "larger than 1048576 bytes",
     {},
     true},
    {"DeviceFileNotAnObject",
     {"--headless", "--device", "$SCRIPT"},
     "[\"share\"]",
     2,
     "is not a JSON object",
     {},
     true},
    {"DeviceVariableOnAFifo",
     {"--headless"},
     "",
     2,
     "TESSERA_DEVICE: '$DIR/fifo': not a regular file",
     {"TESSERA_DEVICE=$DIR/fifo"},
     true},
    {"DeviceOptionBeatsTheVariable",
     {"--headless", "--device", "$SRC/devices/phone.json", "--frames", "2"},
     "",
     0,
     "",
     {"TESSERA_DEVICE=$DIR/fifo"}},
    {"ShippedPhone", {"--headless", "--device=$SRC/devices/phone.json", "--frames", "2"}, "", 0, ""},
    {"ScreenshotOnAFifo", {"--headless", "--screenshot", "$DIR/fifo"}, "", 2, "fifo': not a regular file", {}, true},
    {"ScreenshotOnADevice",
     {"--headless", "--screenshot", "/dev/full"},
     "",
     2,
     "'/dev/full': not a regular file",
     {},
     true},
    {"ScreenshotOnAFolder", {"--headless", "--screenshot", "$DIR"}, "", 2, "is a folder", {}, true},
    {"ScreenshotInNoFolder",
     {"--headless", "--screenshot", "$DIR/none/end.png"},
     "",
     2,
     "none does not exist",
     {},
     true},
    {"DataDirEmpty", {"--headless", "--data-dir", ""}, "", 2, "--data-dir: needs a folder", {}, true},
    {"DataDirEmptyInline", {"--headless", "--data-dir="}, "", 2, "--data-dir: needs a folder", {}, true},
    {"DataDirTooLong",
     {"--headless", "--data-dir", "$DIR/" + std::string(5000, 'd')},
     "",
     2,
     "is too long (at most 3840)",
     {},
     true},
    {"DataDirNameTooLong",
     {"--headless", "--data-dir", "$DIR/" + kLongName},
     "",
     2,
     "a name of 300 characters is too long (at most 255)",
     {},
     true},
    {"DataDirIsAFile", {"--headless", "--data-dir", "$SCRIPT"}, "", 2, "script.txt' is not a folder", {}, true},
    {"DataDirUnderAFile", {"--headless", "--data-dir", "$SCRIPT/data"}, "", 2, "Not a directory", {}, true},
    {"DataDirCannotBeMade",
     {"--headless", "--data-dir", "/proc/tessera"},
     "",
     2,
     "--data-dir: cannot create the folder '/proc/tessera'",
     {},
     true},
    // The folder forgotten: "--headless" is no folder name, and no headless switch either.
    {"DataDirForgotten",
     {"--data-dir", "--headless"},
     "",
     2,
     "--data-dir expects DIR, not the option '--headless'",
     {},
     true},
    {"DataDirVariableIsAFile",
     {"--headless"},
     "",
     2,
     "TESSERA_DATA_DIR: '$DIR/script.txt' is not a folder",
     {"TESSERA_DATA_DIR=$SCRIPT"},
     true},
    {"DataDirVariable", {"--headless", "--frames", "2"}, "", 0, "", {"TESSERA_DATA_DIR=$DIR/data"}},
    {"AssetsInline", {"--headless", "--assets=$BUILD/assets", "--frames", "2"}, "", 0, ""},
    // Read, not ignored: an assets folder with an atlas but no layouts cannot start the game.
    {"AssetsInlineUsed",
     {"--headless", "--assets=$DIR/assets", "--frames", "2"},
     "",
     1,
     "could not be loaded from $DIR/assets/layouts"},
    {"AssetsWithoutAnAtlas",
     {"--headless", "--assets", "$DIR"},
     "",
     2,
     "is not an assets folder (it has no atlas)",
     {},
     true},
    {"AssetsNotAFolder",
     {"--headless", "--assets=$DIR/none"},
     "",
     2,
     "--assets: '$DIR/none' is not a folder",
     {},
     true},
    {"AssetsVariableNotAFolder",
     {"--headless"},
     "",
     2,
     "TESSERA_ASSETS: '$DIR/none' is not a folder",
     {"TESSERA_ASSETS=$DIR/none"},
     true},
};
INSTANTIATE_TEST_SUITE_P(Files, Program, ::testing::ValuesIn(kFiles),
                         [](const auto& p) { return std::string(p.param.name); });

const Case kScripts[] = {
    {"ScriptIsAFolder", {"--headless", "--script", "$DIR"}, "", 2, "is a folder, not a script"},
    {"ScriptIsDevZero", {"--headless", "--script", "/dev/zero"}, "", 2, "/dev/zero: not a regular file"},
    {"ScriptIsAFifo", {"--headless", "--script", "$DIR/fifo"}, "", 2, "fifo: not a regular file"},
    {"ScriptIsMissing", {"--headless", "--script", "$DIR/none.txt"}, "", 2, "none.txt: no such file"},
    {"HugeFrameCount", {"--headless", "--script", "$SCRIPT"}, "frames 2\nframes 1e10\n", 2, "line 2"},
    {"NotANumberWait", {"--headless", "--script", "$SCRIPT"}, "wait nan\n", 2, "line 1: 'wait nan'"},
    {"InfiniteTap", {"--headless", "--script", "$SCRIPT"}, "tap inf 10\n", 2, "line 1: 'tap inf 10'"},
    {"FractionalFrames", {"--headless", "--script", "$SCRIPT"}, "frames 2.5\n", 2, "line 1: 'frames 2.5'"},
    {"ScreenshotOnAFullDisk",
     {"--headless", "--script", "$SCRIPT"},
     "frames 1\nscreenshot /dev/full\n",
     1,
     "/dev/full cannot be written: not a regular file"},
    {"ScreenshotOnAFifo",
     {"--headless", "--script", "$SCRIPT"},
     "screenshot $DIR/fifo\n",
     1,
     "fifo cannot be written: not a regular file"},
    {"ScreenshotInNoFolder",
     {"--headless", "--script", "$SCRIPT"},
     "screenshot $DIR/none/a.png\n",
     1,
     "none does not exist"},
    {"DumpOnAFifo",
     {"--headless", "--script", "$SCRIPT"},
     "dump $DIR/fifo\n",
     1,
     "Script line 1: cannot write the scene dump $DIR/fifo: not a regular file"},
    // The game's own commands. Their words are checked when the script is read, so a bad one stops it
    // before anything plays; what they name and do not find ends the run when they get there.
    {"GameCommandWithoutItsLevel",
     {"--headless", "--script", "$SCRIPT"},
     "open normal 1\n",
     2,
     "line 1: 'open normal 1' (expected: open MODE CHAPTER LEVEL"},
    {"GameCommandWithAModeThatIsNot",
     {"--headless", "--script", "$SCRIPT"},
     "frames 1\nopen easy 1 1\n",
     2,
     "line 2: 'open easy 1 1' (expected: open MODE CHAPTER LEVEL, MODE normal, rotate or daily"},
    {"GameCommandWithChapterZero", {"--headless", "--script", "$SCRIPT"}, "open normal 0 1\n", 2, "line 1"},
    {"GameCommandWithAWordForANumber",
     {"--headless", "--script", "$SCRIPT"},
     "open normal 1 1\nplace 1 x 2\n",
     2,
     "line 2: 'place 1 x 2' (expected: place PIECE COLUMN ROW [TURNS]"},
    {"GameCommandOffTheLargestBoard",
     {"--headless", "--script", "$SCRIPT"},
     "open normal 1 1\nplace 1 11 1\n",
     2,
     "line 2: 'place 1 11 1'"},
    {"GameCommandWithFiveTurns",
     {"--headless", "--script", "$SCRIPT"},
     "open normal 1 1\nplace 1 1 1 5\n",
     2,
     "line 2: 'place 1 1 1 5'"},
    {"GameCommandNamingNoLevel",
     {"--headless", "--script", "$SCRIPT"},
     "open normal 1 99\n",
     1,
     "open normal 1 99: normal chapter 1 has levels 1 to 60, not 99"},
    {"GameCommandNamingNoPiece",
     {"--headless", "--script", "$SCRIPT"},
     "open normal 1 1\nplace 99 1 1\nframes 1\n",
     1,
     "place 99 1 1: the level has no piece 99 (its pieces are "},
    {"PlaceWithNoLevelOpen",
     {"--headless", "--script", "$SCRIPT"},
     "frames 2\nplace 1 1 1\n",
     1,
     "place 1 1 1: no level is open"},
    {"AnswerWithNoDialog",
     {"--headless", "--script", "$SCRIPT"},
     "open normal 1 1\nanswer BtnNope\n",
     1,
     "answer BtnNope: no dialog with BtnNope is open"},
    // Without --headless the script plays in the window (SDL's dummy driver stands in for a display).
    {"ScriptInTheWindow",
     {"--script", "$SCRIPT", "--screenshot", "$DIR/end.png"},
     "frames 3\ntap 360 680\nframes 3\n",
     0,
     "",
     {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}},
    {"ScriptInTheWindowFails",
     {"--script", "$SCRIPT"},
     "frames 2\nopen normal 1 99\n",
     1,
     "Script line 2: 'open normal 1 99' failed",
     {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}},
    {"ScriptInTheWindowDoesNotParse",
     {"--script", "$SCRIPT"},
     "frames 2\nopen easy 1 1\n",
     2,
     "line 2: 'open easy 1 1'",
     {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}},
};
INSTANTIATE_TEST_SUITE_P(Scripts, Program, ::testing::ValuesIn(kScripts),
                         [](const auto& p) { return std::string(p.param.name); });

using Json = nlohmann::json;

// The first visible object named `name` under an object named `under`, depth first; null if none.
const Json* FindVisible(const Json& nodes, const std::string& under, const std::string& name, bool inside = false) {
  for (const Json& n : nodes) {
    if (!n.value("visible", false)) continue;
    const bool in = inside || n.value("name", "") == under;
    if (in && n.value("name", "") == name) return &n;
    if (const Json* found = n.contains("children") ? FindVisible(n["children"], under, name, in) : nullptr)
      return found;
  }
  return nullptr;
}

// A script's tap at the centre the dump gives for `node`.
std::string Tap(const Json& node) {
  const Json& c = node.at("centre");
  return "tap " + std::to_string(c[0].get<double>()) + " " + std::to_string(c[1].get<double>()) + "\n";
}

// The runs above that fail are only worth something if the same program succeeds when nothing is wrong:
// headless and in the window, where the script's tap on Play must open the chapters like a finger's.
TEST(ProgramRun, WritesTheScreenshotsItWasAskedFor) {
  const std::string login = "wait 1\nanswer\nwait 1\n";  // a fresh player's login reward comes first
  Sandbox home;
  home.Write("script.txt", login + "dump " + (home.dir / "home.json").string() + "\n");
  ASSERT_EQ(home.Start({"--headless", "--script", (home.dir / "script.txt").string()}).exitCode, 0);
  const Json scene = Json::parse(Slurp(home.dir / "home.json"));
  const Json* play = FindVisible(scene, "UIHome", "BtnPlay");
  ASSERT_NE(play, nullptr);
  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "window" : "headless");
    Sandbox box;
    const fs::path script =
        box.Write("script.txt", "frames 2\nscreenshot " + (box.dir / "mid.png").string() + "\n" + login + Tap(*play) +
                                    "frames 20\ndump " + (box.dir / "after.json").string() + "\n");
    std::vector<std::string> args = {"--script", script.string(), "--screenshot", (box.dir / "end.png").string()};
    if (!window) args.insert(args.begin(), "--headless");
    const RunResult run =
        box.Start(args, window ? std::vector<std::string>{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}
                               : std::vector<std::string>{});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* name : {"mid.png", "end.png"}) {
      ASSERT_TRUE(fs::is_regular_file(box.dir / name)) << name;
      EXPECT_EQ(Slurp(box.dir / name).substr(1, 3), "PNG") << name;
    }
    EXPECT_NE(FindVisible(Json::parse(Slurp(box.dir / "after.json"), nullptr, false), "UIMenu", "Title"), nullptr);
  }
}

// The shipped simulated phone is a whole phone: from a fresh start a tap on the locked rotate mode, a tap
// on Share, and the share succeeds and opens the mode, with the banner up and the journal in the data
// folder. Every tap goes where the dump says the button's centre is, as a script writer would read it.
TEST(ProgramRun, TheShippedPhoneSharesAndOpensTheRotateMode) {
  const std::string phone = std::string(TESSERA_SOURCE_DIR) + "/devices/phone.json";
  std::string script = "wait 1\nanswer\nwait 2\n";  // the first day's login reward, then the ads load
  int run = 0;
  // Replays the script so far on a fresh player and returns the scene at its end.
  auto play = [&](const std::string& more, Sandbox& box) {
    script += more;
    const fs::path dump = box.dir / ("scene" + std::to_string(++run) + ".json");
    const fs::path file = box.Write("script.txt", script + "dump " + dump.string() + "\n");
    const RunResult r = box.Start({"--headless", "--date", "2026-03-02", "--device", phone, "--script", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const Json scene = Json::parse(Slurp(dump), nullptr, false);
    EXPECT_FALSE(scene.is_discarded());
    return scene;
  };
  Sandbox first;
  const Json home = play("", first);
  EXPECT_NE(FindVisible(home, "Device", "DeviceBanner"), nullptr) << "no banner";
  const Json* rotate = FindVisible(home, "UIHome", "BtnRotate");
  ASSERT_NE(rotate, nullptr);
  Sandbox second;
  const Json notice = play(Tap(*rotate), second);
  const Json* share = FindVisible(notice, "UITipShareUnlock", "BtnShare");
  ASSERT_NE(share, nullptr) << notice.dump(1);
  Sandbox third;
  const Json gift = play(Tap(*share) + "wait 2\n", third);
  EXPECT_NE(FindVisible(gift, "UITipGetGift", "BtnOK"), nullptr) << "no share gift";
  Sandbox last;
  const Json menu = play("answer\nwait 1\n" + Tap(*rotate) + "wait 1\n", last);
  EXPECT_NE(FindVisible(menu, "UIMenu_Rotate", "Title"), nullptr) << "the rotate mode did not open";
  const std::string journal = Slurp(last.dir / "data" / "device-journal.jsonl");
  EXPECT_NE(journal.find(R"("service":"share","call":"result","outcome":"success")"), std::string::npos) << journal;
}

// A place the board refuses is a move like any other: the piece flies back and the script goes on. Two
// pieces carried to one cell cannot both settle there, whichever the level's pieces are.
TEST(ProgramRun, ARefusedPlaceSendsThePieceBackAndTheScriptGoesOn) {
  Sandbox box;
  box.Write("script.txt", "open normal 1 1\nplace 99 1 1\n");
  const RunResult ask = box.Start({"--headless", "--script", (box.dir / "script.txt").string()});
  const std::string listed = "its pieces are ";
  const std::size_t at = ask.err.find(listed);
  ASSERT_NE(at, std::string::npos) << ask.err;
  std::istringstream ids(ask.err.substr(at + listed.size()));
  int first = 0, second = 0;
  char comma = 0;
  ASSERT_TRUE(ids >> first >> comma >> second) << ask.err;
  const std::string cell = " 2 2\n";
  box.Write("script.txt", "open normal 1 1\nplace " + std::to_string(first) + cell + "place " + std::to_string(second) +
                              cell + "dump " + (box.dir / "after.json").string() + "\n");
  const RunResult run = box.Start({"--headless", "--script", (box.dir / "script.txt").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("the piece did not settle there"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_regular_file(box.dir / "after.json")) << "the script stopped at the refused place";
}

// Text typed into a field may hold any bytes; the scene dump writes those that are not UTF-8 escaped
// and stays JSON, where it used to abort the program.
TEST(ProgramRun, TheDumpEscapesTextThatIsNotUtf8) {
  Sandbox box;
  std::string script = "frames 5\ndump " + (box.dir / "editor.json").string() + "\n";
  box.Write("script.txt", script);
  ASSERT_EQ(box.Start({"--headless", "--scene", "Editor", "--script", (box.dir / "script.txt").string()}).exitCode, 0);
  const Json editor = Json::parse(Slurp(box.dir / "editor.json"));
  const Json* field = FindVisible(editor, "UIBlockEditor", "TextInput");
  ASSERT_NE(field, nullptr);
  script = "frames 5\n" + Tap(*field) + "type \xff\xfe caf\xc3\xa9 \xed\xa0\x80\nframes 2\ndump " +
           (box.dir / "typed.json").string() + "\n";
  box.Write("script.txt", script);
  const RunResult run = box.Start({"--headless", "--scene", "Editor", "--script", (box.dir / "script.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json typed = Json::parse(Slurp(box.dir / "typed.json"), nullptr, false);
  ASSERT_FALSE(typed.is_discarded());
  const Json* text = FindVisible(typed, "UIBlockEditor", "TextInput");
  ASSERT_NE(text, nullptr);
  std::string shown;
  for (const Json& child : text->value("children", Json::array())) shown += child.value("text", "");
  // A valid é stays itself; a lone surrogate (ED A0 80) is no UTF-8 either.
  EXPECT_NE(shown.find(R"(\xFF\xFE café \xED\xA0\x80)"), std::string::npos) << shown;
}

}  // namespace
