#include "tools/levelkit/LevelCheck.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/rules/LevelPuzzle.h"
#include "game/rules/LevelText.h"
#include "game/rules/Solver.h"
#include "game/rules/TrayLayout.h"
#include "tools/levelkit/Chapters.h"
#include "tools/levelkit/LevelKey.h"

namespace tessera::levelkit {

namespace {

constexpr int kSide = 10;
constexpr int kMinValue = -1;
constexpr int kMaxValue = 12;
// 200 lines of 10 x 10 cells take about 60 kB.
constexpr std::uintmax_t kMaxChapterBytes = 4u << 20;

struct LevelStats {
  int pieces = 0;
  int cells = 0;
  std::uint64_t solutions = 0;
};

std::string Where(const std::string& file, std::size_t line) { return file + ":" + std::to_string(line) + ": "; }

// Checks one line; returns false (after reporting) when the level is unusable.
bool CheckLine(const ChapterSpec& chapter, std::size_t lineNo, std::string_view line, const CheckOptions& options,
               std::vector<std::string>& errors, LevelStats& stats, LevelGrid& grid) {
  const std::string at = Where(chapter.file, lineNo);
  if (line.empty()) {
    errors.push_back(at + "empty line");
    return false;
  }
  LevelLineResult parsed = ParseLevelLine(line);
  if (!parsed.Ok()) {
    errors.push_back(at + parsed.error);
    return false;
  }
  grid = std::move(parsed.grid);
  if (grid.size() != kSide) {
    errors.push_back(at + std::to_string(grid.size()) + " columns, expected 10");
    return false;
  }
  for (std::size_t c = 0; c < grid.size(); ++c) {
    if (grid[c].size() != kSide) {
      errors.push_back(at + "column " + std::to_string(c + 1) + " has " + std::to_string(grid[c].size()) +
                       " cells, expected 10");
      return false;
    }
    for (std::size_t r = 0; r < grid[c].size(); ++r) {
      if (grid[c][r] < kMinValue || grid[c][r] > kMaxValue) {
        errors.push_back(at + "column " + std::to_string(c + 1) + ", row " + std::to_string(r + 1) + ": value " +
                         std::to_string(grid[c][r]) + " outside -1 to 12");
        return false;
      }
    }
  }
  const solver::LevelPuzzle puzzle = solver::PuzzleFromGrid(grid);
  stats.pieces = int(puzzle.pieces.size());
  stats.cells = puzzle.board.OpenCount();
  bool ok = true;
  if (stats.pieces < chapter.minPieces || stats.pieces > chapter.maxPieces) {
    errors.push_back(at + std::to_string(stats.pieces) + " pieces, the chapter has " +
                     std::to_string(chapter.minPieces) + " to " + std::to_string(chapter.maxPieces));
    ok = false;
  }
  for (std::size_t i = 0; i < puzzle.pieces.size(); ++i) {
    if (!solver::IsConnected(puzzle.pieces[i])) {
      errors.push_back(at + "piece " + std::to_string(puzzle.pieceNumbers[i]) + " is not connected");
      ok = false;
    }
  }
  const std::vector<PieceSize> sizes = TrayPieceSizes(grid);
  for (int i : PiecesOutsideTray(sizes, LayOutTray(sizes))) {
    errors.push_back(at + "piece " + std::to_string(puzzle.pieceNumbers[std::size_t(i)]) + " (" +
                     std::to_string(sizes[std::size_t(i)].width) + " x " +
                     std::to_string(sizes[std::size_t(i)].height) + ") lies outside the tray");
    ok = false;
  }
  const solver::Solver solver(puzzle.board, puzzle.pieces, MovesOf(chapter.mode));
  if (!solver.Error().empty()) {
    errors.push_back(at + "cannot be solved: " + solver.Error());
    return false;
  }
  stats.solutions = solver.Count(std::max<std::uint64_t>(options.countLimit, 1)).solutions;
  if (stats.solutions == 0) {
    errors.push_back(at + std::string("no solution in the ") + ModeName(chapter.mode) + " mode");
    ok = false;
  }
  return ok;
}

// The text of one chapter resource; otherwise why it cannot be read. Only regular files are opened:
// a FIFO would block the check and a link to /dev/zero would never end.
std::string ReadChapter(const std::filesystem::path& path, std::string& text) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return "missing";
  if (std::filesystem::is_directory(status)) return "a folder, not a chapter file";
  if (!std::filesystem::is_regular_file(status)) return "not a regular file";
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return "cannot be read";
  if (size > kMaxChapterBytes) return std::to_string(size) + " bytes, more than " + std::to_string(kMaxChapterBytes);
  std::ifstream in(path, std::ios::binary);
  text.assign(static_cast<std::size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return "cannot be read";
  return {};
}

double Mean(const std::vector<LevelStats>& levels, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) {
    sum += levels[i].pieces;
  }
  return to > from ? sum / double(to - from) : 0.0;
}

}  // namespace

