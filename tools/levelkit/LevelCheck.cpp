/*
 * Checks a folder of chapter files and gathers errors and per-chapter figures in one report. The
 * names in the folder are first compared with the catalogue; then each catalogue file is read and
 * its lines are parsed and shape-checked. The usable levels are rated in parallel and finally
 * summed up chapter by chapter. Reading leaves a list of jobs whose indices lead to the grids and
 * result slots, so the chapter list must be complete before rating starts. Most faults are
 * recorded as text and do not stop the check, so one run can report many.
 */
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
#include "tools/levelkit/Curve.h"
#include "tools/levelkit/LevelKey.h"
#include "tools/levelkit/LevelRating.h"
#include "game/rules/BoardGeometry.h"

namespace tessera::levelkit {

namespace {

constexpr int kSide = BoardGeometry::kSide;
// In a grid -1 is an absent cell, 0 a locked one, and 1 to 12 are the numbers of the pieces.
constexpr int kMinValue = -1;
constexpr int kMaxValue = 12;
// 200 lines of 10 x 10 cells take about 60 kB.
constexpr std::uintmax_t kMaxChapterBytes = 4u << 20;

// CheckLine fills in the pieces and cells; the rating keeps its default until the parallel step in
// CheckLevelFolder writes it.
struct LevelStats {
  int pieces = 0;
  int cells = 0;
  LevelRating rating;
};

std::string Where(const std::string& file, std::size_t line) { return file + ":" + std::to_string(line) + ": "; }

// Checks one line; returns false (after reporting) when the level is unusable.
bool CheckLine(const ChapterRules& chapter, std::size_t lineNo, std::string_view line, std::vector<std::string>& errors,
               LevelStats& stats, LevelGrid& grid) {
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
  // The size is settled before anything indexes the grid, which is stored by column: grid[c][r].
  // Messages count columns and rows from 1.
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
  // From here the grid is well formed, so broken rules are collected instead of ending the check
  // at the first one; a line may add several errors.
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
  // The returned index is used for both the sizes and the puzzle's piece numbers, so the two lists
  // must name the pieces in the same order.
  for (int i : PiecesOutsideTray(sizes, LayOutTray(sizes))) {
    errors.push_back(at + "piece " + std::to_string(puzzle.pieceNumbers[std::size_t(i)]) + " (" +
                     std::to_string(sizes[std::size_t(i)].width) + " x " +
                     std::to_string(sizes[std::size_t(i)].height) + ") lies outside the tray");
    ok = false;
  }
  // The solver is built here only to ask for its error. Whether the level has answers, and how
  // many, is found later by RateLevel.
  const solver::Solver solver(puzzle.board, puzzle.pieces, MovesOf(chapter.mode));
  if (!solver.Error().empty()) {
    errors.push_back(at + "cannot be solved: " + solver.Error());
    return false;
  }
  return ok;
}

// The text of one chapter resource; otherwise why it cannot be read. Only regular files are opened:
// a FIFO would block the check and a link to /dev/zero would never end.
std::string ReadChapter(const std::filesystem::path& path, std::string& text) {
  std::error_code ec;
  // The status is that of a link's target, so a link to a regular file is accepted while a link to
  // a device is turned away below.
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return "missing";
  if (std::filesystem::is_directory(status)) return "a folder, not a chapter file";
  if (!std::filesystem::is_regular_file(status)) return "not a regular file";
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return "cannot be read";
  if (size > kMaxChapterBytes) return std::to_string(size) + " bytes, more than " + std::to_string(kMaxChapterBytes);
  std::ifstream in(path, std::ios::binary);
  // The buffer takes the size found above and the read must fill it, so a file that has shrunk in
  // between counts as unreadable. Binary mode keeps line ends untranslated, so the byte count
  // agrees with the file size.
  text.assign(static_cast<std::size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return "cannot be read";
  return {};
}

}  // namespace

// One level in twenty may have several answers, rounded down: 60 levels need 57 single answers,
// and a chapter of fewer than 20 needs one for every level.
int SingleAnswersRequired(int levels) { return levels - levels / 20; }

CheckReport CheckLevelFolder(const std::filesystem::path& folder, const CheckOptions& options) {
  CheckReport report;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    report.errors.push_back(folder.string() + ": not a folder");
    return report;
  }
  std::set<std::string> expected;
  for (const ChapterRules& chapter : Chapters()) {
    expected.insert(chapter.file);
  }
  std::vector<std::string> unexpected;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (expected.count(name) == 0) {
      unexpected.push_back(name);
    }
  }
  // Directory order is unspecified; sorting gives the same report for the same folder on every
  // machine.
  std::sort(unexpected.begin(), unexpected.end());
  for (const std::string& name : unexpected) {
    // The catalogue names its resources exactly; a stray file is usually a misnamed chapter.
    report.errors.push_back(name + ": not a chapter resource");
  }

