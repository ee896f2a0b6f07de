#include <SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/AssetStore.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/DrawRecording.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RectMask.h"
#include "engine/scene/World.h"
#include "engine/uigfx/Image.h"
#include "engine/uigfx/Text.h"
#include "tests/engine/render/LogCapture.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using testing::Near;

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// A 720x1280 frame, so one canvas unit is one pixel: canvas (x, y) is pixel (360 + x, 640 - y).
class HeadlessRender : public ::testing::Test {
 protected:
  // The order matters: the renderer is provided before Install sets the world up for it, and the
  // asset store and canvas follow. The world takes ownership, so renderer_ and canvas_ are
  // borrowed pointers that live as long as world_.
  HeadlessRender() {
    auto renderer = std::make_unique<HeadlessRenderer>(720, 1280);
    renderer->clearColor = kBlack;
    renderer_ = world_.Provide<Renderer>(std::move(renderer));
    Renderer::Install(world_);
    world_.Provide(std::make_unique<AssetStore>(TESSERA_BINARY_DIR "/assets"));
    canvas_ = world_.CreateObject("Canvas");
    // World units are 100 pixels here, so a scale of 0.01 makes one canvas unit one pixel: 720 *
    // 0.01 * 100 = 720.
    canvas_->SetLocalScale(0.01f);
    canvas_->SetSizeDelta({720, 1280});
  }

  // Makes an object with a plain white picture tinted by the given colour, so an opaque box shows
  // exactly that colour. Without a parent it goes on the canvas. Later boxes under the same parent
  // are drawn on top.
  SceneObject* Box(const char* name, Vec2 pos, Vec2 size, Color color, SceneObject* parent = nullptr) {
    SceneObject* o = world_.CreateObject(name, parent ? parent : canvas_);
    o->SetAnchoredPosition(pos);
    o->SetSizeDelta(size);
    auto* image = o->AddComponent<Image>();
    image->SetSprite(Sprite::Whole(white_, name));
    image->color = color;
    return o;
  }

  HeadlessRenderer& Frame() { return static_cast<HeadlessRenderer&>(*renderer_); }
  // Draws a frame that must be drawn, keeping the draws it handed to SDL.
  std::vector<RecordedDraw> RecordedFrame() {
    std::vector<RecordedDraw> draws;
    renderer_->Context()->Record(&draws);
    EXPECT_TRUE(renderer_->RenderFrame(world_));
    renderer_->Context()->Record(nullptr);
    return draws;
  }
  // How many pixels of the frame just drawn differ from SDL drawing the same draws again from a clear frame,
  // every one in order. The replay is left on the frame.
  int DifferingFromReplay(const std::vector<RecordedDraw>& draws) {
    SDL_Surface* drawn = SDL_DuplicateSurface(Frame().Frame());
    renderer_->Replay(draws);
    SDL_Surface* replayed = Frame().Frame();
    int differing = 0;
    for (int y = 0; y < replayed->h; ++y) {
      const auto* p = static_cast<const std::uint32_t*>(drawn->pixels) + y * drawn->pitch / 4;
      const auto* f = static_cast<const std::uint32_t*>(replayed->pixels) + y * replayed->pitch / 4;
      for (int x = 0; x < replayed->w; ++x) differing += (p[x] & 0xffffff) != (f[x] & 0xffffff) ? 1 : 0;
    }
    SDL_FreeSurface(drawn);
    return differing;
  }
  Color At(Vec2 canvas) { return Frame().PixelAt(static_cast<int>(360 + canvas.x), static_cast<int>(640 - canvas.y)); }

  World world_{1};
  Renderer* renderer_ = nullptr;
  SceneObject* canvas_ = nullptr;
  std::shared_ptr<Picture> white_ = testing::SolidPicture(4, 4);
};

struct Sample {
  const char* what;
  Vec2 canvas;
  Color expected;
};