CheckReport CheckLevelFolder(const std::filesystem::path& folder, const CheckOptions& options) {
  CheckReport report;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    report.errors.push_back(folder.string() + ": not a folder");
    return report;
  }
  std::set<std::string> expected;
  for (const ChapterSpec& chapter : Chapters()) {
    expected.insert(chapter.file);
  }
  std::vector<std::string> unexpected;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (expected.count(name) == 0) {
      unexpected.push_back(name);
    }
  }
  std::sort(unexpected.begin(), unexpected.end());
  for (const std::string& name : unexpected) {
    // The catalogue names its resources exactly; a stray file is usually a misnamed chapter.
    report.errors.push_back(name + ": not a chapter resource");
  }

  std::map<std::string, std::string> seen;  // level key -> where it first appeared
  for (const ChapterSpec& chapter : Chapters()) {
    const std::filesystem::path path = folder / chapter.file;
    std::string text;
    if (std::string why = ReadChapter(path, text); !why.empty()) {
      report.errors.push_back(chapter.file + ": " + why);
      continue;
    }
    std::vector<std::string_view> lines = SplitLevelText(text);
    if (lines.size() > 1 && lines.back().empty()) {
      lines.pop_back();  // the line feed after the last level
    }
    if (int(lines.size()) != chapter.levels) {
      report.errors.push_back(chapter.file + ": " + std::to_string(lines.size()) + " levels, expected " +
                              std::to_string(chapter.levels));
    }
    std::vector<LevelStats> stats;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      LevelStats s;
      LevelGrid grid;
      if (!CheckLine(chapter, i + 1, lines[i], options, report.errors, s, grid)) {
        continue;
      }
      const std::string here = chapter.file + ":" + std::to_string(i + 1);
      const auto [it, fresh] = seen.emplace(LevelKey(grid), here);
      if (!fresh) {
        report.errors.push_back(here + ": the same level as " + it->second);
      }
      stats.push_back(s);
    }
    if (stats.empty()) {
      continue;
    }
    const std::size_t third = std::max<std::size_t>(1, stats.size() / 3);
    const double early = Mean(stats, 0, third);
    const double late = Mean(stats, stats.size() - third, stats.size());
    if (stats.size() >= 3 && late < early) {
      report.errors.push_back(chapter.file + ": levels get easier (" + std::to_string(early) +
                              " pieces on average in the first third, " + std::to_string(late) + " in the last)");
    }
    int minPieces = 99, maxPieces = 0, minCells = 999, maxCells = 0;
    std::map<std::uint64_t, int> bySolutions;
    for (const LevelStats& s : stats) {
      minPieces = std::min(minPieces, s.pieces);
      maxPieces = std::max(maxPieces, s.pieces);
      minCells = std::min(minCells, s.cells);
      maxCells = std::max(maxCells, s.cells);
      ++bySolutions[s.solutions];
    }
    char line[256];
    std::snprintf(line, sizeof line, "%-15s %-6s %3zu levels  pieces %d-%d (first third %.1f, last %.1f)  cells %d-%d",
                  chapter.file.c_str(), ModeName(chapter.mode), stats.size(), minPieces, maxPieces, early, late,
                  minCells, maxCells);
    std::string summary = line;
    summary += "  solutions:";
    for (const auto& [count, levels] : bySolutions) {
      std::snprintf(line, sizeof line, " %llu%s x%d", static_cast<unsigned long long>(count),
                    count >= options.countLimit ? "+" : "", levels);
      summary += line;
    }
    report.summary.push_back(summary);
  }
  return report;
}

}  // namespace tessera::levelkit