  // Read and shape-check everything first; the answers and the difficulty, the costly part, are
  // worked out for all levels at once on every core.
  struct Chapter {
    // Points into the static list behind Chapters(), so it stays valid when this record is moved
    // into the vector.
    const ChapterRules* rules = nullptr;
    std::vector<std::size_t> lines;  // line numbers from 1 of the levels that can be rated
    std::vector<LevelGrid> grids;
    std::vector<LevelStats> stats;
  };
  std::vector<Chapter> chapters;
  // Indices are used because the chapter is still a local record when its jobs are made, and the
  // vector may reallocate as it grows.
  struct Job {
    std::size_t chapter;
    std::size_t level;
  };
  std::vector<Job> jobs;
  for (const ChapterRules& rules : Chapters()) {
    const std::filesystem::path path = folder / rules.file;
    std::string text;
    if (std::string why = ReadChapter(path, text); !why.empty()) {
      report.errors.push_back(rules.file + ": " + why);
      continue;
    }
    std::vector<std::string_view> lines = SplitLevelText(text);
    // A single empty line is kept, so that CheckLine reports it.
    if (lines.size() > 1 && lines.back().empty()) {
      lines.pop_back();  // the line feed after the last level
    }
    // A wrong count is reported, yet the lines that are there still get checked.
    if (int(lines.size()) != rules.levels) {
      report.errors.push_back(rules.file + ": " + std::to_string(lines.size()) + " levels, expected " +
                              std::to_string(rules.levels));
    }
    Chapter chapter;
    chapter.rules = &rules;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      LevelStats s;
      LevelGrid grid;
      if (!CheckLine(rules, i + 1, lines[i], report.errors, s, grid)) {
        continue;
      }
      // Both sizes are read before the pushes, so they are the indices this chapter and level are
      // about to get. Unreadable files and rejected lines take no index, which is why the line
      // number is stored separately.
      jobs.push_back({chapters.size(), chapter.grids.size()});
      chapter.lines.push_back(i + 1);
      chapter.grids.push_back(std::move(grid));
      chapter.stats.push_back(s);
    }
    chapters.push_back(std::move(chapter));
  }
  // Counting has to reach 2, or a level with several answers could not be told from one with a
  // single answer.
  const std::uint64_t limit = std::max<std::uint64_t>(options.countLimit, 2);
  // Each job writes only its own rating, and no vector changes size meanwhile, so the threads need
  // no lock.
  ForEachParallel(jobs.size(), options.threads, [&](std::size_t i) {
    Chapter& c = chapters[jobs[i].chapter];
    c.stats[jobs[i].level].rating = RateLevel(c.grids[jobs[i].level], c.rules->mode, limit);
  });

  std::map<std::string, std::string> seen;  // level key -> where it first appeared
  for (Chapter& chapter : chapters) {
    const ChapterRules& rules = *chapter.rules;
    ChapterFigures figures;
    figures.file = rules.file;
    std::vector<double> difficulty;
    std::map<std::uint64_t, int> byAnswers;
    std::vector<std::size_t> several;  // line numbers of the levels with more than one answer
    int minPieces = 99, maxPieces = 0, minCells = 999, maxCells = 0;
    for (std::size_t i = 0; i < chapter.grids.size(); ++i) {
      const std::string here = rules.file + ":" + std::to_string(chapter.lines[i]);
      const LevelStats& s = chapter.stats[i];
      // The map spans all chapters, and emplace leaves an existing entry alone, so a third copy is
      // also reported against the first. A repeated level still counts in the figures below.
      const auto [it, fresh] = seen.emplace(LevelKey(chapter.grids[i]), here);
      if (!fresh) {
        report.errors.push_back(here + ": the same level as " + it->second);
        ++figures.duplicates;
      }
      // Unsolvable levels are left out of the figures, so they do not distort the difficulty
      // curve.
      if (s.rating.answers == 0) {
        report.errors.push_back(here + ": no solution in the " + ModeName(rules.mode) + " mode");
        continue;
      }
      ++figures.levels;
      ++byAnswers[s.rating.answers];
      if (s.rating.answers == 1) {
        ++figures.singleAnswer;
      } else {
        several.push_back(chapter.lines[i]);
      }
      figures.difficulty.push_back(s.rating.difficulty);
      difficulty.push_back(double(s.rating.difficulty));
      minPieces = std::min(minPieces, s.pieces);
      maxPieces = std::max(maxPieces, s.pieces);
      minCells = std::min(minCells, s.cells);
      maxCells = std::max(maxCells, s.cells);
    }
    // Without a rated level the minima and maxima still hold their starting values, so no summary
    // is written.
    if (figures.levels == 0) {
      continue;
    }
    figures.correlation = RankCorrelation(difficulty);
    // The requirement follows the catalogue's level count, not the number rated, so missing or
    // rejected levels cannot lower it.
    const int required = SingleAnswersRequired(rules.levels);
    if (figures.singleAnswer < required) {
      report.errors.push_back(rules.file + ": " + std::to_string(figures.singleAnswer) + " of " +
                              std::to_string(figures.levels) + " levels have a single answer, at least " +
                              std::to_string(required) + " must");
    }
    char line[320];
    // Two levels can only give 1, -1 or 0, which says little about a climb, so the test starts at
    // three.
    if (figures.levels >= 3 && figures.correlation < kMinCorrelation) {
      std::snprintf(line, sizeof line,
                    ": levels get easier: rank correlation %.2f between level and difficulty, at least %.2f",
                    figures.correlation, kMinCorrelation);
      report.errors.push_back(rules.file + line);
    }
    std::snprintf(line, sizeof line,
                  "%-15s %-6s %3d levels  pieces %d-%d  cells %d-%d  single answer %3d  rank correlation %5.2f  "
                  "duplicates %d  answers:",
                  rules.file.c_str(), ModeName(rules.mode), figures.levels, minPieces, maxPieces, minCells, maxCells,
                  figures.singleAnswer, figures.correlation, figures.duplicates);
    // Copied now because the loop below reuses the buffer.
    std::string summary = line;
    // The map runs in ascending order of answers. With a limit of 10 the text may read "1 x57 2 x2
    // 10+ x1", the plus marking counts that reached the limit.
    for (const auto& [count, levels] : byAnswers) {
      std::snprintf(line, sizeof line, " %llu%s x%d", static_cast<unsigned long long>(count), count >= limit ? "+" : "",
                    levels);
      summary += line;
    }
    if (!several.empty()) {
      summary += "  more than one: level";
      // At most ten line numbers are listed: 13 such levels give ten numbers and "and 3 more".
      for (std::size_t k = 0; k < several.size() && k < 10; ++k) summary += " " + std::to_string(several[k]);
      if (several.size() > 10) summary += " and " + std::to_string(several.size() - 10) + " more";
    }
    report.summary.push_back(summary);
    // The curve must be written before the figures are moved into the report.
    report.summary.push_back("  difficulty per ten levels (min/median/max): " + CurveText(figures.difficulty));
    report.chapters.push_back(std::move(figures));
  }
  return report;
}

}  // namespace tessera::levelkit
