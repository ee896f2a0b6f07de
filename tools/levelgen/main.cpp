// tessera-levelgen OUTDIR [--seed N] [--only NAME] [--threads N]: writes the chapter resources, one level a
// line. The threads (at most 8 by default) change how long it takes, never what it writes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/levelkit/Chapters.h"
#include "tools/levelkit/Curve.h"
#include "tools/levelkit/LevelGenerator.h"

int main(int argc, char** argv) {
  using namespace tessera;
  if (argc < 2) {
    std::fprintf(stderr, "usage: tessera-levelgen OUTDIR [--seed N] [--only NAME] [--threads N]\n");
    return 2;
  }
  const std::string out = argv[1];
  levelkit::GeneratorOptions options;
  std::string only;
  // Flags and values come in pairs, so a flag at the very end has no value and is not read.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--seed") {
      options.seed = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (flag == "--threads") {
      options.threads = std::atoi(argv[i + 1]);
    } else if (flag == "--only") {
      only = argv[i + 1];
    } else {
      std::fprintf(stderr, "unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  // One generator serves all chapters in turn, so what a chapter gets can depend on those made
  // before it.
  levelkit::LevelGenerator generator(options);
  const auto start = std::chrono::steady_clock::now();
  for (const levelkit::ChapterRules& chapter : levelkit::Chapters()) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<levelkit::GeneratedLevel> levels = generator.GenerateChapter(chapter);
    if (!only.empty() && chapter.file != only) {
      continue;  // generated anyway, so that the other chapters stay the same with --only
    }
    // Checked before the file is opened, so a chapter that came out short leaves an existing file
    // untouched.
    if (int(levels.size()) != chapter.levels) {
      std::fprintf(stderr, "%s: made only %zu of %d levels\n", chapter.file.c_str(), levels.size(), chapter.levels);
      return 1;
    }
    // Binary mode keeps each line end a single byte on Windows too.
    std::ofstream file(out + "/" + chapter.file, std::ios::binary);
    for (const levelkit::GeneratedLevel& level : levels) {
      file << EncodeLevelLine(level.grid) << '\n';
    }
    // Also catches a failed open, as the stream stays in its failed state through the writes.
    if (!file) {
      std::fprintf(stderr, "%s: cannot write\n", chapter.file.c_str());
      return 1;
    }
    // Counts from t0, so the time for generating is included and not just the writing.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    int single = 0;
    std::uint64_t most = 0;
    std::vector<double> difficulty;
    // The difficulties are gathered in the order the levels have in the file, and most ends as the
    // highest answer count of the chapter.
    for (const levelkit::GeneratedLevel& level : levels) {
      single += level.answers == 1 ? 1 : 0;
      most = std::max(most, level.answers);
      difficulty.push_back(double(level.difficulty));
    }
    std::printf("%-16s %3zu levels  single answer %3d (most answers %llu)  rank correlation %.2f  %.2f s\n",
                chapter.file.c_str(), levels.size(), single, static_cast<unsigned long long>(most),
                levelkit::RankCorrelation(difficulty), seconds);
    // Shows each chapter's line at once even when the output goes to a pipe.
    std::fflush(stdout);
  }
  std::printf("all in %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}
