/*
 * Checks that saving one level in a chapter file, where each line is a level counted from 1,
 * changes that line and nothing else, and that a save is all or nothing. The first tests compare
 * files byte by byte after accepted and refused writes. The later ones put the save under stress:
 * killed part way, run from two threads at once, and surrounded by symbolic links. Each test works
 * in its own temporary folder and removes it at the end; a ChapterFile is built anew for every
 * call, so what carries over is what lies on disk.
 */
#include "game/editor/ChapterFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/storage/KillLoop.h"

namespace {

namespace fs = std::filesystem;
using tessera::ChapterFile;

// The process id and test name keep parallel runs apart. The folder is cleared first, because an
// aborted run with the same id may have left files in it.
fs::path TempFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir =
      fs::temp_directory_path() / ("tessera-chapter-" + std::to_string(::getpid()) + "-" + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Binary mode keeps carriage returns as given. The stream is a temporary that closes at the end of
// the statement, so the text is in the file when this returns.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct WriteCase {
  const char* name;
  std::string before;
  int level;
  std::string after;
};

TEST(ChapterFile, WritingALevelChangesThatLineAndNoOtherByte) {
  // A missing final line feed stays missing. For "a\nb" and level 3, a line feed goes in after b
  // to separate the two, but none is added after X.
  const std::vector<WriteCase> cases = {
      {"a middle line", "a\nb\nc\n", 2, "a\nX\nc\n"},
      {"the first line", "a\nb\n", 1, "X\nb\n"},
      {"a last line without a line feed", "a\nb", 2, "a\nX"},
      {"a line ending in a carriage return keeps it", "a\r\nb\r\nc\r\n", 2, "a\r\nX\r\nc\r\n"},
      {"the level after the last is appended", "a\nb\n", 3, "a\nb\nX\n"},
      {"appended to a file without a final line feed", "a\nb", 3, "a\nb\nX"},
      {"an empty line in the middle is a level too", "a\n\nc\n", 2, "a\nX\nc\n"},
  };
  const fs::path dir = TempFolder();
  for (const WriteCase& c : cases) {
    const fs::path file = dir / "2.Steady";
    Write(file, c.before);
    std::string error;
    EXPECT_TRUE(ChapterFile(file).WriteLevel(c.level, "X", error)) << c.name << ": " << error;
    EXPECT_EQ(Read(file), c.after) << c.name;
    EXPECT_TRUE(ChapterFile(file).Leftovers().empty()) << c.name;
  }
  fs::remove_all(dir);
}

TEST(ChapterFile, RefusedWritesLeaveTheFileAsItWas) {
  const fs::path dir = TempFolder();
  const fs::path file = dir / "1.Beginner";
  Write(file, "a\nb\n");
  struct Refused {
    int level;
    std::string line;
    const char* says;
  };
  // The file has two levels, so 3 could be appended while 4 would leave a hole. A line feed inside
  // the text would turn one level into two and shift those after it.
  for (const Refused& r : {Refused{0, "X", "no level 0"}, Refused{4, "X", "gap"}, Refused{1, "X\nY", "one line"}}) {
    std::string error;
    EXPECT_FALSE(ChapterFile(file).WriteLevel(r.level, r.line, error)) << r.level;
    EXPECT_NE(error.find(r.level == 0 ? "level 0" : r.says), std::string::npos) << error;
    EXPECT_EQ(Read(file), "a\nb\n");
  }
  std::string error;
  EXPECT_FALSE(ChapterFile(dir / "missing").WriteLevel(1, "X", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "missing"));
  // A pipe or a folder under a chapter's name is refused at once, and stays what it was.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  for (const char* odd : {"pipe", "folder"}) {
    std::string line;
    EXPECT_FALSE(ChapterFile(dir / odd).ReadLevel(1, line, error)) << odd;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(ChapterFile(dir / odd).WriteLevel(1, "X", error)) << odd;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  fs::remove_all(dir);
}

TEST(ChapterFile, ReadsALevelWithoutItsLineEnding) {
  const fs::path dir = TempFolder();
  const fs::path file = dir / "3.Proceed";
  Write(file, "a\r\nb\nc\n");
  std::string line, error;
  ASSERT_TRUE(ChapterFile(file).ReadLevel(1, line, error)) << error;
  EXPECT_EQ(line, "a");
  ASSERT_TRUE(ChapterFile(file).ReadLevel(3, line, error)) << error;
  EXPECT_EQ(line, "c");
  // The empty line after the final line feed is no level.
  EXPECT_FALSE(ChapterFile(file).ReadLevel(4, line, error));
  EXPECT_NE(error.find("has 3 levels"), std::string::npos) << error;
  EXPECT_FALSE(ChapterFile(file).ReadLevel(0, line, error));
  fs::remove_all(dir);
}

// A save killed at any moment leaves the old chapter or the new one, never a mix or a cut-off file.
TEST(ChapterFile, AKillDuringTheSaveLeavesTheOldOrTheNewFile) {
  const fs::path dir = TempFolder();
  const fs::path file = dir / "8.Leader";
  std::string old, changed;
  for (int i = 1; i <= 2000; ++i) {
    const std::string line = "line " + std::to_string(i) + std::string(60, 'a' + i % 26) + "\n";
    old += line;
    changed += i == 1000 ? "NEW\n" : line;
  }
  for (int round = 0; round < 30; ++round) {
    Write(file, old);
    engine::test::KillMidSave(
        [&](int) {
          std::string error;
          // Ends only when the process is killed. The two saves alternate, so either version may
          // be the one on disk at that moment.
          for (;;) {
            ChapterFile(file).WriteLevel(1000, "NEW", error);
            ChapterFile(file).WriteLevel(1000, std::string("line 1000") + std::string(60, 'a' + 1000 % 26), error);
          }
        },
        0, std::chrono::microseconds(200 + 300 * round));
    const std::string now = Read(file);
    ASSERT_TRUE(now == old || now == changed) << "round " << round << ": " << now.size() << " bytes";
  }
  // What the kills left behind goes with the next save, and only this chapter's leftovers.
  Write(dir / ".2.Steady.part-abcdef", "other chapter");
  std::string error;
  ASSERT_TRUE(ChapterFile(file).WriteLevel(1, "X", error)) << error;
  EXPECT_TRUE(ChapterFile(file).Leftovers().empty());
  EXPECT_TRUE(fs::exists(dir / ".2.Steady.part-abcdef"));
  fs::remove_all(dir);
}

// Two editors saving one chapter at once take turns: every save of each lands, none cuts the other's.
TEST(ChapterFile, TwoEditorsSavingAtOnceKeepEveryLine) {
  const fs::path dir = TempFolder();
  const fs::path file = dir / "4.Regular";
  std::string text;
  for (int i = 1; i <= 64; ++i) text += "level " + std::to_string(i) + "\n";
  Write(file, text);
  // One text per thread, so the editors share no variable they write to. They are read after both
  // joins.
  std::vector<std::string> errors(2);
  // The editors change neighbouring lines, 10 and 11. A save puts the whole chapter back, so one
  // that started from an outdated copy would undo the other editor's line. An editor stops at its
  // first refusal and leaves the reason in its error.
  const auto editor = [&](int which) {
    for (int round = 0; round < 40; ++round) {
      if (!ChapterFile(file).WriteLevel(10 + which,
                                        "editor " + std::to_string(which) + " round " + std::to_string(round),
                                        errors[std::size_t(which)]))
        return;
    }
  };
  std::thread first(editor, 0), second(editor, 1);
  first.join();
  second.join();
  EXPECT_EQ(errors, std::vector<std::string>(2)) << errors[0] << errors[1];
  const std::string now = Read(file);
  std::string expected = text;
  const auto replace = [&](const std::string& from, const std::string& to) {
    expected.replace(expected.find(from), from.size(), to);
  };
  // Rounds count from 0, so the last of the 40 is 39.
  replace("level 10\n", "editor 0 round 39\n");
  replace("level 11\n", "editor 1 round 39\n");
  EXPECT_EQ(now, expected);
  EXPECT_TRUE(ChapterFile(file).Leftovers().empty());
  fs::remove_all(dir);
}

// The save never writes through a link: not one planted where a temporary file would go, nor a chapter
// that is itself a link (the link is replaced, its target kept). The chapter keeps its mode bits.
TEST(ChapterFile, ASaveFollowsNoLinkAndKeepsTheModeBits) {
  const fs::path dir = TempFolder();
  const fs::path file = dir / "5.Master";
  const fs::path victim = dir / "victim";
  Write(victim, "precious\n");
  Write(file, "a\nb\n");
  for (const char* suffix : {"AAAAAA", "XXXXXX", "000000"})
    fs::create_symlink(victim, dir / (".5.Master.part-" + std::string(suffix)));
  fs::create_symlink(victim, dir / ".5.Master.saving");

  struct ModeCase {
    mode_t mode;
  };
  // 0664 is the telling case: a common umask of 022 would take the group's write bit from a newly
  // created file, so the mode has to be carried over explicitly.
  for (const ModeCase c : {ModeCase{0600}, ModeCase{0664}, ModeCase{0640}}) {
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    std::string error;
    ASSERT_TRUE(ChapterFile(file).WriteLevel(2, "X" + std::to_string(c.mode), error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask removes the file type bits, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.mode;
  }
  // The mode is written as a decimal number: the last one, octal 0640, is 416.
  EXPECT_EQ(Read(file), "a\nX416\n");
  EXPECT_EQ(Read(victim), "precious\n");

  const fs::path linked = dir / "6.Expert";
  fs::create_symlink(victim, linked);
  std::string error;
  // The old text is read through the link, and its single line "precious" is replaced. The result
  // lands in a regular file that takes the link's place.
  ASSERT_TRUE(ChapterFile(linked).WriteLevel(1, "Y", error)) << error;
  EXPECT_FALSE(fs::is_symlink(linked));
  EXPECT_EQ(Read(linked), "Y\n");
  EXPECT_EQ(Read(victim), "precious\n");
  fs::remove_all(dir);
}

}  // namespace
