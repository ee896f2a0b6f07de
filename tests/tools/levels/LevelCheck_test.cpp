#include "tools/levelkit/LevelCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "game/rules/LevelText.h"

namespace tessera::levelkit {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::vector<std::string> lines;
  for (std::string_view line : SplitLevelText(text)) {
    lines.emplace_back(line);
  }
  if (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  return lines;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines, bool finalLineFeed = true) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out << lines[i];
    if (i + 1 < lines.size() || finalLineFeed) {
      out << '\n';
    }
  }
}

// A private copy of the shipped levels to break.
class LevelCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tessera-levelcheck-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::copy(fs::path(TESSERA_SOURCE_DIR) / "assets" / "Level", folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Edit(const std::string& file, int line, const std::string& text) {
    std::vector<std::string> lines = ReadLines(folder_ / file);
    lines[std::size_t(line - 1)] = text;
    WriteLines(folder_ / file, lines);
  }
  std::string Line(const std::string& file, int line) { return ReadLines(folder_ / file)[std::size_t(line - 1)]; }

  fs::path folder_;
};

// Ten columns of ten cells; `cells` lists (column, row, value) from 1, the rest is -1.
std::string Grid(const std::vector<std::array<int, 3>>& cells) {
  LevelGrid grid(10, std::vector<std::int32_t>(10, -1));
  for (const auto& [c, r, v] : cells) {
    grid[std::size_t(c - 1)][std::size_t(r - 1)] = v;
  }
  return EncodeLevelLine(grid);
}

TEST_F(LevelCheckTest, ShippedLevelsPass) {
  const CheckReport report = CheckLevelFolder(folder_, {2});
  for (const std::string& e : report.errors) {
    ADD_FAILURE() << e;
  }
  EXPECT_EQ(report.chapters.size(), 24u);
}

TEST_F(LevelCheckTest, NamesFileLineAndReasonOfEveryFault) {
  // One fault per resource, so that one run sees them all.
  fs::remove(folder_ / "1.Beginner");
  WriteLines(folder_ / "9.Knight", {"1;1"});

  std::vector<std::string> steady = ReadLines(folder_ / "2.Steady");
  steady.pop_back();
  WriteLines(folder_ / "2.Steady", steady);

  Edit("3.Proceed", 5, "1;x");
  Edit("4.Colorful", 6, Grid({{1, 1, 1}}).substr(0, Grid({{1, 1, 1}}).rfind(',')));  // nine columns
  Edit("5.Proficient", 7, Grid({{1, 1, 1}}).substr(2));                              // column 1 loses a cell
  Edit("6.Champion", 8, Grid({{4, 4, 13}}));
  // Three pieces where the chapter has 9 to 10 (three dominoes side by side).
  Edit("8.Leader", 9, Grid({{1, 1, 1}, {1, 2, 1}, {2, 1, 2}, {2, 2, 2}, {3, 1, 3}, {3, 2, 3}}));
  // Piece 2 in two parts.
  Edit("11.ColorfulPro", 10,
       Grid({{1, 1, 2}, {2, 1, 1}, {3, 1, 2}, {1, 2, 3}, {2, 2, 4}, {3, 2, 5}, {1, 3, 6}, {2, 3, 7}, {3, 3, 8}}));
  // A full-height bar does not fit the tray's band.
  std::vector<std::array<int, 3>> tall;
  for (int r = 1; r <= 10; ++r) {
    tall.push_back({1, r, 1});
    tall.push_back({2, r, r <= 5 ? 2 : 3});
    tall.push_back({3, r, r <= 5 ? 2 : 3});
  }
  Edit("1.RNovice", 11, Grid(tall));
  Edit("2.RSteady", 12, Line("2.RSteady", 1));
  Edit("3.RColorful", 13, "");
  // Four levels of a cell and a domino in each of four rows: sixteen answers each, one more such
  // level than the chapter may have. Each has another row moved aside, so none repeats another.
  for (int k = 1; k <= 4; ++k) {
    std::vector<std::array<int, 3>> rows;
    for (int row = 0; row < 4; ++row) {
      const int shift = row == 0 ? k : 0;
      rows.push_back({1 + shift, 1 + 2 * row, 1 + row});
      rows.push_back({2 + shift, 1 + 2 * row, 5 + row});
      rows.push_back({3 + shift, 1 + 2 * row, 5 + row});
    }
    Edit("10.SteadyPro", 10 * k, Grid(rows));
  }
  Edit("3.Proceed", 20, Line("2.Steady", 1));  // a level of another chapter
  std::vector<std::string> reversed = ReadLines(folder_ / "4.RRainbow");
  std::reverse(reversed.begin(), reversed.end());
  WriteLines(folder_ / "4.RRainbow", reversed, false);  // no final line feed is fine too

  const CheckReport report = CheckLevelFolder(folder_, {2});
  const std::vector<std::string> expected = {
      "9.Knight: not a chapter resource",
      "1.Beginner: missing",
      "2.Steady: 59 levels, expected 60",
      "3.Proceed:5: column 1, cell 2: not an integer",
      "4.Colorful:6: 9 columns, expected 10",
      "5.Proficient:7: column 1 has 9 cells, expected 10",
      "6.Champion:8: column 4, row 4: value 13 outside -1 to 12",
      "8.Leader:9: 3 pieces, the chapter has 9 to 10",
      "11.ColorfulPro:10: piece 2 is not connected",
      "1.RNovice:11: piece 1 (30 x 300) lies outside the tray",
      "2.RSteady:12: the same level as 2.RSteady:1",
      "3.RColorful:13: empty line",
      "4.RRainbow: levels get easier",
      "10.SteadyPro: 56 of 60 levels have a single answer, at least 57 must",
      "3.Proceed:20: the same level as 2.Steady:1",
  };
  for (const std::string& want : expected) {
    const bool found = std::any_of(report.errors.begin(), report.errors.end(),
                                   [&](const std::string& e) { return e.rfind(want, 0) == 0; });
    EXPECT_TRUE(found) << "no error starting with: " << want;
  }
  for (const std::string& e : report.errors) {
    const bool wanted =
        std::any_of(expected.begin(), expected.end(), [&](const std::string& want) { return e.rfind(want, 0) == 0; });
    EXPECT_TRUE(wanted) << "unexpected error: " << e;
  }
}

// A chapter that is not a regular file is reported, not read: the check hung on a FIFO, ran out of
// memory on a link to /dev/zero and called a folder "an empty line".
TEST_F(LevelCheckTest, ReadsOnlyRegularFiles) {
  fs::remove(folder_ / "7.Honor");
  ASSERT_EQ(::mkfifo((folder_ / "7.Honor").c_str(), 0600), 0);
  fs::remove(folder_ / "10.SteadyPro");
  fs::create_symlink("/dev/zero", folder_ / "10.SteadyPro");
  fs::remove(folder_ / "1.dailylv1");
  fs::create_directory(folder_ / "1.dailylv1");
  const CheckReport report = CheckLevelFolder(folder_, {2});
  const std::vector<std::string> expected = {"7.Honor: not a regular file", "10.SteadyPro: not a regular file",
                                             "1.dailylv1: a folder, not a chapter file"};
  EXPECT_EQ(report.errors, expected);
  EXPECT_EQ(report.chapters.size(), 21u);
}

TEST(LevelCheck, AFolderThatDoesNotExistIsReported) {
  const CheckReport report = CheckLevelFolder("/nonexistent/tessera/levels");
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("not a folder"), std::string::npos);
}

}  // namespace
}  // namespace tessera::levelkit
