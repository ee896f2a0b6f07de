// The tessera program itself, started as a player or a script would start it: bad options and bad
// scripts end with a clear message and exit code 2, a failed screenshot with 1, and nothing crashes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
  Sandbox() { fs::create_directories(dir); }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }

  RunResult Start(std::vector<std::string> args) const {
    args.insert(args.begin(), {TESSERA_PROGRAM, "--data-dir", (dir / "data").string()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path out = dir / "stdout", err = dir / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    RunResult run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      ::waitpid(pid, &status, 0);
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
  std::vector<std::string> args;  // "$SCRIPT" is replaced by a script holding `script`, "$DIR" by the sandbox
  const char* script;
  int exitCode;
  const char* says;  // on stdout or stderr
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Program : public ::testing::TestWithParam<Case> {};

TEST_P(Program, EndsWithItsCodeAndSaysWhy) {
  const Case& k = GetParam();
  Sandbox box;
  std::vector<std::string> args = k.args;
  auto expand = [&](std::string text) {
    for (std::size_t at = text.find("$DIR"); at != std::string::npos; at = text.find("$DIR"))
      text.replace(at, 4, box.dir.string());
    return text;
  };
  for (std::string& a : args) a = a == "$SCRIPT" ? box.Write("script.txt", expand(k.script)).string() : expand(a);
  const RunResult run = box.Start(args);
  EXPECT_EQ(run.exitCode, k.exitCode) << run.out << run.err;
  EXPECT_NE((run.out + run.err).find(k.says), std::string::npos) << "stdout:\n" << run.out << "\nstderr:\n" << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;  // the sanitizers' reports
  EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
}

const Case kOptions[] = {
    {"Help", {"--help"}, "", 0, "--headless"},
    {"UnknownOption", {"--bogus"}, "", 2, "unknown option '--bogus'"},
    {"NoSuchChapter", {"--headless", "--level", "normal", "99", "99"}, "", 2, "normal has chapters 1 to 11, not 99"},
    {"NoSuchLevel", {"--headless", "--level", "normal", "1", "99"}, "", 2, "normal chapter 1 has levels 1 to 60"},
    {"ModeNamesAreExact", {"--headless", "--level", "Normal", "1", "1"}, "", 2, "mode 'Normal'"},
    {"LevelWithoutNumbers", {"--headless", "--level", "normal", "1"}, "", 2, "--level expects MODE CHAPTER LEVEL"},
    {"SeedNotANumber", {"--headless", "--seed", "abc"}, "", 2, "--seed: 'abc' is not a whole number"},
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
    {"ATallPhone", {"--headless", "--size", "720", "1680", "--frames", "2"}, "", 0, ""},
    {"SizeWithoutHeight", {"--headless", "--size", "720"}, "", 2, "--size expects W H"},
    {"SizeTooSmall", {"--headless", "--size", "10", "1280"}, "", 2, "--size: width '10' is not a whole number from 90"},
    {"SizeNotANumber", {"--headless", "--size", "720", "tall"}, "", 2, "--size: height 'tall'"},
};
INSTANTIATE_TEST_SUITE_P(Options, Program, ::testing::ValuesIn(kOptions),
                         [](const auto& p) { return std::string(p.param.name); });

const Case kScripts[] = {
    {"ScriptIsAFolder", {"--headless", "--script", "$DIR"}, "", 2, "is a folder, not a script"},
    {"ScriptIsDevZero", {"--headless", "--script", "/dev/zero"}, "", 2, "/dev/zero: not a regular file"},
    {"ScriptIsMissing", {"--headless", "--script", "$DIR/none.txt"}, "", 2, "none.txt: no such file"},
    {"HugeFrameCount", {"--headless", "--script", "$SCRIPT"}, "frames 2\nframes 1e10\n", 2, "line 2"},
    {"NotANumberWait", {"--headless", "--script", "$SCRIPT"}, "wait nan\n", 2, "line 1: 'wait nan'"},
    {"InfiniteTap", {"--headless", "--script", "$SCRIPT"}, "tap inf 10\n", 2, "line 1: 'tap inf 10'"},
    {"FractionalFrames", {"--headless", "--script", "$SCRIPT"}, "frames 2.5\n", 2, "line 1: 'frames 2.5'"},
    {"ScreenshotOnAFullDisk",
     {"--headless", "--script", "$SCRIPT"},
     "frames 1\nscreenshot /dev/full\n",
     1,
     "/dev/full"},
    {"FinalScreenshotOnAFullDisk", {"--headless", "--frames", "1", "--screenshot", "/dev/full"}, "", 1, "/dev/full"},
    // The game's own commands reach a script file too. Their words are checked when the script is read,
    // so a bad one stops it before anything plays; what they name (a level, a piece) when they run.
    {"GameCommandsRun",
     {"--headless", "--script", "$SCRIPT"},
     "open normal 1 1\nplace 99 1 1\n",
     0,
     "place 99 at column 1 row 1"},
    {"GameCommandWithoutItsLevel",
     {"--headless", "--script", "$SCRIPT"},
     "open normal 1\n",
     2,
     "line 1: 'open normal 1' (expected: open MODE CHAPTER LEVEL"},
    {"GameCommandWithAWordForANumber",
     {"--headless", "--script", "$SCRIPT"},
     "open normal 1 1\nplace 1 x 2\n",
     2,
     "line 2: 'place 1 x 2' (expected: place PIECE COLUMN ROW [TURNS]"},
    {"GameCommandNamingNoLevel", {"--headless", "--script", "$SCRIPT"}, "open normal 1 99\n", 1, "has no level 99"},
};
INSTANTIATE_TEST_SUITE_P(Scripts, Program, ::testing::ValuesIn(kScripts),
                         [](const auto& p) { return std::string(p.param.name); });

// The runs above that fail are only worth something if the same program succeeds when nothing is wrong.
TEST(ProgramRun, WritesTheScreenshotsItWasAskedFor) {
  Sandbox box;
  const fs::path script = box.Write("script.txt", "frames 2\nscreenshot " + (box.dir / "mid.png").string() + "\n");
  const RunResult run =
      box.Start({"--headless", "--script", script.string(), "--screenshot", (box.dir / "end.png").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"mid.png", "end.png"}) {
    ASSERT_TRUE(fs::is_regular_file(box.dir / name)) << name;
    EXPECT_EQ(Slurp(box.dir / name).substr(1, 3), "PNG") << name;
  }
}

}  // namespace
