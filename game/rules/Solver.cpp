#include "game/rules/Solver.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace tessera::solver {

namespace {

constexpr int kMaxTypes = 64;
constexpr int kNeighbours = 5;
constexpr int kPatterns = 1 << kNeighbours;
constexpr int kSides = 16;  // subsets of a cell's four neighbours
// Besides the first open cell, a node counts up to this many cells with one free neighbour and, when
// the best so far still has more than kCorridorsWorthIt placements, with two; none once the best has
// kTightEnough or fewer. Measured on generated rotate levels and the pentomino boards: counting more
// cells saves nodes but costs more than it saves.
constexpr int kPocketsLooked = 8;
constexpr int kCorridorsLooked = 4;
constexpr std::size_t kTightEnough = 3;
constexpr std::size_t kCorridorsWorthIt = 8;
// Nodes this shallow count every cell and every last piece of a kind.
constexpr int kFullDepth = 1;
const std::vector<int> kIdentityOnly = {0};

// Bit `k` and up of `m`, moved down to bit 0; 0 <= k < 128.
constexpr Mask128 From(const Mask128& m, int k) {
  if (k == 0) {
    return m;
  }
  return k < 64 ? m.Down(k) : Mask128{m.hi >> (k - 64), 0};
}

}  // namespace

Solver::Solver(const Board& board, const std::vector<Shape>& pieces, Moves moves)
    : width_(board.Width()), height_(board.Height()), moves_(moves), pieceCount_(int(pieces.size())) {
  if (width_ * height_ > Board::kMaxCells) {
    error_ = "board of " + std::to_string(width_) + " x " + std::to_string(height_) + " has more than " +
             std::to_string(Board::kMaxCells) + " cells";
    return;
  }
  if (pieces.size() > std::size_t(kMaxTypes)) {
    error_ = "more than " + std::to_string(kMaxTypes) + " pieces";
    return;
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty()) {
      error_ = "piece " + std::to_string(i) + " has no cells";
      return;
    }
  }

  // Only the rows and columns with open cells take bits: the fewer bits, the sooner the rest of the
  // board fits one word.
  Cell last{-1, -1};
  origin_ = {width_, height_};
  for (int r = 0; r < height_; ++r) {
    for (int c = 0; c < width_; ++c) {
      if (board.IsOpen({c, r})) {
        origin_ = {std::min(origin_.col, c), std::min(origin_.row, r)};
        last = {std::max(last.col, c), std::max(last.row, r)};
      }
    }
  }
  boxWidth_ = std::max(0, last.col - origin_.col + 1);
  boxHeight_ = std::max(0, last.row - origin_.row + 1);
  const int cells = boxWidth_ * boxHeight_;
  // Filling along the shorter side keeps the frontier short, which prunes far earlier.
  columnMajor_ = boxHeight_ <= boxWidth_;
  cellOf_.resize(std::size_t(cells));
  for (int r = origin_.row; r <= last.row; ++r) {
    for (int c = origin_.col; c <= last.col; ++c) {
      cellOf_[std::size_t(BitOf({c, r}))] = {c, r};
      if (board.IsOpen({c, r})) {
        open_.Set(BitOf({c, r}));
      }
    }
  }

  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Shape shape = Normalized(pieces[i]);
    shapes_.push_back(shape);
    orientationsOf_.push_back(Orientations(shape, moves));
    auto same = std::find_if(types_.begin(), types_.end(), [&](const Type& t) {
      return t.orientations.front().cells.size() == shape.size() &&
             std::any_of(t.orientations.begin(), t.orientations.end(),
                         [&](const Orientation& o) { return o.cells == shape; });
    });
    if (same != types_.end()) {
      same->pieces.push_back(int(i));
    } else {
      types_.push_back({{int(i)}, Orientations(shape, moves)});
    }
  }

  const std::size_t typeCount = types_.size();
  inner_ = std::max(1, columnMajor_ ? boxHeight_ : boxWidth_);
  smallestPiece_ = cells + 1;
  for (const Shape& shape : shapes_) {
    smallestPiece_ = std::min(smallestPiece_, int(shape.size()));
    connected_ = connected_ && IsConnected(shape);
  }
  for (int bit = 0; bit < cells; ++bit) {
    if (bit % inner_ == 0) {
      lineStart_.Set(bit);
    }
    if (bit % inner_ == inner_ - 1) {
      lineEnd_.Set(bit);
    }
  }
  // The anchor is the cell of a shape the search reaches first, so it must land on the target cell.
  std::vector<std::vector<Cell>> anchors(typeCount);
  for (std::size_t t = 0; t < typeCount; ++t) {
    for (const Orientation& o : types_[t].orientations) {
      auto rowFirst = [](Cell x, Cell y) { return x.row != y.row ? x.row < y.row : x.col < y.col; };
      anchors[t].push_back(columnMajor_ ? o.cells.front()
                                        : *std::min_element(o.cells.begin(), o.cells.end(), rowFirst));
    }
  }
  // The anchor's neighbours along and across the fill order tell at once which placements can still
  // fit; the options are kept per neighbourhood pattern so that the search never looks at the others.
  auto near = [&](int j) { return j < 2 ? j + 1 : inner_ + j - 3; };
  // Every placement anchored at a bit, by bit and type, with the neighbours it covers.
  struct Anchored {
    Mask128 mask;
    Option option;
    unsigned covers = 0;
  };
  std::vector<Anchored> anchored;
  std::vector<std::size_t> anchoredStart(std::size_t(cells) * typeCount + 1, 0);
  std::size_t total = 0;
  for (int bit = 0; bit < cells; ++bit) {
    const Cell at = cellOf_[std::size_t(bit)];
    for (std::size_t t = 0; t < typeCount; ++t) {
      anchoredStart[std::size_t(bit) * typeCount + t] = anchored.size();
      if (!open_.Test(bit)) {
        continue;
      }
      const auto& orientations = types_[t].orientations;
      for (std::size_t o = 0; o < orientations.size(); ++o) {
        const Cell anchor = anchors[t][o];
        Mask128 mask;
        bool fits = true;
        for (const Cell& c : orientations[o].cells) {
          const Cell placed{c.col - anchor.col + at.col, c.row - anchor.row + at.row};
          if (!board.IsOpen(placed)) {
            fits = false;
            break;
          }
          mask.Set(BitOf(placed));
        }
        if (fits) {
          unsigned covers = 0;
          for (int j = 0; j < kNeighbours; ++j) {
            const int n = bit + near(j);
            covers |= unsigned(n < cells && mask.Test(n)) << j;
          }
          anchored.push_back({mask, {std::uint16_t(t), std::uint16_t(o)}, covers});
          total += std::size_t{1} << (kNeighbours - std::popcount(covers));
        }
      }
    }
  }
  anchoredStart.back() = anchored.size();

  typeStart_.assign(std::size_t(cells) * kPatterns * typeCount + 1, 0);
  typesAt_.assign(std::size_t(cells) * kPatterns, 0);
  // The lists below come after these: every placement once per cell it covers, and once more.
  std::size_t later = 0;
  for (const Anchored& a : anchored) {
    later += std::size_t(a.mask.Count()) + 1;
  }
  lo_.reserve(total + later);
  hi_.reserve(total + later);
  options_.reserve(total + later);
  for (int bit = 0; bit < cells; ++bit) {
    for (unsigned pattern = 0; pattern < kPatterns; ++pattern) {
      const std::size_t slot = std::size_t(bit) * kPatterns + pattern;
      for (std::size_t t = 0; t < typeCount; ++t) {
        typeStart_[slot * typeCount + t] = std::uint32_t(options_.size());
        const std::size_t at = std::size_t(bit) * typeCount + t;
        for (std::size_t i = anchoredStart[at]; i != anchoredStart[at + 1]; ++i) {
          const Anchored& a = anchored[i];
          if ((a.covers & ~pattern) == 0) {
            lo_.push_back(a.mask.lo);
            hi_.push_back(a.mask.hi);
            options_.push_back(a.option);
            typesAt_[slot] |= std::uint64_t{1} << t;
          }
        }
      }
    }
  }
  typeStart_.back() = std::uint32_t(options_.size());
  for (std::size_t slot = 0; typeCount > 0 && slot + 1 < typeStart_.size(); slot += typeCount) {
    maxChoices_ = std::max<std::size_t>(maxChoices_, typeStart_[slot + typeCount] - typeStart_[slot]);
  }

  // Per cell, the placements over it by which of its four neighbours they cover too: a cell whose
  // free neighbours are F can only take those of the subsets of F, so a cell in a narrow place is
  // cheap to count, and that is where the tightest cells are.
  const std::size_t lists = std::size_t(cells) * kSides * typeCount;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sides;  // list, placement
  std::vector<std::uint32_t> sideCount(lists, 0);
  for (std::size_t i = 0; i != anchored.size(); ++i) {
    const Anchored& a = anchored[i];
    for (Mask128 rest = a.mask; rest.Any(); rest = rest.AndNot(Mask128::Bit(rest.Lowest()))) {
      const int bit = rest.Lowest();
      const Cell at = cellOf_[std::size_t(bit)];
      // Along the line of the fill order both ways, then across it: the order the search reads them.
      const std::array<Cell, 4> around = columnMajor_
                                             ? std::array<Cell, 4>{Cell{at.col, at.row + 1}, Cell{at.col, at.row - 1},
                                                                   Cell{at.col + 1, at.row}, Cell{at.col - 1, at.row}}
                                             : std::array<Cell, 4>{Cell{at.col + 1, at.row}, Cell{at.col - 1, at.row},
                                                                   Cell{at.col, at.row + 1}, Cell{at.col, at.row - 1}};
      unsigned covered = 0;
      for (int k = 0; k < 4; ++k) {
        const Cell n = around[std::size_t(k)];
        covered |= unsigned(board.IsOpen(n) && a.mask.Test(BitOf(n))) << k;
      }
      const std::size_t list = (std::size_t(bit) * kSides + covered) * typeCount + a.option.type;
      sides.emplace_back(std::uint32_t(list), std::uint32_t(i));
      ++sideCount[list];
    }
  }
  // Laid out list after list, each in the order of `anchored`.
  sideStart_.assign(lists + 1, 0);
  std::uint32_t next = std::uint32_t(options_.size());
  for (std::size_t list = 0; list < lists; ++list) {
    sideStart_[list] = next;
    next += sideCount[list];
  }
  sideStart_.back() = next;
  sideTypes_.assign(std::size_t(cells) * kSides, 0);
  for (std::size_t list = 0; list < lists; ++list) {
    if (sideCount[list] != 0) {
      sideTypes_[list / typeCount] |= std::uint64_t{1} << (list % typeCount);
    }
  }
  lo_.resize(next);
  hi_.resize(next);
  options_.resize(next);
  std::vector<std::uint32_t> fill(sideStart_.begin(), sideStart_.end() - 1);
  for (const auto& [list, i] : sides) {
    const std::uint32_t at = fill[list]++;
    lo_[at] = anchored[i].mask.lo;
    hi_[at] = anchored[i].mask.hi;
    options_[at] = anchored[i].option;
  }
  everyStart_.assign(typeCount + 1, 0);
  for (std::size_t t = 0; t < typeCount; ++t) {
    everyStart_[t] = std::uint32_t(options_.size());
    for (const Anchored& a : anchored) {
      if (a.option.type == t) {
        lo_.push_back(a.mask.lo);
        hi_.push_back(a.mask.hi);
        options_.push_back(a.option);
      }
    }
    maxChoices_ = std::max<std::size_t>(maxChoices_, options_.size() - everyStart_[t]);
  }
  everyStart_.back() = std::uint32_t(options_.size());
  for (std::size_t cell = 0; typeCount > 0 && cell < std::size_t(cells); ++cell) {
    const std::size_t first = cell * kSides * typeCount;
    maxChoices_ = std::max<std::size_t>(maxChoices_, sideStart_[first + kSides * typeCount] - sideStart_[first]);
  }

  if (open_.hi != 0) {
    // The search fills the board from bit 0 up, so once bit `windowBase_` is reached what is left fits
    // one word. The window's top bit is past the last open cell: a placement that reaches below the
    // window takes that bit instead, so it never fits there.
    const int lastOpen = 127 - std::countl_zero(open_.hi);
    windowBase_ = lastOpen - 62;
    window_.reserve(lo_.size());
    for (std::size_t i = 0; i < lo_.size(); ++i) {
      const Mask128 mask{lo_[i], hi_[i]};
      window_.push_back(From(mask, windowBase_).lo | std::uint64_t{mask.Lowest() < windowBase_} << 63);
    }
  }

  std::vector<std::vector<Mask128>> placementsOf(typeCount);
  for (const Anchored& a : anchored) {
    placementsOf[a.option.type].push_back(a.mask);
  }
  FindOrbits(board, placementsOf);
}

