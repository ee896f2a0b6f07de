#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessera::levelkit {

struct CheckOptions {
  // Answers are counted up to this; a level's single answer needs only 2.
  std::uint64_t countLimit = 10;
  int threads = 0;  // 0: as many as the machine has, at most 8
};

// What one chapter's levels add up to.
struct ChapterFigures {
  std::string file;
  int levels = 0;                         // levels that could be rated
  int singleAnswer = 0;                   // levels with exactly one answer
  std::vector<std::uint64_t> difficulty;  // per level, in play order
  double correlation = 0;                 // between position and difficulty
  int duplicates = 0;                     // levels that repeat an earlier one of the set
};

struct CheckReport {
  std::vector<std::string> errors;   // "file:line: reason", or "file: reason"
  std::vector<std::string> summary;  // per chapter: its figures, then its difficulty curve
  std::vector<ChapterFigures> chapters;
  bool Ok() const { return errors.empty(); }
};

// The rules a shipped chapter keeps: at least this many single-answer levels, and difficulty that
// climbs at least this closely with the level number.
int SingleAnswersRequired(int levels);
inline constexpr double kMinCorrelation = 0.7;

// Checks the shipped level resources in `folder`: names, level counts, the format, piece counts in the
// chapter's range, connected pieces, the tray layout, solvability in the chapter's mode, single
// answers, levels repeated anywhere in the set, and that difficulty climbs through each chapter.
CheckReport CheckLevelFolder(const std::filesystem::path& folder, const CheckOptions& options = {});

}  // namespace tessera::levelkit
