#include "tools/levelkit/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "game/rules/AnswerCount.h"
#include "game/rules/LevelDifficulty.h"
#include "game/rules/LevelPuzzle.h"
#include "game/rules/Solver.h"
#include "game/rules/TrayLayout.h"
#include "tools/levelkit/LevelKey.h"
#include "tools/levelkit/LevelRating.h"
#include "game/rules/BoardGeometry.h"

namespace tessera::levelkit {

namespace {

constexpr int kSide = BoardGeometry::kSide;

// splitmix64: tiny, and the same numbers on every platform (the standard distributions are not).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Int(int lo, int hi) { return lo + int(Next() % std::uint64_t(hi - lo + 1)); }
  double Real() { return double(Next() >> 11) / double(1ull << 53); }
  bool Chance(double p) { return Real() < p; }

 private:
  std::uint64_t state_;
};

std::uint64_t HashName(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : s) {
    h = (h ^ std::uint8_t(c)) * 1099511628211ull;
  }
  return h;
}

// A board silhouette on a W x H canvas: 1 open, 0 locked, -1 absent.
struct Silhouette {
  int width = 0;
  int height = 0;
  std::vector<int> cell;  // row-major
  int& At(int c, int r) { return cell[std::size_t(r * width + c)]; }
  int Get(int c, int r) const { return cell[std::size_t(r * width + c)]; }
  int Open() const { return int(std::count(cell.begin(), cell.end(), 1)); }
};

// Sets a cell and its mirror images, so that every silhouette stays symmetric.
void SetSymmetric(Silhouette& s, int c, int r, int value, bool mirrorRows) {
  s.At(c, r) = value;
  s.At(s.width - 1 - c, r) = value;
  if (mirrorRows) {
    s.At(c, s.height - 1 - r) = value;
    s.At(s.width - 1 - c, s.height - 1 - r) = value;
  }
}

bool OpenCellsConnected(const Silhouette& s) {
  std::vector<int> stack;
  std::vector<bool> seen(s.cell.size(), false);
  for (std::size_t i = 0; i < s.cell.size(); ++i) {
    if (s.cell[i] == 1) {
      stack.push_back(int(i));
      seen[i] = true;
      break;
    }
  }
  int reached = int(stack.size());
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    const int c = i % s.width;
    const int r = i / s.width;
    const int dc[] = {1, -1, 0, 0};
    const int dr[] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
      const int nc = c + dc[k];
      const int nr = r + dr[k];
      if (nc >= 0 && nr >= 0 && nc < s.width && nr < s.height && s.Get(nc, nr) == 1 &&
          !seen[std::size_t(nr * s.width + nc)]) {
        seen[std::size_t(nr * s.width + nc)] = true;
        ++reached;
        stack.push_back(nr * s.width + nc);
      }
    }
  }
  return reached == s.Open();
}