void Solver::FindOrbits(const Board& board, const std::vector<std::vector<Mask128>>& placementsOf) {
  // The symmetries of the rectangle that keep the open cells open and every piece's set of
  // orientations whole: each maps solutions one to one onto solutions.
  std::vector<std::vector<int>>& symmetries = symmetries_;
  for (int g = 0; g < 8; ++g) {
    const bool transpose = (g & 4) != 0;
    if (transpose && width_ != height_) {
      continue;
    }
    auto map = [&](Cell c) {
      if (transpose) {
        std::swap(c.col, c.row);
      }
      return Cell{(g & 1) != 0 ? width_ - 1 - c.col : c.col, (g & 2) != 0 ? height_ - 1 - c.row : c.row};
    };
    bool keeps = true;
    for (int r = 0; r < height_ && keeps; ++r) {
      for (int c = 0; c < width_ && keeps; ++c) {
        keeps = board.IsOpen({c, r}) == board.IsOpen(map({c, r}));
      }
    }
    for (std::size_t t = 0; t < types_.size() && keeps; ++t) {
      const auto& orientations = types_[t].orientations;
      for (const Orientation& o : orientations) {
        Shape image;
        for (const Cell& c : o.cells) {
          image.push_back(map(c));
        }
        image = Normalized(std::move(image));
        if (std::none_of(orientations.begin(), orientations.end(),
                         [&](const Orientation& other) { return other.cells == image; })) {
          keeps = false;
          break;
        }
      }
    }
    if (keeps) {
      std::vector<int> bits(cellOf_.size());
      for (std::size_t bit = 0; bit < cellOf_.size(); ++bit) {
        const Cell to = map(cellOf_[bit]);
        bits[bit] = BitOf(to);
      }
      symmetries.push_back(std::move(bits));
    }
  }
  if (symmetries.size() < 2) {
    return;
  }
  // A piece with no twin, so that its placement alone tells the orbit; the fewest placements keep
  // the number of searches small.
  for (std::size_t t = 0; t < types_.size(); ++t) {
    if (types_[t].pieces.size() == 1 &&
        (pivot_ < 0 || placementsOf[t].size() < placementsOf[std::size_t(pivot_)].size())) {
      pivot_ = int(t);
    }
  }
  if (pivot_ < 0) {
    return;
  }
  auto before = [](const Mask128& a, const Mask128& b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; };
  for (const Mask128& mask : placementsOf[std::size_t(pivot_)]) {
    std::vector<Mask128> images;
    std::vector<int> by;  // one symmetry for each distinct image, the identity first
    for (std::size_t g = 0; g < symmetries.size(); ++g) {
      Mask128 image;
      for (std::size_t bit = 0; bit < symmetries[g].size(); ++bit) {
        if (mask.Test(int(bit))) {
          image.Set(symmetries[g][bit]);
        }
      }
      if (std::find(images.begin(), images.end(), image) == images.end()) {
        images.push_back(image);
        by.push_back(int(g));
      }
    }
    if (*std::min_element(images.begin(), images.end(), before) == mask) {
      std::uint32_t option = everyStart_[std::size_t(pivot_)];
      while (Mask128{lo_[option], hi_[option]} != mask) {
        ++option;
      }
      orbits_.push_back({mask, images.size(), option, std::move(by)});
    }
  }
}

