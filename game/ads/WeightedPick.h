#pragma once

#include <utility>
#include <vector>

#include "engine/time/Random.h"

namespace tessera {

// Picks one of the eligible candidates (in list order, with their weights) with probability weight /
// total: r is drawn in [0, total) and the answer is the first candidate whose running total exceeds it.
// Null when there is none or every weight is 0.
template <class T>
T* WeightedPick(const std::vector<std::pair<T*, int>>& eligible, engine::Random& random) {
  std::vector<std::pair<T*, long long>> cumulative;
  long long total = 0;
  for (const auto& [candidate, weight] : eligible) {
    total += weight;
    cumulative.emplace_back(candidate, total);
  }
  if (cumulative.empty()) return nullptr;
  const long long r = total > 0 ? random.Range(0, static_cast<int>(total)) : 0;
  T* answer = nullptr;
  for (auto it = cumulative.rbegin(); it != cumulative.rend() && it->second > r; ++it) answer = it->first;
  return answer;
}

}  // namespace tessera
