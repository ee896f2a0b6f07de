/*
 * Packs RGBA pixels into runs that leave out the larger clear stretches, and unpacks them again
 * with one memcpy per run. A reader calls Sniff, then ReadSize, allocates a zeroed buffer of that
 * size and passes it to Decode, which checks each run against both the buffer and the file before
 * it copies.
 */
#include "engine/render/PixelRuns.h"

#include <cstring>

namespace engine {

namespace {

constexpr std::size_t kHeader = PixelRuns::kMagic.size() + 8;

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t Get32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

bool Clear(const std::uint8_t* p) { return (p[0] | p[1] | p[2] | p[3]) == 0; }

}  // namespace

// With c for clear and x for other pixels, ccxcxcccxcc becomes two runs: skip 2 and keep 3 (xcx,
// the lone clear pixel staying inside), then skip 3 and keep 1. The last two clear pixels are not
// written at all.
std::string PixelRuns::Encode(const std::uint8_t* rgba, int width, int height) {
  std::string out(kMagic);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // A clear stretch shorter than a run's two counts is cheaper kept among the pixels.
  constexpr std::size_t kWorthSkipping = 3;
  auto clearRun = [&](std::size_t at) {
    std::size_t n = 0;
    while (at + n < total && Clear(rgba + 4 * (at + n))) ++n;
    return n;
  };
  std::size_t at = 0;
  while (at < total) {
    const std::size_t skip = clearRun(at);
    at += skip;
    std::size_t count = 0;
    while (at + count < total) {
      const std::size_t clear = clearRun(at + count);
      if (clear >= kWorthSkipping || at + count + clear == total) break;
      count += clear == 0 ? 1 : clear;
    }
    if (count == 0) break;  // clear to the end: the picture starts clear
    Put32(out, static_cast<std::uint32_t>(skip));
    Put32(out, static_cast<std::uint32_t>(count));
    out.append(reinterpret_cast<const char*>(rgba + 4 * at), 4 * count);
    at += count;
  }
  return out;
}

std::optional<PixelRuns::Size> PixelRuns::ReadSize(std::string_view bytes, std::string& why) {
  if (!Sniff(bytes) || bytes.size() < kHeader) {
    why = "not a whole pixel-runs header";
    return std::nullopt;
  }
  const std::uint32_t w = Get32(bytes, kMagic.size()), h = Get32(bytes, kMagic.size() + 4);
  // Capping at 1 << 30 keeps the cast to int from turning negative, and such a size still reads as
  // too large.
  constexpr std::uint32_t kLimit = 1u << 30;
  return Size{static_cast<int>(w < kLimit ? w : kLimit), static_cast<int>(h < kLimit ? h : kLimit)};
}

// ReadSize must have accepted the header first. Skipped pixels are not written, so `out` has to be
// zero on entry, and a file that ends between two runs leaves the rest clear.
bool PixelRuns::Decode(std::string_view bytes, std::uint8_t* out, std::size_t outBytes, std::string& why) {
  const std::size_t pixels = outBytes / 4;
  std::size_t at = kHeader, pixel = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) {
      why = "the file ends inside a run's counts";
      return false;
    }
    const std::size_t skip = Get32(bytes, at), count = Get32(bytes, at + 4);
    at += 8;
    // Compared by subtraction from what is left, so that huge counts cannot wrap round: with 10
    // pixels and 4 done, a skip of 2 allows a count of at most 4.
    if (skip > pixels - pixel || count > pixels - pixel - skip) {
      why = "a run goes past the picture's last pixel";
      return false;
    }
    if (count > (bytes.size() - at) / 4) {
      why = "the file ends inside a run's pixels";
      return false;
    }
    pixel += skip;
    if (count > 0) std::memcpy(out + 4 * pixel, bytes.data() + at, 4 * count);
    pixel += count;
    at += 4 * count;
  }
  return true;
}

}  // namespace engine