namespace {

// The search in one word for boards of up to 64 cells, two words otherwise.
constexpr bool Any(std::uint64_t m) { return m != 0; }
constexpr bool Any(const Mask128& m) { return m.Any(); }
constexpr int Lowest(std::uint64_t m) { return std::countr_zero(m); }
constexpr int Popcount(std::uint64_t m) { return std::popcount(m); }
constexpr int Popcount(const Mask128& m) { return m.Count(); }
constexpr int Lowest(const Mask128& m) { return m.Lowest(); }
template <class Word>
constexpr Word Bit(int bit) {
  if constexpr (std::is_same_v<Word, std::uint64_t>) {
    return std::uint64_t{1} << bit;
  } else {
    return Mask128::Bit(bit);
  }
}
constexpr unsigned BitAt(std::uint64_t m, int bit) { return unsigned(m >> bit) & 1u; }
constexpr unsigned BitAt(const Mask128& m, int bit) {
  const std::uint64_t word = bit < 64 ? m.lo : m.hi;
  return unsigned(word >> (bit & 63)) & 1u;
}
constexpr bool Fits(std::uint64_t m, std::uint64_t free) { return (m & ~free) == 0; }
constexpr bool Fits(const Mask128& m, const Mask128& free) { return m.Within(free); }
constexpr std::uint64_t Up(std::uint64_t m, int k) { return m << k; }
constexpr Mask128 Up(const Mask128& m, int k) { return m.Up(k); }
constexpr std::uint64_t Down(std::uint64_t m, int k) { return m >> k; }
constexpr Mask128 Down(const Mask128& m, int k) { return m.Down(k); }
constexpr std::uint64_t AndNot(std::uint64_t a, std::uint64_t b) { return a & ~b; }
constexpr Mask128 AndNot(const Mask128& a, const Mask128& b) { return a.AndNot(b); }

// The anchor's neighbourhood: the next two cells along the line and three across it. Bits below the
// anchor are all filled, so one shift brings them next to each other.
inline unsigned Pattern(std::uint64_t free, int anchor, int inner) {
  const std::uint64_t f = free >> anchor;
  return unsigned((f >> 1) & 3) | unsigned((f >> (inner - 1)) & 7) << 2;
}
inline unsigned Pattern(const Mask128& free, int anchor, int inner) {
  const std::uint64_t f =
      anchor >= 64 ? free.hi >> (anchor - 64) : (free.lo >> anchor) | (free.hi << 1 << (63 - anchor));
  return unsigned((f >> 1) & 3) | unsigned((f >> (inner - 1)) & 7) << 2;
}

template <class Word>
Word Narrow(const Mask128& m) {
  if constexpr (std::is_same_v<Word, std::uint64_t>) {
    return m.lo;
  } else {
    return m;
  }
}

}  // namespace

