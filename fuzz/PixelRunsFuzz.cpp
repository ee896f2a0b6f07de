// A pixel-runs file: whatever it holds, its size is read or refused, and decoding into a picture of that
// size (kept small) writes only inside it and fails with a reason or succeeds.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PixelRuns.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = std::string(engine::PixelRuns::kMagic) + std::string(FuzzText(data, size));
  std::string why;
  const auto picture = engine::PixelRuns::ReadSize(bytes, why);
  if (!picture) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  FUZZ_CHECK(picture->width >= 0 && picture->height >= 0);
  const std::size_t pixels = static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height);
  if (pixels > (1u << 16)) return 0;
  // The decoder is handed exactly the picture's bytes: AddressSanitizer sees any write past them.
  std::vector<std::uint8_t> out(4 * pixels);
  if (!engine::PixelRuns::Decode(bytes, out.data(), out.size(), why)) FUZZ_CHECK(!why.empty());
  return 0;
}
