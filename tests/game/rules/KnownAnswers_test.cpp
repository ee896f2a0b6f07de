// The counts and difficulties of real levels, against figures kept from before the search was made
// faster: a quicker solver or rater that prunes one answer too many, or rates a level differently,
// changes what the level checker proves and what the editor tells a designer.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/rules/AnswerCount.h"
#include "game/rules/LevelDifficulty.h"
#include "game/rules/LevelPuzzle.h"
#include "game/rules/LevelText.h"
#include "game/rules/Solver.h"

namespace tessera::solver {
namespace {

struct Known {
  std::string file;
  int line = 0;
  std::string figures;  // as the file writes them
};

std::vector<Known> ReadKnown() {
  std::vector<Known> known;
  std::ifstream in(std::string(TESSERA_SOURCE_DIR) + "/tests/game/rules/KnownAnswers.txt");
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    Known k;
    fields >> k.file >> k.line;
    std::getline(fields >> std::ws, k.figures);
    known.push_back(std::move(k));
  }
  return known;
}

std::vector<std::string> Lines(const std::string& file) {
  const bool generated = file == "Rotate12Levels.txt";
  std::ifstream in(std::string(TESSERA_SOURCE_DIR) + (generated ? "/bench/solver/" : "/assets/Level/") + file,
                   std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::vector<std::string> lines;
  if (generated) {
    for (std::string line; std::getline(buffer, line);) lines.push_back(line);
  } else {
    for (std::string_view line : SplitLevelText(text)) lines.emplace_back(line);
  }
  return lines;
}

// The same figures, worked out now.
std::string Figures(const LevelGrid& grid) {
  const LevelPuzzle puzzle = PuzzleFromGrid(grid);
  std::string coverings, answers, tries;
  for (const Moves moves : {Moves::translate, Moves::turn}) {
    const char* gap = moves == Moves::translate ? "" : " ";
    coverings += gap + std::to_string(Solver(puzzle.board, puzzle.pieces, moves).Count(1000).solutions);
    answers += gap + std::to_string(CountAnswers(grid, moves, 1000).answers);
    const Difficulty d = RateDifficulty(puzzle, moves);
    tries += gap + std::to_string(d.tries) + (d.complete ? "" : "+");
  }
  return coverings + " " + answers + " " + tries;
}

// Every `step`-th level of the list, shipped or generated: the whole list is long for a sanitizer
// build, and a fault in the search shows on many levels at once.
void ExpectKnownFigures(bool generated, std::size_t step) {
  const std::vector<Known> known = ReadKnown();
  std::map<std::string, std::vector<std::string>> files;
  std::size_t checked = 0;
  for (std::size_t i = 0; i < known.size(); ++i) {
    const Known& k = known[i];
    if ((k.file == "Rotate12Levels.txt") != generated || i % step != 0) continue;
    auto at = files.find(k.file);
    if (at == files.end()) at = files.emplace(k.file, Lines(k.file)).first;
    ASSERT_LE(std::size_t(k.line), at->second.size()) << k.file;
    EXPECT_EQ(Figures(DecodeLevelLine(at->second[std::size_t(k.line - 1)])), k.figures) << k.file << " line " << k.line;
    ++checked;
  }
  EXPECT_GT(checked, 0u);
}

TEST(KnownAnswers, ShippedLevelsCountAndRateAsBefore) { ExpectKnownFigures(false, 3); }

TEST(KnownAnswers, GeneratedRotateLevelsCountAndRateAsBefore) { ExpectKnownFigures(true, 1); }

}  // namespace
}  // namespace tessera::solver