struct Solver::Search {
  const Solver& solver;
  std::uint64_t limit;
  const std::function<bool(const std::vector<Placement>&)>* onSolution;
  const std::atomic<bool>* stop;
  const std::uint64_t* lo = solver.lo_.data();
  const std::uint64_t* hi = solver.hi_.data();
  const std::uint64_t* window = solver.window_.empty() ? lo : solver.window_.data();
  int base = solver.windowBase_;
  const std::uint32_t* typeStart = solver.typeStart_.data();
  const std::uint64_t* typesAt = solver.typesAt_.data();
  const std::uint32_t* sideStart = solver.sideStart_.data();
  const std::uint64_t* sideTypes = solver.sideTypes_.data();
  std::size_t typeCount = solver.types_.size();
  Mask128 notLineStart = solver.open_.AndNot(solver.lineStart_);
  Mask128 notLineEnd = solver.open_.AndNot(solver.lineEnd_);
  std::uint64_t windowNotLineStart = From(notLineStart, base).lo;
  std::uint64_t windowNotLineEnd = From(notLineEnd, base).lo;
  int inner = solver.inner_;
  // Only pieces of two cells or more leave a lone cell that nothing can fill; of three, a lone pair.
  // A piece in several parts may cover a lone cell with one of them.
  bool pruneLoneCells = solver.connected_ && solver.smallestPiece_ >= 2;
  bool pruneDominoes = solver.connected_ && solver.smallestPiece_ >= 3;
  // On a whole rectangle the first open cell of the fill order is nearly always the tightest already
  // (measured: looking further costs more than it saves); closed cells make the pockets it reaches late.
  bool lookNarrow = solver.open_.Count() != solver.width_ * solver.height_;
  std::array<int, kMaxTypes> remaining{};
  std::uint64_t available = 0;  // types with pieces left
  std::array<std::uint32_t, kMaxTypes> chosen{};
  // Listing: the pivot's placement when the search starts after it, and the symmetries to apply.
  int pivotOption = -1;
  const std::vector<int>* images = &kIdentityOnly;
  std::uint64_t listed = 0;  // solutions handed to onSolution, over every orbit
  CountResult result{};