TEST_F(HeadlessRender, DrawsTheSceneInTreeOrderWithTransformsAndFades) {
  // Siblings: red is later, so it covers blue where they overlap.
  Box("Blue", {-200, 300}, {200, 200}, kBlue);
  // Blue spans x -300 to -100 and red -200 to 0, so the samples at -280, -150 and -20 hit blue
  // alone, the overlap and red alone.
  Box("Red", {-100, 300}, {200, 200}, kRed);
  // Nested: a scaled parent moves and enlarges its child.
  SceneObject* parent = world_.CreateObject("Scaled", canvas_);
  parent->SetAnchoredPosition({200, 300});
  // The scale applies to the child's offset and size: its centre is 200 + 2 * 25 = 250 and its
  // width 2 * 50 = 100. It therefore ends at x = 300, between the samples at 295 and 305.
  parent->SetLocalScale(2);
  Box("Green", {25, 0}, {50, 50}, kGreen, parent);
  // A child drawn after (on top of) its parent.
  SceneObject* under = Box("Under", {0, 0}, {100, 100}, kBlue);
  // The sample at (40, 0) lies outside this 40 wide box but inside the 100 wide parent, so it must
  // stay blue.
  Box("Over", {0, 0}, {40, 40}, kWhite, under);
  // Rotated a quarter turn: a horizontal bar becomes vertical.
  Box("Bar", {0, -100}, {300, 20}, kWhite)->SetLocalRotation(90);
  // Colour alpha, and channels above 1 saturate to white at half opacity.
  Box("Half", {200, -300}, {100, 100}, kWhite.WithAlpha(0.5f));
  // The channels have to be limited to 1 before blending: 1 * 0.5 over black gives 0.5, whereas
  // 150 * 0.5 would come out white.
  Box("Bright", {300, -300}, {60, 60}, {150, 150, 150, 0.5f});
  // Not drawn: an inactive object (and its child) and a disabled image.
  SceneObject* hidden = Box("Hidden", {-200, -300}, {100, 100}, kRed);
  Box("HiddenChild", {0, 0}, {50, 50}, kGreen, hidden);
  // The child is not switched off itself; it must vanish because its parent is inactive.
  hidden->SetActive(false);
  Box("Disabled", {-300, -300}, {60, 60}, kGreen)->GetComponent<Image>()->SetEnabled(false);
  // Canvas groups multiply down the tree.
  SceneObject* group = world_.CreateObject("Group", canvas_);
  group->AddComponent<CanvasGroup>(0.5f);
  Box("InGroup", {0, -500}, {100, 100}, kWhite, group);
  SceneObject* inner = world_.CreateObject("Inner", group);
  // The alphas multiply along the parents: 0.5 * 0.5 = 0.25 for white over black.
  inner->AddComponent<CanvasGroup>(0.5f);
  Box("InInner", {150, -500}, {100, 100}, kWhite, inner);
  SceneObject* gone = world_.CreateObject("Gone", canvas_);
  gone->AddComponent<CanvasGroup>(0.0f);
  Box("InGone", {-150, -500}, {100, 100}, kWhite, gone);

  // One step runs the world and draws the frame that the samples read.
  world_.Step(1.0 / 60);

  const Sample samples[] = {
      {"blue alone", {-280, 300}, kBlue},
      {"red over blue", {-150, 300}, kRed},
      {"red alone", {-20, 300}, kRed},
      {"nested child at parent + 2 * offset", {250, 300}, kGreen},
      {"nested child is 100 wide", {295, 300}, kGreen},
      {"beyond nested child", {305, 300}, kBlack},
      {"child over parent", {0, 0}, kWhite},
      {"parent around child", {40, 0}, kBlue},
      {"rotated bar, vertical part", {0, 30}, kWhite},
      {"rotated bar, where it lay unrotated", {130, -100}, kBlack},
      {"half alpha", {200, -300}, {0.5f, 0.5f, 0.5f, 1}},
      {"saturated colour", {300, -300}, {0.5f, 0.5f, 0.5f, 1}},
      {"inactive object", {-200, -300}, kBlack},
      {"disabled image", {-300, -300}, kBlack},
      {"group 0.5", {0, -500}, {0.5f, 0.5f, 0.5f, 1}},
      {"nested groups 0.25", {150, -500}, {0.25f, 0.25f, 0.25f, 1}},
      {"group 0", {-150, -500}, kBlack},
  };
  for (const Sample& s : samples) {
    const Color got = At(s.canvas);
    EXPECT_TRUE(Near(got, s.expected)) << s.what << ": got " << got.r << "," << got.g << "," << got.b;
  }

  // The PNG holds the same pixels.
  testing::ScratchDir dir;
  const auto file = dir.Path() / "frame.png";
  ASSERT_TRUE(renderer_->SaveFrame(file));
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr);
  // This format fixes the byte order as red, green, blue, alpha on any machine, so the bytes can
  // be read by index whatever layout the loader chose.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  EXPECT_EQ(rgba->w, 720);
  EXPECT_EQ(rgba->h, 1280);
  for (const Sample& s : samples) {
    const int x = static_cast<int>(360 + s.canvas.x), y = static_cast<int>(640 - s.canvas.y);
    // Rows are found through pitch, since a surface may pad its rows beyond 4 bytes a pixel.
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    // The file is compared with the frame in memory and not with the expected colours, so this
    // checks saving alone.
    EXPECT_TRUE(Near(Color::Rgba8(p[0], p[1], p[2]), At(s.canvas))) << s.what;
  }
  SDL_FreeSurface(rgba);
}

TEST_F(HeadlessRender, FadingAGroupAfterAFrameTakesEffectNextFrame) {
  SceneObject* group = world_.CreateObject("Group", canvas_);
  auto* fade = group->AddComponent<CanvasGroup>();
  Box("Box", {0, 0}, {100, 100}, kWhite, group);
  world_.Step(1.0 / 60);
  EXPECT_TRUE(Near(At({0, 0}), kWhite));
  // A plain field write tells nobody about the change, so the renderer has to notice it by itself
  // on the next step.
  fade->alpha = 0.5f;
  world_.Step(1.0 / 60);
  EXPECT_TRUE(Near(At({0, 0}), {0.5f, 0.5f, 0.5f, 1}));
  group->SetActive(false);
  world_.Step(1.0 / 60);
  EXPECT_TRUE(Near(At({0, 0}), kBlack));
}

