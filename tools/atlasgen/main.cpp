// Draws the game's UI atlas and its loose ad tags: assets/atlas/UI.png + UI.json (and UI.runs, the same
// pixels in the format the game loads fastest) and assets/Ads/*.png.
//   tessera-atlasgen --out <assets dir> --font <bold .ttf>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/PixelRuns.h"
#include "tools/atlasgen/Art.h"

using namespace atlasgen;
namespace fs = std::filesystem;

namespace {

// The width is fixed and Pack derives the height. A sprite can be at most 1020 pixels wide: it
// starts at x = 2 and needs 2 more pixels on its right.
constexpr int kAtlasWidth = 1024;
constexpr int kPad = 2;  // edge pixels are repeated into the padding so filtering never bleeds

// The top-left corner of a sprite's own pixels in the atlas; its padding lies outside this point.
struct Placed {
  int x = 0, y = 0;
};

// The caller owns the returned surface and must free it. RGBA32 puts the bytes in memory as R, G,
// B, A on either endianness, which the indexing below relies on.
SDL_Surface* ToSurface(const Canvas& c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.W(), c.H(), 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < c.H(); ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < c.W(); ++x) {
      const RGBA& p = c.At(x, y);
      // Clamps first, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
      // 255.5, which the cast cuts to 255.
      auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      row[x * 4 + 0] = byte(p.r);
      row[x * 4 + 1] = byte(p.g);
      row[x * 4 + 2] = byte(p.b);
      row[x * 4 + 3] = byte(p.a);
    }
  }
  return s;
}

// Creates the target folder itself, whereas SaveRuns does not, so Save has to come first for a
// folder that may not exist yet.
bool Save(const Canvas& c, const fs::path& file) {
  fs::create_directories(file.parent_path());
  SDL_Surface* s = ToSurface(c);
  const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) std::fprintf(stderr, "atlasgen: cannot write %s: %s\n", file.string().c_str(), SDL_GetError());
  return ok;
}

// The pixels as runs beside the PNG.
bool SaveRuns(const Canvas& c, const fs::path& file) {
  SDL_Surface* s = ToSurface(c);
  const std::string runs =
      engine::PixelRuns::Encode(static_cast<const std::uint8_t*>(s->pixels), s->w, s->h);  // RGBA32: no padding
  SDL_FreeSurface(s);
  std::ofstream out(file, std::ios::binary);
  out << runs;
  // Closing flushes the buffer, so a write that fails this late still shows in the stream state
  // tested next.
  out.close();
  if (!out) std::fprintf(stderr, "atlasgen: cannot write %s\n", file.string().c_str());
  return static_cast<bool>(out);
}

// Shelf packing, tallest first; returns the atlas height: as tall as its contents, since every row
// beyond them would be decoded and kept at each start for nothing.
int Pack(const std::vector<Art>& arts, std::vector<Placed>& placed) {
  // Sorting indices leaves `arts` untouched and lets `placed` stay parallel to it. The stable sort
  // keeps sprites of equal height in their given order.
  std::vector<std::size_t> order(arts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return arts[a].canvas.H() > arts[b].canvas.H(); });
  placed.assign(arts.size(), {});
  int x = kPad, y = kPad, shelf = 0;
  for (std::size_t i : order) {
    const Canvas& c = arts[i].canvas;
    // The sprite and its right padding must fit, otherwise a new shelf starts below the tallest
    // sprite of this one.
    if (x + c.W() + kPad > kAtlasWidth) {
      x = kPad;
      y += shelf + 2 * kPad;
      shelf = 0;
    }
    placed[i] = {x, y};
    // Neighbours stand two paddings apart, one for each: a sprite 100 wide at x = 2 ends before
    // 102, owns 102 and 103 as padding, and the next starts at 106.
    x += c.W() + 2 * kPad;
    shelf = std::max(shelf, c.H());
  }
  return y + shelf + kPad;
}

void Blit(Canvas& atlas, const Canvas& c, Placed at) {
  for (int y = -kPad; y < c.H() + kPad; ++y) {
    for (int x = -kPad; x < c.W() + kPad; ++x) {
      // Coordinates in the padding are pulled back to the nearest edge pixel: x = -2 and -1 both
      // read column 0, and corners repeat the corner pixel.
      const int sx = std::clamp(x, 0, c.W() - 1), sy = std::clamp(y, 0, c.H() - 1);
      const int ax = at.x + x, ay = at.y + y;
      if (ax >= 0 && ay >= 0 && ax < atlas.W() && ay < atlas.H()) atlas.At(ax, ay) = c.At(sx, sy);
    }
  }
}

