/*
 * Builds the twelve five-cell pieces for the solver benchmarks by reading small text drawings,
 * where '#' is a cell and '.' a gap. Twelve pieces of five cells cover 60 cells, so a board meant
 * for them needs exactly 60 open ones.
 */
#pragma once

#include <string>
#include <vector>

#include "game/rules/Shape.h"

namespace tessera::bench {

// The twelve pentominoes, each once.
inline std::vector<solver::Shape> Pentominoes() {
  const std::vector<std::vector<std::string>> art = {{"#####"},
                                                     {"##", "#.", "#.", "#."},
                                                     {"##.", ".##", ".#."},
                                                     {"##..", ".###"},
                                                     {"#..", "#..", "###"},
                                                     {".#.", "###", ".#."},
                                                     {"##", "##", "#."},
                                                     {"###", ".#.", ".#."},
                                                     {"#.#", "###"},
                                                     {"##.", ".#.", ".##"},
                                                     {"##.", ".##", "..#"},
                                                     {".#..", "####"}};
  std::vector<solver::Shape> pieces;
  for (const auto& rows : art) {
    solver::Shape s;
    for (int r = 0; r < int(rows.size()); ++r) {
      for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c) {
        // The column goes first: {"##", "#."} would give {0,0}, {1,0}, {0,1}. Each drawing touches
        // its top and left edges, so coordinates start at 0.
        if (rows[std::size_t(r)][std::size_t(c)] == '#') s.push_back({c, r});
      }
    }
    pieces.push_back(s);
  }
  return pieces;
}

}  // namespace tessera::bench