// A frame that would look like the last one is not drawn again, whatever kind of change it lacks; any
// visible change, even to a plain field, is drawn.
TEST_F(HeadlessRender, OnlyFramesThatLookDifferentAreDrawn) {
  // The steps below share these objects and build on one another: "the same colour again" relies
  // on the step before it, and the move of the hidden box on the step that hid it. Reordering them
  // changes the expected results.
  SceneObject* box = Box("Box", {0, 0}, {100, 100}, kWhite);
  auto* image = box->GetComponent<Image>();
  SceneObject* label = world_.CreateObject("Label", canvas_);
  label->SetSizeDelta({300, 60});
  label->SetAnchoredPosition({0, 300});
  auto* text = label->AddComponent<Text>("7");
  struct Step {
    const char* what;
    std::function<void()> change;
    bool drawn;
  };
  const Step steps[] = {
      {"the first frame", [] {}, true},
      {"nothing", [] {}, false},
      {"a colour field", [&] { image->color = kRed; }, true},
      {"the same colour again", [&] { image->color = kRed; }, false},
      {"a position",
       [&] {
         box->SetAnchoredPosition({10, 0});
       },
       true},
      {"a text", [&] { text->SetText("8"); }, true},
      {"an object hidden", [&] { box->SetActive(false); }, true},
      {"a hidden object moved",
       [&] {
         box->SetAnchoredPosition({50, 0});
       },
       false},
      {"the clear colour", [&] { renderer_->clearColor = kBlue; }, true},
  };
  for (const Step& step : steps) {
    step.change();
    // RenderFrame is called directly, without Step, because its result tells whether the frame was
    // drawn.
    EXPECT_EQ(renderer_->RenderFrame(world_), step.drawn) << step.what;
    EXPECT_EQ(renderer_->LastFrameStats().skipped, !step.drawn) << step.what;
  }
  // A skipped frame leaves the last one in place, and Invalidate draws it whatever it shows.
  EXPECT_TRUE(Near(At({-300, 0}), kBlue));
  // Nothing has changed since the last frame, so without this call the next one would be skipped.
  renderer_->Invalidate();
  EXPECT_TRUE(renderer_->RenderFrame(world_));
}

// A frame that differs a little from the last draws only the parts that changed, and ends up with the
// pixels a full draw of the same scene gives: moved, recoloured, reordered, hidden and shown objects over
// scaled, tinted and translucent ones.
TEST_F(HeadlessRender, ChangedPartsAloneAreDrawnAgainAsAFullDrawWould) {
  SDL_Surface* stripes = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 16; y += 4) testing::Paint(stripes, 0, y, 16, 2, Color{1, 1, 1, 0.6f});
  const auto striped = std::make_shared<Picture>(stripes);
  SceneObject* glow = Box("Glow", {0, 0}, {900, 500}, Color{0.4f, 0.5f, 1, 0.5f});  // larger than the view
  glow->GetComponent<Image>()->SetSprite(Sprite::Whole(striped, "stripes"));
  Box("Panel", {0, -200}, {600, 300}, Color{0.2f, 0.3f, 0.6f, 0.7f});
  SceneObject* a = Box("A", {-100, 0}, {80, 80}, kRed);
  SceneObject* b = Box("B", {-60, 20}, {80, 80}, Color{0, 1, 0, 0.5f});
  SceneObject* c = Box("C", {200, -200}, {57, 57}, kWhite);
  c->GetComponent<Image>()->SetSprite(Sprite::Whole(striped, "stripes"));
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"a box moved",
       [&] {
         a->SetAnchoredPosition({-90.5f, 10.25f});
       }},
      {"a translucent box recoloured",
       [&] {
         b->GetComponent<Image>()->color = Color{0, 0, 1, 0.4f};
       }},
      {"a box brought to the front", [&] { a->SetAsLastSibling(); }},
      {"a scaled striped box moved onto the panel",
       [&] {
         c->SetAnchoredPosition({150.5f, -180});
       }},
      {"a box hidden", [&] { b->SetActive(false); }},
      {"a box shown again elsewhere",
       [&] {
         b->SetActive(true);
         b->SetAnchoredPosition({100, 100});
       }},
  };
  ASSERT_TRUE(renderer_->RenderFrame(world_));
  renderer_->Invalidate();
  ASSERT_TRUE(renderer_->RenderFrame(world_));  // a second frame drawn makes the steady copies prescaled
  // How far the frame just drawn is from the same scene drawn in full, and where.
  auto againstFull = [&](const char* what) {
    SDL_Surface* partial = SDL_DuplicateSurface(Frame().Frame());
    renderer_->Invalidate();
    ASSERT_TRUE(renderer_->RenderFrame(world_));
    EXPECT_FALSE(renderer_->LastFrameStats().partial);
    SDL_Surface* full = Frame().Frame();
    int worst = 0, wx = 0, wy = 0;
    for (int y = 0; y < full->h; ++y) {
      const auto* p = static_cast<const std::uint8_t*>(partial->pixels) + y * partial->pitch;
      const auto* f = static_cast<const std::uint8_t*>(full->pixels) + y * full->pitch;
      for (int x = 0; x < full->w * 4; ++x) {
        if (x % 4 == 3) continue;  // the unused byte
        if (const int d = std::abs(p[x] - f[x]); d > worst) {
          worst = d;
          wx = x / 4;
          wy = y;
        }
      }
    }
    SDL_FreeSurface(partial);
    EXPECT_EQ(worst, 0) << what << ": pixel (" << wx << ", " << wy << ")";
  };
  for (const Step& step : steps) {
    step.change();
    ASSERT_TRUE(renderer_->RenderFrame(world_)) << step.what;
    EXPECT_TRUE(renderer_->LastFrameStats().partial) << step.what;
    EXPECT_LT(renderer_->LastFrameStats().redrawnPixels, 720 * 1280 / 4) << step.what;
    againstFull(step.what);
  }
  // A scaled copy that SDL scales itself (not prescaled yet: the frame before stood still, so it was not seen
  // two frames running), with a box moved across its edge: SDL scales a cut copy from a rounded part of its
  // source, so the part drawn again must take in the whole copy.
  SceneObject* wide = Box("Wide", {0, 300}, {700, 150}, Color{1, 0.8f, 0.5f, 0.7f});
  wide->GetComponent<Image>()->SetSprite(Sprite::Whole(striped, "stripes"));
  ASSERT_TRUE(renderer_->RenderFrame(world_));
  ASSERT_FALSE(renderer_->RenderFrame(world_));
  a->SetAnchoredPosition({340, 330});
  const std::vector<RecordedDraw> draws = RecordedFrame();
  EXPECT_TRUE(renderer_->LastFrameStats().partial);
  // Drawn in full again with the same copies: a new frame would prescale this one, which rounds a little apart.
  EXPECT_EQ(DifferingFromReplay(draws), 0) << "a box moved across the edge of a copy SDL scales";
}

