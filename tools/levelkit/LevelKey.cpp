/*
 * Turns a level's cells into text that stays the same when the level is shifted, turned, mirrored
 * or renumbered. It writes the cells out under all eight symmetries and keeps the smallest string.
 */
#include "tools/levelkit/LevelKey.h"

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace tessera::levelkit {

std::string LevelKey(const LevelGrid& grid) {
  struct Spot {
    int x;
    int y;
    std::int32_t value;
  };
  std::vector<Spot> spots;
  for (std::size_t c = 0; c < grid.size(); ++c) {
    for (std::size_t r = 0; r < grid[c].size(); ++r) {
      if (grid[c][r] >= 0) {
        spots.push_back({int(c), int(r), grid[c][r]});
      }
    }
  }
  std::string best;
  for (int t = 0; t < 8; ++t) {
    std::vector<Spot> moved = spots;
    int minX = INT_MAX;
    int minY = INT_MAX;
    for (Spot& s : moved) {
      int x = (t & 1) ? -s.x : s.x;
      int y = (t & 2) ? -s.y : s.y;
      // Swapping after the sign flips adds the quarter turns: t = 5 sends (x, y) to (y, -x).
      if (t & 4) {
        std::swap(x, y);
      }
      s.x = x;
      s.y = y;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
    }
    for (Spot& s : moved) {
      s.x -= minX;
      s.y -= minY;
    }
    // Labels go by first appearance, so the cell order must be fixed first: values 7, 7, 3 become
    // 1, 1, 2, while 0 stays 0.
    std::sort(moved.begin(), moved.end(),
              [](const Spot& a, const Spot& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::map<std::int32_t, int> relabel;
    std::string key;
    for (const Spot& s : moved) {
      int label = 0;
      if (s.value > 0) {
        label = relabel.emplace(s.value, int(relabel.size()) + 1).first->second;
      }
      key += std::to_string(s.x) + ',' + std::to_string(s.y) + ':' + std::to_string(label) + ' ';
    }
    if (t == 0 || key < best) {
      best = std::move(key);
    }
  }
  return best;
}

}  // namespace tessera::levelkit
