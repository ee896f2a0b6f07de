#include "tools/levelkit/Chapters.h"

namespace tessera::levelkit {

const std::vector<ChapterSpec>& Chapters() {
  static const std::vector<ChapterSpec> chapters = [] {
    struct Row {
      const char* file;
      int minPieces;
      int maxPieces;
    };
    const Row normal[] = {{"1.Beginner", 3, 5},    {"2.Steady", 5, 6},       {"3.Proceed", 3, 6},
                          {"4.Colorful", 3, 6},    {"5.Proficient", 6, 7},   {"6.Champion", 7, 8},
                          {"7.Honor", 8, 9},       {"8.Leader", 9, 10},      {"9.knight", 6, 10},
                          {"10.SteadyPro", 7, 10}, {"11.ColorfulPro", 7, 10}};
    const Row rotate[] = {{"1.RNovice", 3, 5},     {"2.RSteady", 5, 6},   {"3.RColorful", 3, 6}, {"4.RRainbow", 3, 6},
                          {"5.RProficient", 6, 7}, {"6.RChampion", 7, 8}, {"7.RHonor", 8, 9},    {"8.RLeader", 9, 10},
                          {"9.Rknight", 6, 10},    {"10.RKing", 7, 10}};
    const Row daily[] = {{"1.dailylv1", 3, 6}, {"2.dailylv2", 5, 7}, {"3.dailylv3", 7, 10}};
    std::vector<ChapterSpec> all;
    auto add = [&](const Row* rows, int count, ChapterMode mode, int levels) {
      for (int i = 0; i < count; ++i) {
        all.push_back({rows[i].file, mode, i + 1, rows[i].minPieces, rows[i].maxPieces, levels});
      }
    };
    add(normal, 11, ChapterMode::normal, 60);
    add(rotate, 10, ChapterMode::rotate, 60);
    add(daily, 3, ChapterMode::daily, 200);
    return all;
  }();
  return chapters;
}

const char* ModeName(ChapterMode mode) {
  switch (mode) {
    case ChapterMode::normal:
      return "normal";
    case ChapterMode::rotate:
      return "rotate";
    case ChapterMode::daily:
      return "daily";
  }
  return "normal";
}

solver::Moves MovesOf(ChapterMode mode) {
  return mode == ChapterMode::rotate ? solver::Moves::turn : solver::Moves::translate;
}

}  // namespace tessera::levelkit
