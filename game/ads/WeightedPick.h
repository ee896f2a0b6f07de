#pragma once

#include <spdlog/spdlog.h>

#include <climits>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/time/Random.h"

namespace tessera {

// The largest weight a served configuration may give; a thousand of them still sum inside an int.
inline constexpr int kMaxWeight = 1'000'000;

// A served weight brought into [0, kMaxWeight], with a warning naming `what` when it was outside.
inline int CheckedWeight(std::int64_t weight, std::string_view what) {
  if (weight >= 0 && weight <= kMaxWeight) return static_cast<int>(weight);
  const int kept = weight < 0 ? 0 : kMaxWeight;
  spdlog::warn("The weight {} of {} is outside 0 to {}; it counts as {}", weight, what, kMaxWeight, kept);
  return kept;
}

// Picks one of the eligible candidates (in list order, with their weights) with probability weight /
// total: r is drawn in [0, total) and the answer is the first candidate whose running total exceeds it.
// Null when there is none or every weight is 0. Weights are held to [0, kMaxWeight] and summed in 64 bits.
template <class T>
T* WeightedPick(const std::vector<std::pair<T*, int>>& eligible, engine::Random& random) {
  std::vector<std::pair<T*, long long>> cumulative;
  long long total = 0;
  for (const auto& [candidate, weight] : eligible) {
    total += weight < 0 ? 0 : weight > kMaxWeight ? kMaxWeight : weight;
    cumulative.emplace_back(candidate, total);
  }
  if (cumulative.empty()) return nullptr;
  const long long r = total > 0 ? random.Range(0, static_cast<int>(total < INT_MAX ? total : INT_MAX)) : 0;
  T* answer = nullptr;
  for (auto it = cumulative.rbegin(); it != cumulative.rend() && it->second > r; ++it) answer = it->first;
  return answer;
}

}  // namespace tessera