  // In one word the search sees the window of the board from bit `base` up; its placements there.
  template <class Word>
  Word Load(std::size_t i) const {
    if constexpr (std::is_same_v<Word, std::uint64_t>) {
      return window[i];
    } else {
      return Mask128{lo[i], hi[i]};
    }
  }

  // Placements that fit the free cells, gathered per depth: the first open cell's and the tightest
  // other candidate's, so that counting a cell and branching on it look at its lists once.
  std::vector<std::uint32_t> buffer =
      std::vector<std::uint32_t>(std::size_t(solver.pieceCount_ + 1) * 2 * solver.maxChoices_);

  // The placements of `lists[t]` for the types in `types` that fit `free`, into `out`; returns how many.
  // `out` holds every placement of one cell. The lists of a cell's types lie end to end, so one loop
  // runs over them all and drops the other types' placements with the misfits: a loop per type
  // mispredicts its exit at nearly every type (measured: 10 to 17 % faster on the worst rotate levels,
  // though it runs more instructions).
  template <class Word>
  std::size_t Gather(const std::uint32_t* lists, const Word& free, std::uint64_t types, std::uint32_t* out) const {
    if (types == 0) {
      return 0;
    }
    std::size_t n = 0;
    const Option* options = solver.options_.data();
    for (std::size_t i = lists[std::countr_zero(types)], end = lists[64 - std::countl_zero(types)]; i != end; ++i) {
      // Written always, kept when it fits: the outcome is too random for the branch predictor. A
      // full-width index saves widening it at every load.
      out[n] = std::uint32_t(i);
      n += (Fits(Load<Word>(i), free) & bool((types >> options[i].type) & 1)) ? 1 : 0;
    }
    return n;
  }