// A translucent one-colour layer first over the clear colour (home fading in) is filled with the colour it makes
// there, unblended, or the frame cleared to it when it covers all of it: the frame must be the one blending it
// gives, at every alpha and over every area drawn again.
TEST_F(HeadlessRender, ATranslucentFirstLayerLooksAsBlendingItWould) {
  renderer_->clearColor = Color{0.1f, 0.6f, 0.3f, 1};
  SceneObject* back = Box("Back", {0, 0.5f}, {720, 1279}, kWhite);
  SceneObject* top = Box("Top", {-100, 50}, {120, 90}, Color{1, 0.5f, 0.2f, 0.6f});
  const Color layers[] = {
      {0.2f, 0.3f, 0.9f, 0.1f}, {0.9f, 0.1f, 0.5f, 0.5f}, {1, 1, 1, 0.99f}, {0, 0, 0, 0.004f}, {0.3f, 0.4f, 0.5f, 1}};
  for (const bool all : {false, true}) {
    for (const Color& layer : layers) {
      SCOPED_TRACE(fmt::format("layer {} {} {} {} over {} of the frame", layer.r, layer.g, layer.b, layer.a,
                               all ? "all" : "most"));
      back->SetAnchoredPosition({0, all ? 0.0f : 0.5f});
      back->SetSizeDelta({720, all ? 1280.0f : 1279.0f});
      back->GetComponent<Image>()->color = layer;
      top->SetAnchoredPosition({-100, 50});
      renderer_->Invalidate();
      const std::vector<RecordedDraw> full = RecordedFrame();
      EXPECT_FALSE(renderer_->LastFrameStats().partial);
      EXPECT_EQ(DifferingFromReplay(full), 0) << "a frame drawn in full";
      // The replay leaves the frame as the full draw did, so the next one may draw in part over it.
      top->SetAnchoredPosition({40, -30});
      const std::vector<RecordedDraw> part = RecordedFrame();
      EXPECT_TRUE(renderer_->LastFrameStats().partial);
      EXPECT_EQ(DifferingFromReplay(part), 0) << "a frame drawn in part";
    }
  }
}

// Rotated sprites of one picture go to SDL as one call; upright ones are plain copies, each its own.
TEST_F(HeadlessRender, TrianglesOfOnePictureAreBatched) {
  // The centres are at -120, -60, 0, 60 and 120. A 40 wide box turned by 30 degrees reaches 20 /
  // cos 30, about 23, along its middle line, so x = -90 falls in the gap between two boxes.
  for (int i = 0; i < 5; ++i) Box("Turned", {i * 60.0f - 120, 0}, {40, 40}, kWhite)->SetLocalRotation(30);
  renderer_->RenderFrame(world_);
  EXPECT_EQ(renderer_->LastFrameStats().graphics, 5);
  EXPECT_EQ(renderer_->LastFrameStats().geometry, 1);
  EXPECT_TRUE(Near(At({-120, 0}), kWhite));
  EXPECT_TRUE(Near(At({120, 0}), kWhite));
  EXPECT_TRUE(Near(At({-90, 0}), kBlack));
}

// A 64 x 64 picture of many colours: clear on the left, opaque on the right, translucent between.
std::shared_ptr<Picture> ShadedPicture() {
  SDL_Surface* shades = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      auto* p = static_cast<std::uint8_t*>(shades->pixels) + y * shades->pitch + x * 4;
      p[0] = static_cast<std::uint8_t>(x * 4);
      p[1] = static_cast<std::uint8_t>(255 - y * 4);
      p[2] = static_cast<std::uint8_t>((x * y) & 255);
      p[3] = static_cast<std::uint8_t>(x < 8 ? 0 : x > 56 ? 255 : (x + y) * 2);
    }
  }
  return std::make_shared<Picture>(shades);
}

// How many pixels of the frame just drawn differ from SDL's own drawing of `draws` from a clear frame; the first
// of them in `first`.
int DifferingFromSdl(HeadlessRenderer& frame, const std::vector<RecordedDraw>& draws, SDL_Point& first) {
  SDL_Surface* ours = SDL_DuplicateSurface(frame.Frame());
  SDL_Renderer* sdl = frame.Native();
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  ReplayDraws(sdl, draws);
  SDL_Surface* theirs = frame.Frame();
  int differing = 0;
  for (int y = 0; y < ours->h; ++y) {
    for (int x = 0; x < ours->w; ++x) {
      const auto a = static_cast<const std::uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] & 0xffffff;
      const auto b = static_cast<const std::uint32_t*>(theirs->pixels)[y * theirs->pitch / 4 + x] & 0xffffff;
      if (a != b && differing++ == 0) first = {x, y};
    }
  }
  SDL_FreeSurface(ours);
  return differing;
}