// A designed-looking board with about `cells` open cells; `irregular` (0..1) makes stranger shapes.
Silhouette MakeSilhouette(Rng& rng, int cells, double irregular) {
  const int family = rng.Chance(0.25 + 0.75 * irregular) ? rng.Int(1, 5) : 0;
  const double fill = family == 0 ? 1.0 : 0.82;
  const double area = std::min(double(kSide * kSide), cells / fill);
  const double aspect = 0.75 + 0.6 * rng.Real();
  int w = std::clamp(int(std::lround(std::sqrt(area * aspect))), 2, kSide);
  int h = std::clamp(int(std::lround(area / w)), 2, kSide);
  Silhouette s{w, h, std::vector<int>(std::size_t(w * h), 1)};
  const bool both = rng.Chance(0.6);
  switch (family) {
    case 1: {  // notched corners
      const int k = std::max(1, std::min(w, h) / 4);
      for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k - r; ++c) {
          SetSymmetric(s, c, r, -1, both);
        }
      }
      if (!both) {
        SetSymmetric(s, 0, h - 1, -1, false);
      }
      break;
    }
    case 2: {  // plus: corner blocks cut away
      const int kc = std::max(1, w / 4);
      const int kr = std::max(1, h / 4);
      for (int r = 0; r < kr; ++r) {
        for (int c = 0; c < kc; ++c) {
          SetSymmetric(s, c, r, -1, true);
        }
      }
      break;
    }
    case 3: {  // octagon / diamond
      const int k = std::max(1, std::min(w, h) / 3);
      for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k - r; ++c) {
          SetSymmetric(s, c, r, -1, true);
        }
      }
      break;
    }
    case 4: {  // holes inside
      const int holes = rng.Int(1, 2);
      for (int i = 0; i < holes; ++i) {
        const int c = rng.Int(1, std::max(1, w / 2 - 1));
        const int r = rng.Int(1, std::max(1, h - 2));
        if (c < w - 1 && r < h - 1) {
          SetSymmetric(s, c, r, -1, both);
        }
      }
      break;
    }
    case 5: {  // bites out of the edges
      const int c = rng.Int(1, std::max(1, w / 2 - 1));
      SetSymmetric(s, c, 0, -1, both);
      if (rng.Chance(0.5) && h > 3) {
        SetSymmetric(s, 0, h / 2, -1, false);
      }
      break;
    }
    default:
      break;
  }
  // A few locked cells in the harder levels.
  if (rng.Chance(irregular * 0.5)) {
    const int c = rng.Int(0, w - 1);
    const int r = rng.Int(0, h - 1);
    if (s.Get(c, r) == 1) {
      SetSymmetric(s, c, r, 0, rng.Chance(0.5));
    }
  }
  return s;
}

struct Partition {
  std::vector<int> piece;  // per silhouette cell, -1 when not a piece cell
  std::vector<std::vector<solver::Cell>> cells;
};

// Grows `n` connected pieces from spread-out seeds until the open cells are used up.
bool MakePartition(Rng& rng, const Silhouette& s, int n, Partition& out) {
  std::vector<int> open;
  for (int i = 0; i < int(s.cell.size()); ++i) {
    if (s.cell[std::size_t(i)] == 1) {
      open.push_back(i);
    }
  }
  if (int(open.size()) < n) {
    return false;
  }
  out.piece.assign(s.cell.size(), -1);
  out.cells.assign(std::size_t(n), {});
  auto col = [&](int i) { return i % s.width; };
  auto row = [&](int i) { return i / s.width; };
  auto assign = [&](int i, int p) {
    out.piece[std::size_t(i)] = p;
    out.cells[std::size_t(p)].push_back({col(i), row(i)});
  };
  assign(open[std::size_t(rng.Int(0, int(open.size()) - 1))], 0);
  for (int p = 1; p < n; ++p) {
    int best = -1;
    double bestScore = -1;
    for (int i : open) {
      if (out.piece[std::size_t(i)] >= 0) {
        continue;
      }
      int d = 1000;
      for (const auto& cells : out.cells) {
        for (const solver::Cell& c : cells) {
          d = std::min(d, std::abs(c.col - col(i)) + std::abs(c.row - row(i)));
        }
      }
      const double score = d + 1.5 * rng.Real();
      if (score > bestScore) {
        bestScore = score;
        best = i;
      }
    }
    assign(best, p);
  }
  std::vector<double> target(static_cast<std::size_t>(n));
  for (double& t : target) {
    t = 0.7 + 0.6 * rng.Real();
  }
  const double wiggle = 1.0 + 3.0 * rng.Real();
  int left = int(open.size()) - n;
  const int dc[] = {1, -1, 0, 0};
  const int dr[] = {0, 0, 1, -1};
  while (left > 0) {
    int grow = -1;
    double lowest = 1e9;
    std::vector<int> bestFrontier;
    for (int p = 0; p < n; ++p) {
      const double ratio = double(out.cells[std::size_t(p)].size()) / target[std::size_t(p)];
      if (ratio >= lowest) {
        continue;
      }
      std::vector<int> frontier;
      for (const solver::Cell& c : out.cells[std::size_t(p)]) {
        for (int k = 0; k < 4; ++k) {
          const int nc = c.col + dc[k];
          const int nr = c.row + dr[k];
          if (nc >= 0 && nr >= 0 && nc < s.width && nr < s.height && s.Get(nc, nr) == 1 &&
              out.piece[std::size_t(nr * s.width + nc)] < 0) {
            frontier.push_back(nr * s.width + nc);
          }
        }
      }
      if (!frontier.empty()) {
        lowest = ratio;
        grow = p;
        bestFrontier = std::move(frontier);
      }
    }
    if (grow < 0) {
      return false;
    }
    // Cells touching the piece on several sides keep it compact; the wiggle lets arms grow.
    int pick = -1;
    double pickScore = -1;
    for (int i : bestFrontier) {
      int touching = 0;
      for (int k = 0; k < 4; ++k) {
        const int nc = col(i) + dc[k];
        const int nr = row(i) + dr[k];
        if (nc >= 0 && nr >= 0 && nc < s.width && nr < s.height && out.piece[std::size_t(nr * s.width + nc)] == grow) {
          ++touching;
        }
      }
      const double score = touching + wiggle * rng.Real();
      if (score > pickScore) {
        pickScore = score;
        pick = i;
      }
    }
    assign(pick, grow);
    --left;
  }
  return true;
}