  // True once the search must stop. In the window, bits are cells from `base` up.
  template <class Word, bool kWindow = false>
  bool Run(const Word free, const int depth) {
    if (!Any(free)) {
      ++result.solutions;
      if (onSolution == nullptr) {
        return result.solutions >= limit;
      }
      // Each solution found stands for its images under the symmetries that moved the pivot.
      for (const int symmetry : *images) {
        if (!(*onSolution)(solver.ToPlacements(chosen.data(), depth, symmetry, pivotOption)) || ++listed >= limit) {
          return true;
        }
      }
      return false;
    }
    if constexpr (std::is_same_v<Word, Mask128>) {
      if (Lowest(free) >= base) {
        // Every free cell now lies in the window: one word from here on.
        return Run<std::uint64_t, true>(From(free, base).lo, depth);
      }
    }
    const int offset = kWindow ? base : 0;
    const Word notStart = kWindow ? Word{windowNotLineStart} : Narrow<Word>(notLineStart);
    const Word notEnd = kWindow ? Word{windowNotLineEnd} : Narrow<Word>(notLineEnd);
    // Which neighbours of each cell are free: along the line of the fill order both ways, across it.
    const Word after = Down(free, 1) & notEnd;
    const Word before = Up(free, 1) & notStart;
    const Word below = Up(free, inner);
    const Word above = Down(free, inner);
    const Word any = after | before | below | above;
    if (pruneLoneCells && Any(AndNot(free, any))) {
      return false;  // a cell that no piece can reach
    }
    const Word several = (after & before) | (below & above) | ((after | before) & (below | above));
    if (pruneDominoes) {
      // Two free cells that have only each other.
      const Word single = AndNot(free & any, several);
      if (Any((single & after & Down(single, 1)) | (single & above & Down(single, inner)))) {
        return false;
      }
    }

    const std::size_t width = solver.maxChoices_;
    std::uint32_t* best = buffer.data() + std::size_t(depth) * 2 * width;
    std::uint32_t* other = best + width;
    const int anchor = Lowest(free);
    const unsigned pattern = Pattern(free, anchor, inner);
    const std::size_t slot = std::size_t(anchor + offset) * kPatterns + pattern;
    std::size_t count = Gather(typeStart + slot * typeCount, free, available & typesAt[slot], best);
    if (count == 0) {
      return false;
    }
    // Takes the `n` choices just gathered into `other` when they are fewer; false when there are none,
    // which ends the branch.
    auto adopt = [&](std::size_t n) {
      if (n == 0) {
        return false;
      }
      if (n < count) {
        std::swap(best, other);
        count = n;
      }
      return true;
    };
    // A cell with one or two free neighbours is often tighter than the first open cell; one that
    // nothing covers ends the branch at once. Inlined, the masks it reads stay in registers (measured:
    // 4 to 5 % fewer instructions a count).
    auto tighter = [&](Word cells, int looks) __attribute__((always_inline)) {
      for (; looks > 0 && Any(cells) && count > 1; --looks) {
        const int cell = Lowest(cells);
        cells = AndNot(cells, Bit<Word>(cell));
        const unsigned sides =
            BitAt(after, cell) | BitAt(before, cell) << 1 | BitAt(above, cell) << 2 | BitAt(below, cell) << 3;
        const std::uint32_t* lists = sideStart + std::size_t(cell + offset) * kSides * typeCount;
        const std::uint64_t* types = sideTypes + std::size_t(cell + offset) * kSides;
        std::size_t n = 0;
        for (unsigned covered = sides;; covered = (covered - 1) & sides) {
          n += Gather(lists + covered * typeCount, free, available & types[covered], other + n);
          if (n >= count || covered == 0) {
            break;
          }
        }
        if (!adopt(n)) {
          return false;
        }
      }
      return true;
    };
    // Where the last piece of a type goes; with two of a kind left, either could go there first and
    // each solution would be found twice.
    auto tighterPiece = [&] {
      for (std::uint64_t types = available; types != 0 && count > 1; types &= types - 1) {
        const int t = std::countr_zero(types);
        if (remaining[std::size_t(t)] != 1) {
          continue;
        }
        const std::size_t n = Gather(solver.everyStart_.data(), free, std::uint64_t{1} << t, other);
        if (!adopt(n)) {
          return false;
        }
      }
      return true;
    };
    if (lookNarrow && count > kTightEnough) {
      const Word narrow = AndNot(free, Bit<Word>(anchor));
      const Word two = AndNot((after & before) | (below & above) | ((after | before) & (below | above)),
                              (after & before & (below | above)) | (below & above & (after | before)));
      if (!tighter(AndNot(narrow & any, several), kPocketsLooked) ||
          (count > kCorridorsWorthIt && !tighter(narrow & two, kCorridorsLooked))) {
        return false;
      }
      // Near the root a wrong choice costs most, so there every cell and every piece is counted.
      if (depth < kFullDepth && (!tighter(AndNot(narrow, two), 128) || !tighterPiece())) {
        return false;
      }
    }

    for (std::size_t k = 0; k < count; ++k) {
      const std::uint32_t i = best[k];
      const int t = solver.options_[i].type;
      const std::uint64_t bit = std::uint64_t{1} << t;
      if ((++result.nodes & 0xFFF) == 0 && stop != nullptr && stop->load(std::memory_order_relaxed)) {
        result.stopped = true;
        return true;
      }
      if (--remaining[std::size_t(t)] == 0) {
        available &= ~bit;
      }
      chosen[std::size_t(depth)] = i;
      const bool done = Run<Word, kWindow>(free ^ Load<Word>(i), depth + 1);
      if (remaining[std::size_t(t)]++ == 0) {
        available |= bit;
      }
      if (done) {
        return true;
      }
    }
    return false;
  }
};

