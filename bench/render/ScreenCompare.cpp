// Compares two screenshots pixel by pixel: prints how many pixels differ and by how much, and fails
// when they differ by more than rounding: more than `--share` of the pixels with a channel off by more
// than `--max` from the other picture's pixel there and from each of its eight neighbours (an edge that
// rounding put a pixel over is allowed; a missing, recoloured or moved picture is not).
//   tessera_screen_compare BEFORE.png AFTER.png [--max 24] [--share 0.002] [--diff DIFF.png]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BEFORE.png AFTER.png [--max N] [--share F]\n", argv[0]);
    return 2;
  }
  const char* diffFile =
      nullptr;  // --diff FILE: pixels off by more than --max in red, less in olive, over a faint AFTER
  int maxDiff = 24;
  double share = 0.002;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--max") maxDiff = std::atoi(argv[i + 1]);
    if (flag == "--share") share = std::atof(argv[i + 1]);
    if (flag == "--diff") diffFile = argv[i + 1];
  }
  SDL_Surface* a = IMG_Load(argv[1]);
  SDL_Surface* b = IMG_Load(argv[2]);
  if (!a || !b) {
    std::fprintf(stderr, "cannot read %s\n", !a ? argv[1] : argv[2]);
    return 2;
  }
  SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
  if (ca->w != cb->w || ca->h != cb->h) {
    std::printf("%s: sizes differ (%dx%d, %dx%d)\n", argv[2], ca->w, ca->h, cb->w, cb->h);
    return 1;
  }
  long differing = 0, over = 0;
  int worst = 0, worstX = 0, worstY = 0;
  SDL_Surface* out = diffFile ? SDL_DuplicateSurface(cb) : nullptr;
  auto distance = [&](int x, int y, int ox, int oy) {
    const auto* pa = static_cast<const unsigned char*>(ca->pixels) + y * ca->pitch + x * 4;
    const auto* pb = static_cast<const unsigned char*>(cb->pixels) + oy * cb->pitch + ox * 4;
    int d = 0;
    for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(pa[c] - pb[c]));
    return d;
  };
  // Off by more than the tolerance from every pixel of the other picture around it.
  auto off = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int ox = x + dx, oy = y + dy;
        if (ox >= 0 && oy >= 0 && ox < cb->w && oy < cb->h && distance(x, y, ox, oy) <= maxDiff) return false;
      }
    }
    return true;
  };
  for (int y = 0; y < ca->h; ++y) {
    const auto* ra = static_cast<const unsigned char*>(ca->pixels) + y * ca->pitch;
    const auto* rb = static_cast<const unsigned char*>(cb->pixels) + y * cb->pitch;
    for (int x = 0; x < ca->w; ++x) {
      int d = 0;
      for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(ra[x * 4 + c] - rb[x * 4 + c]));
      if (d > 0) ++differing;
      const bool isOff = d > maxDiff && off(x, y);
      if (isOff) ++over;
      if (d > worst) {
        worst = d;
        worstX = x;
        worstY = y;
      }
      if (diffFile) {
        auto* p = static_cast<unsigned char*>(out->pixels) + y * out->pitch + x * 4;
        if (isOff) {
          p[0] = 255;
          p[1] = p[2] = 0;
        } else if (d > 0) {
          p[0] = p[1] = 160;
          p[2] = 0;
        } else {
          for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(p[c] / 4);
        }
        p[3] = 255;
      }
    }
  }
  if (out) IMG_SavePNG(out, diffFile);
  const double total = double(ca->w) * ca->h;
  const bool ok = over <= share * total;
  std::printf(
      "%s: %ld of %.0f pixels differ (%.3f %%), %ld by more than %d even a pixel over; at most by %d (at %d, %d): %s\n",
      argv[2], differing, total, 100.0 * differing / total, over, maxDiff, worst, worstX, worstY,
      ok ? "same within tolerance" : "DIFFERENT");
  return ok ? 0 : 1;
}