// Rotated pictures and texts, which the renderer blends onto the frame itself, have exactly the pixels SDL's own
// triangles give them: translucent, tinted and faded, over one another, cut by a mask and off the frame's edge.
TEST_F(HeadlessRender, RotatedPicturesLookAsSdlDrawsThem) {
  const auto shaded = ShadedPicture();
  auto turned = [&](const char* name, Vec2 at, float size, float angle, Color tint, SceneObject* parent = nullptr) {
    SceneObject* o = Box(name, at, {size, size}, tint, parent);
    o->GetComponent<Image>()->SetSprite(Sprite::Whole(shaded, name));
    o->SetLocalRotation(angle);
    return o;
  };
  turned("Large", {0, 0}, 300, 12.5f, kWhite);
  turned("Tinted", {60, 40}, 200, -33, Color{1, 0.5f, 0.25f, 1});
  turned("Faded", {-40, -30}, 180, 71, Color{0.8f, 1, 1, 0.45f});
  turned("OffTheEdge", {-350, 200}, 160, 20, kWhite);
  // Edges at 45 degrees run through pixel centres, where the fill rule decides.
  turned("Diagonal", {-150, 350}, 150, 45, Color{1, 1, 1, 0.9f})->SetSizeDelta({210, 130});
  SceneObject* window = Box("Window", {100, -300}, {200, 150}, Color{0.2f, 0.2f, 0.3f, 1});
  window->AddComponent<RectMask>();
  turned("Masked", {30, 20}, 220, 47, Color{1, 1, 1, 0.8f}, window);
  // A turned text and its shadow, as on a shaking button: a text's own picture, tinted and faded.
  SceneObject* label = world_.CreateObject("Label", canvas_);
  label->SetAnchoredPosition({-180, -420});
  label->SetSizeDelta({260, 90});
  label->SetLocalRotation(-11);
  auto* text = label->AddComponent<Text>("Hint 5");
  text->fontSize = 56;
  text->color = Color{1, 0.9f, 0.6f, 1};
  text->shadowColor = Color{0.1f, 0, 0.2f, 0.4f};
  text->shadowOffset = {2, -4};

  const std::vector<RecordedDraw> draws = RecordedFrame();
  SDL_Point first{-1, -1};
  EXPECT_EQ(DifferingFromSdl(Frame(), draws, first), 0) << "first at (" << first.x << ", " << first.y << ")";
}

// Upright copies faded by a group (home fading in) or tinted, which the renderer blends onto the frame itself,
// have exactly the pixels SDL's copies give them: at their size and stretched, pictures and texts, over one
// another, cut by a mask and by the frame's edge.
TEST_F(HeadlessRender, FadedAndTintedCopiesLookAsSdlDrawsThem) {
  const auto shaded = ShadedPicture();
  SceneObject* group = world_.CreateObject("Group", canvas_);
  auto* fade = group->AddComponent<CanvasGroup>();
  auto image = [&](const char* name, Vec2 at, Vec2 size, Color tint, SceneObject* parent) {
    SceneObject* o = Box(name, at, size, tint, parent);
    o->GetComponent<Image>()->SetSprite(Sprite::Whole(shaded, name));
    return o;
  };
  image("AtItsSize", {0, 0}, {64, 64}, kWhite, group);
  image("Over", {20, 10}, {64, 64}, Color{0.2f, 0.6f, 1, 1}, group);
  image("Stretched", {-150, 200}, {300, 90}, kWhite, group);
  image("Shrunk", {150, 200}, {40, 30}, Color{1, 0.3f, 0.3f, 0.8f}, group);
  image("OffTheEdge", {-340, -100}, {64, 64}, kWhite, group);
  SceneObject* window = Box("Window", {100, -300}, {100, 50}, Color{0.2f, 0.2f, 0.3f, 1}, group);
  window->AddComponent<RectMask>();
  image("MaskedAtItsSize", {30, 10}, {64, 64}, kWhite, window);
  image("MaskedStretched", {-40, -10}, {90, 90}, kWhite, window);
  SceneObject* label = world_.CreateObject("Label", group);
  label->SetAnchoredPosition({0, 450});
  label->SetSizeDelta({400, 100});
  label->AddComponent<Text>("Play")->fontSize = 60;

  // Each alpha once: a copy drawn the same way in two frames running would be prescaled instead.
  for (float alpha : {0.1f, 0.45f, 0.93f, 1.0f}) {
    SCOPED_TRACE(fmt::format("group alpha {}", alpha));
    fade->alpha = alpha;
    renderer_->Invalidate();
    const std::vector<RecordedDraw> draws = RecordedFrame();
    SDL_Point first{-1, -1};
    EXPECT_EQ(DifferingFromSdl(Frame(), draws, first), 0) << "first at (" << first.x << ", " << first.y << ")";
  }
}