template <class Word>
CountResult Solver::Run(std::uint64_t limit, const std::function<bool(const std::vector<Placement>&)>* onSolution,
                        const std::atomic<bool>* stop) const {
  auto start = [&](std::uint64_t searchLimit) {
    Search search{*this, searchLimit, onSolution, stop};
    for (std::size_t t = 0; t < types_.size(); ++t) {
      search.remaining[t] = int(types_[t].pieces.size());
      search.available |= std::uint64_t{1} << t;
    }
    return search;
  };
  if (orbits_.empty()) {
    Search search = start(limit);
    const bool stopped = search.Run(Narrow<Word>(open_), 0);
    search.result.exhaustive = !stopped;
    if (onSolution != nullptr) {
      search.result.solutions = search.listed;
    }
    return search.result;
  }
  CountResult total;
  if (onSolution != nullptr) {
    // Listing takes the same shortcut as counting and hands out the images of what it finds.
    std::uint64_t listed = 0;
    for (const Orbit& orbit : orbits_) {
      Search search = start(limit);
      search.available &= ~(std::uint64_t{1} << pivot_);
      search.pivotOption = int(orbit.option);
      search.images = &orbit.images;
      search.listed = listed;
      const bool stopped = search.Run(Narrow<Word>(open_ ^ orbit.mask), 0);
      total.nodes += search.result.nodes + 1;
      listed = search.listed;
      if (stopped) {
        total.solutions = listed;
        total.stopped = search.result.stopped;
        return total;
      }
    }
    total.solutions = listed;
    total.exhaustive = true;
    return total;
  }
  for (const Orbit& orbit : orbits_) {
    Search search = start((limit - total.solutions + orbit.weight - 1) / orbit.weight);
    search.available &= ~(std::uint64_t{1} << pivot_);
    search.Run(Narrow<Word>(open_ ^ orbit.mask), 0);
    total.nodes += search.result.nodes + 1;
    total.solutions += search.result.solutions * orbit.weight;
    if (search.result.stopped) {
      total.stopped = true;
      return total;
    }
    if (total.solutions >= limit) {
      total.solutions = limit;
      return total;
    }
  }
  total.exhaustive = true;
  return total;
}

