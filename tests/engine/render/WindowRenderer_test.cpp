/*
 * Drives a window renderer through a World, first with hand-made SDL events to see which of them
 * become pause notices, then frame by frame to compare partly redrawn pixels with a full replay of
 * the same recorded draws. Both window tests provide the renderer to the world, check it and
 * install it before they use the services and objects that depend on it. The last test needs no
 * window: it changes a listener list while that list is being told.
 */
#include "engine/render/WindowRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/AppLifecycle.h"
#include "engine/render/Picture.h"
#include "engine/scene/World.h"
#include "engine/uigfx/Image.h"

namespace engine {
namespace {

SDL_Event WindowEvent(std::uint32_t windowId, SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId;
  e.window.event = static_cast<Uint8>(what);
  return e;
}

// Runs on SDL's dummy video driver (set by the test runner): a real window without a screen.
TEST(WindowRenderer, FocusAndBackgroundBecomePauseAndResumeOnce) {
  World world(1);
  // The world owns the renderer; this pointer only borrows it, and the cast back holds because the
  // object was made as a WindowRenderer just here.
  auto* window = static_cast<WindowRenderer*>(
      world.Provide<Renderer>(std::make_unique<WindowRenderer>(WindowOptions{"test", 360, 640, false, true})));
  ASSERT_TRUE(window->Ok());
  Renderer::Install(world);
  std::vector<bool> heard;
  world.Service<AppLifecycle>()->AddListener([&heard](bool paused) { heard.push_back(paused); });

  const std::uint32_t id = window->WindowId();
  window->HandleEvent(WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST), world);
  window->HandleEvent(WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST), world);
  window->HandleEvent(WindowEvent(id + 1, SDL_WINDOWEVENT_FOCUS_GAINED), world);  // another window's
  window->HandleEvent(WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED), world);
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  window->HandleEvent(background, world);
  // Five events give three notices: the first loss pauses, the repeated loss and the other
  // window's gain are ignored, the own gain resumes, and the background event pauses again.
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));

  world.Step(1.0 / 60);  // draws and presents without trouble
  EXPECT_EQ(world.Service<Camera>()->WindowWidth(), window->OutputWidth());
}

// The window's pixels, read back.
std::vector<std::uint32_t> Pixels(WindowRenderer& window) {
  std::vector<std::uint32_t> pixels(std::size_t(window.OutputWidth()) * window.OutputHeight());
  SDL_RenderReadPixels(window.Native(), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), window.OutputWidth() * 4);
  // The format leaves the top byte unused, so it is cleared to compare colours alone.
  for (std::uint32_t& p : pixels) p &= 0xffffff;
  return pixels;
}

// In software the window keeps its pixels, so boxes moving and turning over still ones draw only where they
// were and are, over a kept picture of what stands still, and every frame has the pixels of the same draws
// drawn in full.
TEST(WindowRenderer, InSoftwareMovingBoxesDrawInPartAsAFullDrawWould) {
  World world(1);
  auto* window = static_cast<WindowRenderer*>(
      world.Provide<Renderer>(std::make_unique<WindowRenderer>(WindowOptions{"test", 360, 640, false, true})));
  ASSERT_TRUE(window->Ok());
  if (!window->Context()->Software()) GTEST_SKIP() << "the window is not drawn in software";
  Renderer::Install(world);
  SceneObject* canvas = world.CreateObject("Canvas");
  canvas->SetLocalScale(0.01f);
  canvas->SetSizeDelta({720, 1280});
  const auto white = std::make_shared<Picture>(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(white->Surface(), nullptr, 0xffffffff);
  auto box = [&](Vec2 at, Vec2 size, Color color) {
    SceneObject* o = world.CreateObject("Box", canvas);
    o->SetAnchoredPosition(at);
    o->SetSizeDelta(size);
    auto* image = o->AddComponent<Image>();
    image->SetSprite(Sprite::Whole(white, "white"));
    image->color = color;
    return o;
  };
  // The still boxes overlap and are translucent, so a region blended twice or in the wrong order
  // would show in the pixels.
  for (int i = 0; i < 12; ++i) box({i * 50.0f - 300, i * 40.0f - 240}, {300, 200}, Color{0.1f * i, 0.5f, 0.9f, 0.4f});
  SceneObject* moving = box({0, 0}, {90, 90}, Color{1, 0.3f, 0.2f, 0.8f});
  SceneObject* turning = box({100, 200}, {120, 80}, Color{0.3f, 1, 0.6f, 0.7f});
  std::vector<RecordedDraw> draws;
  window->Context()->Record(&draws);
  int partial = 0, kept = 0;
  for (int frame = 0; frame < 12; ++frame) {
    // Both boxes change on every frame, the turning one from 3 to 85.5, so no frame may be
    // skipped.
    moving->SetAnchoredPosition({frame * 23.0f - 130, frame * 17.5f - 100});
    turning->SetLocalRotation(frame * 7.5f + 3);
    draws.clear();
    world.Step(1.0 / 60);
    ASSERT_FALSE(window->LastFrameStats().skipped);
    partial += window->LastFrameStats().partial ? 1 : 0;
    kept += window->LastFrameStats().keptLayers > 0 ? 1 : 0;
    // Read before the replay, which draws into the same window.
    const std::vector<std::uint32_t> drawn = Pixels(*window);
    window->Replay(draws);
    ASSERT_TRUE(drawn == Pixels(*window)) << "frame " << frame;
  }
  // The world outlives `draws`, so recording into it has to end here.
  window->Context()->Record(nullptr);
  // Of 12 frames, two may be drawn in full and four may go without a kept layer.
  EXPECT_GE(partial, 10);
  EXPECT_GE(kept, 8);
}

TEST(AppLifecycle, ListenersCanLeaveEvenWhileBeingTold) {
  AppLifecycle lifecycle;
  int first = 0, second = 0;
  AppLifecycle::Id secondId = 0;
  // `secondId` is captured by reference because it is assigned only after this listener is added.
  lifecycle.AddListener([&](bool) {
    ++first;
    lifecycle.RemoveListener(secondId);
  });
  secondId = lifecycle.AddListener([&](bool) { ++second; });
  lifecycle.AddListener([&](bool) { lifecycle.AddListener([&](bool) { ++second; }); });
  lifecycle.SetPaused(true);  // the second left before its turn; the one added now waits
  EXPECT_EQ(second, 0);
  lifecycle.SetPaused(false);
  EXPECT_EQ(first, 2);
  // The listener added during the first notice runs once in the second; the one added during the
  // second notice waits in turn.
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(lifecycle.IsPaused());
}

}  // namespace
}  // namespace engine