// A stretched copy faded frame after frame is stretched once and kept: the kept stretch is that of the picture and
// the size drawn now, not of one drawn before.
TEST_F(HeadlessRender, KeptStretchesFollowTheirPicturesAndSizes) {
  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      auto* p = static_cast<std::uint8_t*>(other->pixels) + y * other->pitch + x * 4;
      p[0] = static_cast<std::uint8_t>(255 - x * 4);
      p[1] = static_cast<std::uint8_t>(y * 4);
      p[2] = 200;
      p[3] = static_cast<std::uint8_t>(y < 32 ? 255 : 100);
    }
  }
  const auto first = ShadedPicture(), second = std::make_shared<Picture>(other);
  SceneObject* group = world_.CreateObject("Group", canvas_);
  auto* fade = group->AddComponent<CanvasGroup>();
  SceneObject* o = Box("Stretched", {0, 100}, {300, 90}, kWhite, group);
  auto* image = o->GetComponent<Image>();
  auto frames = [&](const char* what, std::initializer_list<float> alphas) {
    for (float alpha : alphas) {
      SCOPED_TRACE(fmt::format("{}, alpha {}", what, alpha));
      fade->alpha = alpha;
      const std::vector<RecordedDraw> draws = RecordedFrame();
      SDL_Point at{-1, -1};
      EXPECT_EQ(DifferingFromSdl(Frame(), draws, at), 0) << "first at (" << at.x << ", " << at.y << ")";
    }
  };
  image->SetSprite(Sprite::Whole(first, "first"));
  frames("the first picture", {0.1f, 0.2f, 0.3f});
  image->SetSprite(Sprite::Whole(second, "second"));
  frames("another picture of its size", {0.4f, 0.5f});
  o->SetSizeDelta({310, 90});
  frames("drawn wider", {0.6f, 0.7f});
}

// Where the bright pixels of a text are, in canvas units.
struct InkBox {
  // The limits start reversed, so the first bright pixel sets all four. With no ink they stay
  // reversed, which is why count should be checked before they are used.
  int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
  int count = 0;
};

// Scans pixels from (x0, y0) up to but not including (x1, y1), and returns the limits converted to
// canvas units. A pixel counts when its red is above one half, which suits white text on black and
// leaves out faint edge pixels.
InkBox FindInk(HeadlessRenderer& frame, int x0, int y0, int x1, int y1) {
  InkBox box;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (frame.PixelAt(x, y).r > 0.5f) {
        ++box.count;
        box.minX = std::min(box.minX, x - 360);
        box.maxX = std::max(box.maxX, x - 360);
        box.minY = std::min(box.minY, 640 - y);
        box.maxY = std::max(box.maxY, 640 - y);
      }
    }
  }
  return box;
}

TEST_F(HeadlessRender, TextIsDrawnInsideItsRectangleAtItsAlignment) {
  // A 400x100 rectangle centred at canvas (0, 500): x from -200 to 200, y from 450 to 550.
  SceneObject* label = world_.CreateObject("Label", canvas_);
  label->SetAnchoredPosition({0, 500});
  label->SetSizeDelta({400, 100});
  auto* text = label->AddComponent<Text>("HI");
  text->fontSize = 60;
  text->color = kWhite;

  struct Case {
    TextAnchor anchor;
    const char* name;
  };
  for (Case c : {Case{TextAnchor::MiddleLeft, "left"}, Case{TextAnchor::MiddleCenter, "centre"},
                 Case{TextAnchor::LowerRight, "lower right"}, Case{TextAnchor::UpperLeft, "upper left"}}) {
    text->alignment = c.anchor;
    world_.Step(1.0 / 60);
    // The scan covers canvas x -260 to 259 and y 401 to 600, wider than the rectangle, so text
    // that spills over its edge is caught.
    const InkBox ink = FindInk(Frame(), 100, 40, 620, 240);
    // This must stop the test, since the limits mean nothing without ink.
    ASSERT_GT(ink.count, 100) << c.name;
    EXPECT_GE(ink.minX, -200) << c.name;
    EXPECT_LE(ink.maxX, 200) << c.name;
    EXPECT_GE(ink.minY, 450) << c.name;
    EXPECT_LE(ink.maxY, 550) << c.name;
    const int width = ink.maxX - ink.minX;
    // A loose range for two letters at size 60: it catches text drawn far too small or too wide
    // without depending on exact glyph shapes.
    EXPECT_GT(width, 30) << c.name;
    EXPECT_LT(width, 120) << c.name;
    switch (c.anchor) {
      case TextAnchor::MiddleLeft:
      case TextAnchor::UpperLeft:
        // The ink must begin within 20 units of the left edge at -200; the glyph's own side margin
        // takes up some of that.
        EXPECT_LT(ink.minX, -180) << c.name;
        break;
      case TextAnchor::MiddleCenter:
        // The tolerance allows for the different side margins of the two letters.
        EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 0, 6) << c.name;
        break;
      default:
        EXPECT_GT(ink.maxX, 180) << c.name;
        break;
    }
    if (c.anchor == TextAnchor::UpperLeft) {
      // The top edge is at 550, so the ink has to start within 20 units of it.
      EXPECT_GT(ink.maxY, 530) << c.name;
    }
    if (c.anchor == TextAnchor::LowerRight) {
      EXPECT_LT(ink.minY, 470) << c.name;
    }
  }
}

