#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A picture kept as runs of pixels, a format of our own for the atlas: a PNG's inflate and filters cost
// more than the rest of a start, and these decode at the speed of a copy. The file is the magic,
// the width and the height (32 bits each, little-endian), then runs up to its end: a count of clear
// pixels (all four bytes 0) to step over, a count of pixels that follow, and those pixels (R, G, B, A).
class PixelRuns {
 public:
  static constexpr std::string_view kMagic{"TSRUNS01", 8};

  // `rgba`: width × height pixels, 4 bytes each, rows top first with no padding.
  static std::string Encode(const std::uint8_t* rgba, int width, int height);

  // True when `bytes` begin as runs do (the file may still be broken).
  static bool Sniff(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

  struct Size {
    int width = 0, height = 0;
  };
  // The size the header declares; nullopt (and `why`) when there is no whole header.
  static std::optional<Size> ReadSize(std::string_view bytes, std::string& why);

  // Writes the pixels into `out` (width × height × 4 bytes, rows without padding, zero on entry). False
  // (and `why`) when a run steps past the picture's end or the file ends inside a run.
  static bool Decode(std::string_view bytes, std::uint8_t* out, std::size_t outBytes, std::string& why);
};

}  // namespace engine