// Colour families that look alike on the board; neighbours should not share one.
int ColourFamily(int number) {
  switch (number) {
    case 1:
    case 11:
      return 0;  // pink, red
    case 2:
    case 5:
    case 9:
      return 1;  // yellow, brown, orange
    case 3:
    case 6:
    case 10:
    case 12:
      return 2;  // dark blue, blue, blue-purple, cyan
    case 4:
    case 8:
      return 3;  // greens
    default:
      return 4;  // purple
  }
}

std::vector<int> AssignNumbers(Rng& rng, const Silhouette& s, const Partition& part, int n) {
  std::vector<std::vector<bool>> touches(std::size_t(n), std::vector<bool>(std::size_t(n), false));
  for (int r = 0; r < s.height; ++r) {
    for (int c = 0; c < s.width; ++c) {
      const int a = part.piece[std::size_t(r * s.width + c)];
      if (a < 0) {
        continue;
      }
      if (c + 1 < s.width) {
        const int b = part.piece[std::size_t(r * s.width + c + 1)];
        if (b >= 0 && b != a) {
          touches[std::size_t(a)][std::size_t(b)] = touches[std::size_t(b)][std::size_t(a)] = true;
        }
      }
      if (r + 1 < s.height) {
        const int b = part.piece[std::size_t((r + 1) * s.width + c)];
        if (b >= 0 && b != a) {
          touches[std::size_t(a)][std::size_t(b)] = touches[std::size_t(b)][std::size_t(a)] = true;
        }
      }
    }
  }
  std::vector<int> pool(12);
  std::iota(pool.begin(), pool.end(), 1);
  for (int i = 11; i > 0; --i) {
    std::swap(pool[std::size_t(i)], pool[std::size_t(rng.Int(0, i))]);
  }
  std::vector<int> number(std::size_t(n), 0);
  for (int p = 0; p < n; ++p) {
    std::size_t choice = 0;
    for (std::size_t k = 0; k < pool.size(); ++k) {
      bool clash = false;
      for (int q = 0; q < p; ++q) {
        if (touches[std::size_t(p)][std::size_t(q)] && ColourFamily(number[std::size_t(q)]) == ColourFamily(pool[k])) {
          clash = true;
        }
      }
      if (!clash) {
        choice = k;
        break;
      }
    }
    number[std::size_t(p)] = pool[choice];
    pool.erase(pool.begin() + std::ptrdiff_t(choice));
  }
  return number;
}

using Candidate = LevelGenerator::Candidate;