// Texts of a size no screen shows crashed inside SDL's software renderer. They are cut or left out
// with a warning, and the rest of the frame is drawn.
TEST_F(HeadlessRender, VeryLargeTextsLeaveTheRestOfTheFrameDrawn) {
  std::string accents;
  // The letter takes two bytes in UTF-8, giving 600000 bytes in all, so a cut at an arbitrary byte
  // could leave half a character.
  for (int i = 0; i < 300000; ++i) accents += "\xc3\xa9";  // é: a cut must not split it
  struct Case {
    const char* name;
    std::string text;
    bool wrap;
    float fontSize;
  };
  const Case cases[] = {
      {"a megabyte on one line", std::string(1 << 20, 'W'), false, 60},
      {"a long line wrapped narrow", std::string(200000, 'W'), true, 60},
      {"a hundred thousand line feeds", std::string(100000, '\n') + "W", false, 30},
      {"accents wrapped", accents, true, 200},
  };
  // The oversized text comes first in the tree and the small label after it. If drawing stopped at
  // the big one, the label would be missing.
  SceneObject* big = world_.CreateObject("Big", canvas_);
  big->SetAnchoredPosition({0, 300});
  big->SetSizeDelta({300, 200});
  auto* text = big->AddComponent<Text>();
  SceneObject* small = world_.CreateObject("Small", canvas_);
  small->SetAnchoredPosition({0, -400});
  small->SetSizeDelta({400, 100});
  small->AddComponent<Text>("HI")->fontSize = 60;
  // One text object goes through the cases in turn, so this also shows that the renderer recovers
  // from one oversized text to the next.
  for (const Case& c : cases) {
    text->SetText(c.text);
    text->wrap = c.wrap;
    text->fontSize = c.fontSize;
    world_.Step(1.0 / 60);
    // These pixels are the small label's rectangle: x 160 to 560 is canvas -200 to 200, and y 990
    // to 1090 is canvas -350 to -450.
    const InkBox ink = FindInk(Frame(), 160, 990, 560, 1090);
    EXPECT_GT(ink.count, 100) << c.name;
  }
}

TEST_F(HeadlessRender, UnchangedTextsAreRasterisedOnce) {
  for (int i = 0; i < 20; ++i) {
    SceneObject* o = world_.CreateObject("T", canvas_);
    o->SetAnchoredPosition({0, -600.0f + 60 * i});
    o->SetSizeDelta({300, 50});
    // Twenty labels share five strings, "Level 0" to "Level 4", so equal texts of the same size
    // must share one rendering.
    o->AddComponent<Text>(fmt::format("Level {}", i % 5))->fontSize = 30;
  }
  world_.Step(1.0 / 60);
  EXPECT_EQ(renderer_->LastFrameStats().textRenders, 5);
  world_.Step(1.0 / 60);
  // The second frame has nothing new to rasterise, so the renderings of the first must have been
  // kept.
  EXPECT_EQ(renderer_->LastFrameStats().textRenders, 0);
  // A colour change needs no new rendering; new words do.
  world_.FindObjectsOfType<Text>().front()->color = kRed;
  world_.FindObjectsOfType<Text>().back()->SetText("Changed");
  world_.Step(1.0 / 60);
  // The one rendering is for "Changed"; the recoloured label reuses its old one with a new tint.
  EXPECT_EQ(renderer_->LastFrameStats().textRenders, 1);
}

TEST_F(HeadlessRender, SlicedImageKeepsItsCornersAndStretchesItsMiddle) {
  // A 3x3 picture with a distinct middle: borders of one pixel, drawn at 50 units per pixel.
  SDL_Surface* s = testing::SolidSurface(3, 3, kRed);
  testing::Paint(s, 1, 1, 1, 1, kGreen);
  Sprite sprite = Sprite::Whole(std::make_shared<Picture>(s), "frame");
  sprite.border = {1, 1, 1, 1};
  SceneObject* o = world_.CreateObject("Panel", canvas_);
  o->SetSizeDelta({400, 300});
  auto* image = o->AddComponent<Image>();
  image->SetSprite(sprite);
  image->type = Image::Type::Sliced;
  // A one pixel border becomes 50 units wide. On the 400 by 300 panel the middle therefore spans x
  // -150 to 150 and y -100 to 100, which puts (-140, 0) just inside it and (0, 130) in the top
  // edge.
  image->borderScale = 50;
  world_.Step(1.0 / 60);
  EXPECT_TRUE(Near(At({-180, 130}), kRed)) << "corner";
  EXPECT_TRUE(Near(At({0, 130}), kRed)) << "top edge";
  EXPECT_TRUE(Near(At({0, 0}), kGreen)) << "stretched middle";
  EXPECT_TRUE(Near(At({-140, 0}), kGreen)) << "middle reaches the border";
  EXPECT_TRUE(Near(At({210, 0}), kBlack)) << "outside";
}

TEST_F(HeadlessRender, FilledAndAspectKeptImages) {
  SceneObject* bar = Box("Bar", {0, 300}, {400, 50}, kWhite);
  auto* fill = bar->GetComponent<Image>();
  fill->type = Image::Type::Filled;
  // A quarter of 400 is 100 units, filled from the left edge: x -200 to -100. The samples at -150
  // and -50 lie on either side of its end.
  fill->fillAmount = 0.25f;
  // A 2:1 picture in a square keeps its shape, centred.
  SceneObject* wide = world_.CreateObject("Wide", canvas_);
  wide->SetAnchoredPosition({0, -300});
  wide->SetSizeDelta({200, 200});
  auto* aspect = wide->AddComponent<Image>();
  aspect->SetSprite(Sprite::Whole(testing::SolidPicture(20, 10), "wide"));
  // The 20 by 10 picture fits the 200 wide square as 200 by 100, so it reaches 50 units above and
  // below the centre. The samples at 40 and 60 lie on either side of that edge.
  aspect->preserveAspect = true;
  world_.Step(1.0 / 60);
  EXPECT_TRUE(Near(At({-150, 300}), kWhite)) << "filled part";
  EXPECT_TRUE(Near(At({-50, 300}), kBlack)) << "unfilled part";
  EXPECT_TRUE(Near(At({0, -300 + 40}), kWhite)) << "inside the fitted picture";
  EXPECT_TRUE(Near(At({0, -300 + 60}), kBlack)) << "above the fitted picture";
  EXPECT_TRUE(Near(At({-95, -300}), kWhite)) << "full width";
}

