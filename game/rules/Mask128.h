#pragma once

#include <bit>
#include <cstdint>

namespace tessera::solver {

// Two words rather than unsigned __int128: 32-bit Android ABIs have no 128-bit integer.
struct Mask128 {
  std::uint64_t lo = 0;
  std::uint64_t hi = 0;

  constexpr bool Any() const { return (lo | hi) != 0; }
  constexpr bool Test(int bit) const { return bit < 64 ? (lo >> bit) & 1u : (hi >> (bit - 64)) & 1u; }
  constexpr void Set(int bit) {
    if (bit < 64) {
      lo |= std::uint64_t{1} << bit;
    } else {
      hi |= std::uint64_t{1} << (bit - 64);
    }
  }
  // Index of the lowest set bit; the mask must not be empty.
  static constexpr Mask128 Bit(int bit) {
    Mask128 m;
    m.Set(bit);
    return m;
  }
  constexpr int Lowest() const { return lo != 0 ? std::countr_zero(lo) : 64 + std::countr_zero(hi); }
  constexpr int Count() const { return std::popcount(lo) + std::popcount(hi); }
  // Every bit of this mask is also set in `other`.
  constexpr bool Within(const Mask128& other) const { return ((lo & ~other.lo) | (hi & ~other.hi)) == 0; }

  constexpr Mask128 operator&(const Mask128& o) const { return {lo & o.lo, hi & o.hi}; }
  constexpr Mask128 operator|(const Mask128& o) const { return {lo | o.lo, hi | o.hi}; }
  constexpr Mask128 operator^(const Mask128& o) const { return {lo ^ o.lo, hi ^ o.hi}; }
  constexpr Mask128 AndNot(const Mask128& o) const { return {lo & ~o.lo, hi & ~o.hi}; }
  constexpr bool operator==(const Mask128&) const = default;

  // Shifts toward higher (Up) or lower (Down) bit indices by 0 < k < 64.
  constexpr Mask128 Up(int k) const { return {lo << k, (hi << k) | (lo >> (64 - k))}; }
  constexpr Mask128 Down(int k) const { return {(lo >> k) | (hi << (64 - k)), hi >> k}; }
};

}  // namespace tessera::solver