// One level cut for a slot of the chapter, when the dice give a usable one: `n` pieces, sized and
// shaped for the slot's place in the chapter, every piece in the tray.
std::optional<Candidate> CutLevel(Rng& rng, const ChapterRules& chapter, double progress, int n) {
  const bool rotate = chapter.mode == GameMode::rotate;
  // Later chapters of a mode use bigger pieces; the daily resources sit at easy, middle and hard.
  const double tier = chapter.mode == GameMode::daily ? 1.0 + 3.5 * (chapter.number - 1) : chapter.number;
  const double irregular = std::min(1.0, 0.15 + 0.6 * progress + 0.03 * tier);
  const double size = std::clamp(3.0 + 0.25 * tier + 2.2 * progress + (rotate ? 0.6 : 0.0) + 0.8 * (rng.Real() - 0.5),
                                 rotate ? 3.5 : 2.5, 9.0);
  const int cellsWanted = std::min(95, int(std::lround(n * size)));
  const Silhouette s = MakeSilhouette(rng, cellsWanted, irregular);
  const int open = s.Open();
  const int minSize = rotate ? 3 : 2;
  const int maxSize = std::max(minSize + 1, int(std::ceil(double(open) / n * 1.7)));
  if (open < n * minSize || !OpenCellsConnected(s)) {
    return std::nullopt;
  }
  Partition part;
  if (!MakePartition(rng, s, n, part)) {
    return std::nullopt;
  }
  const int boxCap = progress < 0.3 && chapter.number <= 2 ? 4 : 5;
  bool ok = true;
  int fourWay = 0;
  for (const auto& cells : part.cells) {
    const solver::Shape shape = solver::Normalized(cells);
    int w = 0;
    int h = 0;
    for (const solver::Cell& c : shape) {
      w = std::max(w, c.col + 1);
      h = std::max(h, c.row + 1);
    }
    if (int(shape.size()) < minSize || int(shape.size()) > maxSize || w > boxCap || h > boxCap) {
      ok = false;
      break;
    }
    if (rotate) {
      // Turning must matter: no piece looks the same after a quarter turn, and at most one after
      // a half turn.
      const std::size_t turns = solver::Orientations(shape, solver::Moves::turn).size();
      if (turns < 2) {
        ok = false;
        break;
      }
      fourWay += turns == 4 ? 1 : 0;
    }
  }
  if (!ok || (rotate && fourWay < n - 1)) {
    return std::nullopt;
  }

  const std::vector<int> numbers = AssignNumbers(rng, s, part, n);
  LevelGrid grid(kSide, std::vector<std::int32_t>(kSide, -1));
  const int offC = (kSide - s.width) / 2;
  const int offR = (kSide - s.height) / 2;
  for (int r = 0; r < s.height; ++r) {
    for (int c = 0; c < s.width; ++c) {
      const int v = s.Get(c, r);
      const int p = part.piece[std::size_t(r * s.width + c)];
      grid[std::size_t(c + offC)][std::size_t(r + offR)] = v == 1 ? numbers[std::size_t(p)] : v;
    }
  }
  const std::vector<PieceSize> sizes = TrayPieceSizes(grid);
  if (!PiecesOutsideTray(sizes, LayOutTray(sizes)).empty()) {
    return std::nullopt;
  }
  Candidate candidate;
  candidate.level.pieces = n;
  candidate.level.cells = open;
  candidate.key = LevelKey(grid);
  candidate.level.grid = std::move(grid);
  return candidate;
}

std::uint64_t Mix(std::uint64_t a, std::uint64_t b) { return Rng(a ^ (b * 0xD1B54A32D192ED03ull)).Next(); }

}  // namespace

