#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessera::levelkit {

// Spearman's rank correlation between the levels' positions and their figures (ties share their mean
// rank): 1 when every level is at least as hard as the one before it, -1 when the order is reversed.
// 0 for fewer than two levels or figures that are all equal.
double RankCorrelation(const std::vector<double>& figures);

// "min/median/max" of each run of `group` levels, the runs separated by blanks.
std::string CurveText(const std::vector<std::uint64_t>& figures, std::size_t group = 10);

}  // namespace tessera::levelkit