// The label of a tag: white bold text with a soft shadow, centred left of the ribbon's notch.
bool Label(Canvas& c, TTF_Font* font, const char* text) {
  SDL_Surface* raw = TTF_RenderUTF8_Blended(font, text, {255, 255, 255, 255});
  if (!raw) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  // 10 pixels are kept for the notch and 2 for the shadow's drop. On a 120 x 48 tag, a 50 x 28
  // label lands at (30, 9).
  const int ox = (c.W() - 10 - s->w) / 2, oy = (c.H() - 2 - s->h) / 2;
  // The first pass lays the shadow, two pixels lower at 35% of the glyph's alpha; the second puts
  // the white text over it.
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < s->w; ++x) {
        const float a = row[x * 4 + 3] / 255.0f;
        if (pass == 0) {
          c.Blend(ox + x, oy + y + 2, {0, 0, 0, a * 0.35f});
        } else {
          c.Blend(ox + x, oy + y, {1, 1, 1, a});
        }
      }
    }
  }
  SDL_FreeSurface(s);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out = "assets";
  fs::path fontFile;
  fs::path preview;  // the atlas on a dark backdrop, for looking at the white icons
  // Options are read in pairs, so an unknown option is skipped with its value and a last one
  // without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--out")
      out = argv[i + 1];
    else if (arg == "--font")
      fontFile = argv[i + 1];
    else if (arg == "--preview")
      preview = argv[i + 1];
  }
  if (fontFile.empty()) {
    std::fprintf(stderr, "usage: tessera-atlasgen --out <assets dir> --font <bold .ttf>\n");
    return 2;
  }

  const std::vector<Art> arts = MakeUiSprites();
  std::vector<Placed> placed;
  const int height = Pack(arts, placed);
  Canvas atlas(kAtlasWidth, height);
  nlohmann::ordered_json index;
  index["picture"] = "UI.png";
  index["width"] = kAtlasWidth;
  index["height"] = height;
  index["sprites"] = nlohmann::ordered_json::array();
  // The index follows the order of `arts`, not the packing order; `placed[i]` belongs to
  // `arts[i]`.
  for (std::size_t i = 0; i < arts.size(); ++i) {
    Blit(atlas, arts[i].canvas, placed[i]);
    nlohmann::ordered_json e;
    e["name"] = arts[i].name;
    e["x"] = placed[i].x;
    e["y"] = placed[i].y;
    e["w"] = arts[i].canvas.W();
    e["h"] = arts[i].canvas.H();
    const float* b = arts[i].border;
    // The border is left out when all four sides are zero, so a reader must take a missing one as
    // none.
    if (b[0] || b[1] || b[2] || b[3]) e["border"] = {b[0], b[1], b[2], b[3]};
    index["sprites"].push_back(e);
  }
  // Save goes first because it creates the atlas folder that the runs and the JSON are written
  // into.
  if (!Save(atlas, out / "atlas" / "UI.png") || !SaveRuns(atlas, out / "atlas" / "UI.runs")) return 1;
  if (!preview.empty()) {
    Canvas backdrop(atlas.W(), atlas.H());
    backdrop.Fill(Box(-1, -1, atlas.W() + 1.0f, atlas.H() + 1.0f), Rgb(42, 52, 90));
    backdrop.Draw(atlas, 0, 0);
    Save(backdrop, preview);
  }
  std::ofstream(out / "atlas" / "UI.json") << index.dump(1) << "\n";

  // The atlas needs no font, so its files are already written when a font error ends the program
  // with 1.
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "atlasgen: %s\n", TTF_GetError());
    return 1;
  }
  TTF_Font* font = TTF_OpenFont(fontFile.string().c_str(), 24);
  if (!font) {
    std::fprintf(stderr, "atlasgen: cannot open font %s: %s\n", fontFile.string().c_str(), TTF_GetError());
    return 1;
  }
  struct TagDef {
    const char* file;
    const char* label;
    TagStyle style;
  };
  const TagDef tags[] = {
      {"ad_tip_hot", "HOT", {Rgb(255, 112, 52), Rgb(214, 36, 36)}},
      {"ad_tip_new", "NEW", {Rgb(110, 218, 96), Rgb(34, 156, 64)}},
      {"ad_tip_free", "FREE", {Rgb(80, 176, 255), Rgb(30, 104, 220)}},
  };
  bool ok = true;
  for (const TagDef& t : tags) {
    Canvas tag = MakeTag(120, 48, t.style);
    // `ok` stands last so that a failed tag does not keep the later ones from being drawn, yet
    // still makes the exit code 1.
    ok = Label(tag, font, t.label) && Save(tag, out / "Ads" / (std::string(t.file) + ".png")) && ok;
  }
  TTF_CloseFont(font);
  TTF_Quit();
  std::printf("atlasgen: %zu sprites in a %dx%d atlas, %zu tags\n", arts.size(), kAtlasWidth, height, std::size(tags));
  return ok ? 0 : 1;
}