CountResult Solver::Enumerate(std::uint64_t limit, const std::function<bool(const std::vector<Placement>&)>& onSolution,
                              const std::atomic<bool>* stop) const {
  return Solve(limit, onSolution ? &onSolution : nullptr, stop);
}

CountResult Solver::Solve(std::uint64_t limit, const std::function<bool(const std::vector<Placement>&)>* onSolution,
                          const std::atomic<bool>* stop) const {
  if (!error_.empty() || limit == 0) {
    return {};
  }
  std::size_t area = 0;
  for (const Type& t : types_) {
    area += t.pieces.size() * t.orientations.front().cells.size();
  }
  if (area != std::size_t(open_.Count())) {
    return {0, true, 0};  // the pieces cannot cover the board exactly
  }
  return open_.hi == 0 ? Run<std::uint64_t>(limit, onSolution, stop) : Run<Mask128>(limit, onSolution, stop);
}

CountResult Solver::Count(std::uint64_t limit, const std::atomic<bool>* stop) const {
  return Solve(limit, nullptr, stop);
}

std::optional<std::vector<Placement>> Solver::FindOne() const {
  std::optional<std::vector<Placement>> found;
  Enumerate(1, [&](const std::vector<Placement>& placements) {
    found = placements;
    return false;
  });
  return found;
}

int Solver::BitOf(Cell c) const {
  const Cell at{c.col - origin_.col, c.row - origin_.row};
  return columnMajor_ ? at.col * boxHeight_ + at.row : at.row * boxWidth_ + at.col;
}

std::vector<Placement> Solver::ToPlacements(const std::uint32_t* chosen, int depth, int symmetry,
                                            int pivotOption) const {
  std::vector<Placement> placements(static_cast<std::size_t>(pieceCount_));
  std::vector<std::size_t> used(types_.size(), 0);
  const std::vector<int>* map = symmetry > 0 ? &symmetries_[std::size_t(symmetry)] : nullptr;
  for (int d = pivotOption < 0 ? 0 : -1; d < depth; ++d) {
    const std::uint32_t index = d < 0 ? std::uint32_t(pivotOption) : chosen[d];
    const Option& option = options_[index];
    const Mask128 mask{lo_[index], hi_[index]};
    const Type& type = types_[option.type];
    const int piece = type.pieces[used[option.type]++];
    Placement& p = placements[std::size_t(piece)];
    for (int bit = 0; bit < int(cellOf_.size()); ++bit) {
      if (mask.Test(bit)) {
        p.cells.push_back(cellOf_[std::size_t(map != nullptr ? (*map)[std::size_t(bit)] : bit)]);
      }
    }
    std::sort(p.cells.begin(), p.cells.end());
    // Orientations are relative to the type's first piece; report the turn of this piece itself.
    if (piece == type.pieces.front() && map == nullptr) {
      p.quarterTurns = type.orientations[option.orientation].quarterTurns;
      p.mirrored = type.orientations[option.orientation].mirrored;
      continue;
    }
    const Shape placed = Normalized(p.cells);
    for (const Orientation& o : orientationsOf_[std::size_t(piece)]) {
      if (o.cells == placed) {
        p.quarterTurns = o.quarterTurns;
        p.mirrored = o.mirrored;
        break;
      }
    }
  }
  return placements;
}

}  // namespace tessera::solver
