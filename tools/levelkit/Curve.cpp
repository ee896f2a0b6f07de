/*
 * Measures how steadily difficulty climbs through a run of levels, as one rank-based number and as
 * a short text of minimum, median and maximum per group.
 */
#include "tools/levelkit/Curve.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tessera::levelkit {

namespace {

// Sorts indices instead of values, so that each rank can be written back to its value's original
// place.
std::vector<double> Ranks(const std::vector<double>& values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    // Positions i to j hold equal values and share their mean rank, counted from 1. For 5, 3, 5
    // the 3 gets rank 1 and both fives get (1 + 2) / 2 + 1 = 2.5.
    const double mean = (double(i) + double(j)) / 2.0 + 1.0;
    for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = mean;
    i = j + 1;
  }
  return ranks;
}

}  // namespace

double RankCorrelation(const std::vector<double>& figures) {
  const std::size_t n = figures.size();
  if (n < 2) return 0.0;
  std::vector<double> positions(n);
  std::iota(positions.begin(), positions.end(), 1.0);
  const std::vector<double> a = Ranks(positions);
  const std::vector<double> b = Ranks(figures);
  const double meanA = std::accumulate(a.begin(), a.end(), 0.0) / double(n);
  const double meanB = std::accumulate(b.begin(), b.end(), 0.0) / double(n);
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += (a[i] - meanA) * (b[i] - meanB);
    aa += (a[i] - meanA) * (a[i] - meanA);
    bb += (b[i] - meanB) * (b[i] - meanB);
  }
  // Equal figures all share one rank, which makes bb zero, so the test prevents a division by
  // zero. Figures 1, 3, 2 give ab = 1 and aa = bb = 2, hence 0.5.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

std::string CurveText(const std::vector<std::uint64_t>& figures, std::size_t group) {
  std::string text;
  for (std::size_t from = 0; from < figures.size(); from += group) {
    // The last run may be shorter: 25 figures in groups of 10 make runs of 10, 10 and 5.
    std::vector<std::uint64_t> run(figures.begin() + std::ptrdiff_t(from),
                                   figures.begin() + std::ptrdiff_t(std::min(figures.size(), from + group)));
    std::sort(run.begin(), run.end());
    const std::uint64_t median =
        run.size() % 2 == 1 ? run[run.size() / 2] : (run[run.size() / 2 - 1] + run[run.size() / 2]) / 2;
    text += (text.empty() ? "" : " ") + std::to_string(run.front()) + "/" + std::to_string(median) + "/" +
            std::to_string(run.back());
  }
  return text;
}

}  // namespace tessera::levelkit
