#include "engine/render/PixelRuns.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Picture.h"
#include "tests/engine/render/LogCapture.h"

namespace engine {
namespace {

// A 7 x 3 picture whose clear stretches are of every length that matters: 1 and 2 (kept among the
// pixels), 3 and more (stepped over), one across a row's end, and clear pixels at both ends.
std::vector<std::uint8_t> Fixture() {
  const char* rows[] = {"..ab.cd", "e..f...", "g.h...."};
  std::vector<std::uint8_t> rgba;
  for (const char* row : rows) {
    for (const char* p = row; *p; ++p) {
      const auto v = static_cast<std::uint8_t>(*p == '.' ? 0 : *p);
      // A pixel with colour but no alpha is not clear: only all four bytes 0 are left out.
      rgba.insert(rgba.end(), {v, static_cast<std::uint8_t>(v / 2), 7, static_cast<std::uint8_t>(v == 'h' ? 0 : v)});
    }
  }
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    if (rgba[i] == 0) rgba[i + 2] = 0;
  }
  return rgba;
}

std::vector<std::uint8_t> Pixels(const Picture& p) {
  const auto* bytes = static_cast<const std::uint8_t*>(p.Surface()->pixels);
  return {bytes, bytes + static_cast<std::size_t>(p.Surface()->pitch) * static_cast<std::size_t>(p.Height())};
}

TEST(PixelRuns, DecodesToTheSamePixels) {
  const std::vector<std::uint8_t> rgba = Fixture();
  const std::string runs = PixelRuns::Encode(rgba.data(), 7, 3);
  auto picture = Picture::Decode(runs);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 7);
  EXPECT_EQ(picture->Height(), 3);
  EXPECT_EQ(Pixels(*picture), rgba);
  EXPECT_LT(runs.size(), PixelRuns::kMagic.size() + 8 + rgba.size()) << "clear stretches are stepped over";

  const std::vector<std::uint8_t> clear(4 * 5 * 2, 0);
  auto empty = Picture::Decode(PixelRuns::Encode(clear.data(), 5, 2));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(Pixels(*empty), clear);
}

// A broken file never writes outside the picture nor reads past its own end: nothing, and a warning.
TEST(PixelRuns, BrokenFilesAreRefused) {
  const std::vector<std::uint8_t> rgba = Fixture();
  const std::string good = PixelRuns::Encode(rgba.data(), 7, 3);
  auto header = [](std::uint32_t w, std::uint32_t h) {
    std::string b(PixelRuns::kMagic);
    for (std::uint32_t v : {w, h}) {
      for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
    }
    return b;
  };
  auto run = [](std::uint32_t skip, std::uint32_t count) {
    std::string b;
    for (std::uint32_t v : {skip, count}) {
      for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
    }
    return b;
  };
  const struct {
    const char* what;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"header cut short", good.substr(0, 12), "header"},
      {"zero width", header(0, 3), "a side"},
      {"too tall", header(2, Picture::kMaxSide + 1), "a side"},
      {"counts cut short", good.substr(0, 16 + 5), "counts"},
      {"pixels cut short", good.substr(0, good.size() - 1), "pixels"},
      {"a skip past the end", header(2, 2) + run(5, 0), "last pixel"},
      {"pixels past the end", header(2, 2) + run(3, 2) + std::string(8, 'x'), "last pixel"},
      {"counts that wrap", header(2, 2) + run(0xFFFFFFFF, 0xFFFFFFFF), "last pixel"},
  };
  for (const auto& c : cases) {
    testing::LogCapture log;
    EXPECT_EQ(Picture::Decode(c.bytes, c.what), nullptr) << c.what;
    EXPECT_TRUE(log.Has("warning", c.why)) << c.what;
  }
}

}  // namespace
}  // namespace engine