LevelGenerator::Slot LevelGenerator::MakeSlot(const ChapterRules& chapter, int index, int levels, int round) const {
  Rng rng(Mix(Mix(options_.seed ^ HashName(chapter.file), std::uint64_t(index) + 1), std::uint64_t(round)));
  const double progress = levels > 1 ? double(index) / (levels - 1) : 0.0;
  const int span = chapter.maxPieces - chapter.minPieces + 1;
  const int n = std::min(chapter.maxPieces, chapter.minPieces + int(progress * span));
  const solver::Moves moves = MovesOf(chapter.mode);
  Slot slot;
  slot.progress = progress;
  for (int attempt = 0; attempt < kAttempts && int(slot.single.size()) < options_.candidates; ++attempt) {
    std::optional<Candidate> c = CutLevel(rng, chapter, progress, n);
    if (!c) continue;
    const auto same = [&](const Candidate& o) { return o.key == c->key; };
    if (std::any_of(slot.single.begin(), slot.single.end(), same) || (slot.fewest && same(*slot.fewest))) continue;
    const solver::AnswerCount counted = solver::CountAnswers(c->level.grid, moves, options_.countLimit);
    c->level.answers = counted.answers;
    if (counted.answers == 0) continue;  // cannot happen for a cut grid; kept as a guard against solver faults
    if (counted.answers == 1) {
      c->level.difficulty = solver::RateDifficulty(solver::PuzzleFromGrid(c->level.grid), moves).tries;
      slot.single.push_back(std::move(*c));
    } else if (!slot.fewest || counted.answers < slot.fewest->level.answers) {
      slot.fewest = std::move(*c);
    }
  }
  // Easy to hard within the slot, so that the pick below can follow the chapter's climb.
  std::stable_sort(slot.single.begin(), slot.single.end(),
                   [](const Candidate& a, const Candidate& b) { return a.level.difficulty < b.level.difficulty; });
  if (slot.fewest) {
    slot.fewest->level.difficulty =
        solver::RateDifficulty(solver::PuzzleFromGrid(slot.fewest->level.grid), moves).tries;
  }
  return slot;
}

std::vector<GeneratedLevel> LevelGenerator::GenerateChapter(const ChapterRules& chapter, int count) {
  const int levels = count > 0 ? count : chapter.levels;
  // Every slot has dice of its own, so the slots are made on all threads and the result never
  // depends on which thread made which.
  std::vector<Slot> slots(static_cast<std::size_t>(levels));
  ForEachParallel(slots.size(), options_.threads,
                  [&](std::size_t i) { slots[i] = MakeSlot(chapter, int(i), levels, 0); });

  std::vector<GeneratedLevel> made;
  std::set<std::string> keys;
  auto taken = [&](const Candidate& c) { return seen_.count(c.key) > 0 || keys.count(c.key) > 0; };
  // The candidate as far up the slot's range as the slot lies in the chapter, or the nearest free one.
  auto pick = [&](const Slot& slot) -> const Candidate* {
    const int size = int(slot.single.size());
    const int want = int(std::lround(slot.progress * double(std::max(size - 1, 0))));
    for (int d = 0; d < size * 2; ++d) {
      const int i = want + (d % 2 == 0 ? d / 2 : -(d / 2 + 1));
      if (i >= 0 && i < size && !taken(slot.single[std::size_t(i)])) return &slot.single[std::size_t(i)];
    }
    return nullptr;
  };
  for (std::size_t index = 0; index < slots.size(); ++index) {
    const Candidate* chosen = pick(slots[index]);
    // Every single-answer level of the slot is taken already: fresh dice, a few times, before settling
    // for the level with the fewest answers.
    std::vector<Slot> more;
    for (int round = 1; round <= kRounds && chosen == nullptr; ++round) {
      more.push_back(MakeSlot(chapter, int(index), levels, round));
      chosen = pick(more.back());
    }
    const Slot& slot = slots[index];
    if (chosen == nullptr && slot.fewest && !taken(*slot.fewest)) chosen = &*slot.fewest;
    if (chosen == nullptr) continue;
    keys.insert(chosen->key);
    made.push_back(chosen->level);
  }
  // Play order: easiest first. Equal figures keep the slots' order, which grows in pieces.
  std::stable_sort(made.begin(), made.end(),
                   [](const GeneratedLevel& a, const GeneratedLevel& b) { return a.difficulty < b.difficulty; });
  seen_.insert(keys.begin(), keys.end());
  return made;
}

}  // namespace tessera::levelkit