TEST_F(HeadlessRender, FillsAWideFrameWithoutBars) {
  World world(2);
  auto* renderer = world.Provide<Renderer>(std::make_unique<HeadlessRenderer>(400, 100));
  renderer->clearColor = kBlue;
  renderer->barColor = kRed;
  Renderer::Install(world);
  world.Step(1.0 / 60);
  auto& frame = static_cast<HeadlessRenderer&>(*renderer);
  // 12.8 world units tall in 100 pixels: the view shows 51.2 world units across, edge to edge.
  EXPECT_NEAR(world.Service<Camera>()->PixelsPerWorldUnit(), 100 / 12.8f, 1e-4f);
  EXPECT_TRUE(Near(frame.PixelAt(10, 50), kBlue));
  EXPECT_TRUE(Near(frame.PixelAt(200, 50), kBlue));
  EXPECT_TRUE(Near(frame.PixelAt(390, 50), kBlue));
}

TEST_F(HeadlessRender, AtlasSpritesByNameAndUnknownNamesLoggedOnceAndDrawnAsNothing) {
  testing::ScratchDir dir;
  testing::WriteTestAtlas(dir.Path(), "", "UI");
  // Takes the place of the store from the constructor, so the names below are looked up in the
  // test atlas.
  world_.Provide(std::make_unique<AssetStore>(dir.Path()));
  testing::LogCapture log;
  auto* known = Box("Known", {-200, 0}, {100, 100}, kWhite)->GetComponent<Image>();
  // Setting a sprite by name replaces the white picture Box gave it; the white tint then leaves
  // the atlas colours unchanged.
  known->SetSprite("green");
  Box("Unknown", {200, 0}, {100, 100}, kWhite)->GetComponent<Image>()->SetSprite("no_such_sprite");
  world_.Step(1.0 / 60);
  // The second frame meets the unknown name again, so a warning given per frame would be counted
  // twice.
  world_.Step(1.0 / 60);
  EXPECT_TRUE(Near(At({-200, 0}), kGreen));
  // The native size comes from the sprite, not from the 100 by 100 rectangle it is drawn in.
  EXPECT_EQ(known->NativeSize(), Vec2(32, 32));
  EXPECT_TRUE(Near(At({200, 0}), kBlack));
  int warnings = 0;
  // The comparison adds 1 for a line that mentions the name and 0 otherwise.
  for (const auto& line : log.Lines()) warnings += line.find("no_such_sprite") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // Renaming to a known sprite shows it.
  known->SetSprite("red");
  world_.Step(1.0 / 60);
  EXPECT_TRUE(Near(At({-200, 0}), kRed));
}

TEST_F(HeadlessRender, LoosePicturesByPathAndLocalFile) {
  testing::ScratchDir dir;
  std::filesystem::create_directories(dir.Path() / "Ads");
  SDL_Surface* s = testing::SolidSurface(8, 8, kBlue);
  IMG_SavePNG(s, (dir.Path() / "Ads" / "tag.png").string().c_str());
  IMG_SavePNG(s, (dir.Path() / "local.png").string().c_str());
  SDL_FreeSurface(s);
  // The file exists but does not decode, which takes a different path from a missing name: it is
  // logged as an error.
  testing::WriteText(dir.Path() / "Ads" / "broken.png", "not a png");
  world_.Provide(std::make_unique<AssetStore>(dir.Path()));
  testing::LogCapture log;
  Box("ByPath", {-200, 0}, {100, 100}, kWhite)->GetComponent<Image>()->SetSprite("Ads/tag");
  Box("ByFile", {0, 0}, {100, 100}, kWhite)
      ->GetComponent<Image>()
      ->SetSprite("file://" + (dir.Path() / "local.png").string());
  Box("Broken", {200, 0}, {100, 100}, kWhite)->GetComponent<Image>()->SetSprite("Ads/broken");
  world_.Step(1.0 / 60);
  EXPECT_TRUE(Near(At({-200, 0}), kBlue));
  EXPECT_TRUE(Near(At({0, 0}), kBlue));
  EXPECT_TRUE(Near(At({200, 0}), kBlack));
  EXPECT_TRUE(log.Has("error", "broken"));
}

TEST_F(HeadlessRender, SavingToAnUnwritablePlaceFailsWithALogLine) {
  testing::LogCapture log;
  // Draws a frame first, so there is a picture to save and the failure comes from the path.
  world_.Step(1.0 / 60);
  // The parent folder does not exist. SaveFrame has to report that through its result and the log,
  // and the program carries on.
  EXPECT_FALSE(renderer_->SaveFrame("/nonexistent-dir/frame.png"));
  EXPECT_TRUE(log.Has("error", "frame not saved"));
}

}  // namespace
}  // namespace engine
