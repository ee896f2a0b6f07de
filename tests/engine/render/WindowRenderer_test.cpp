/*
 * Checks that window and app events reach pause listeners as changes of state, not one call per
 * event, and that the listener list may change while listeners are being told. The first test
 * hands made-up SDL events straight to the renderer of a world; the second drives AppLifecycle
 * alone, with no world or window.
 */
#include "engine/render/WindowRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/AppLifecycle.h"
#include "engine/scene/World.h"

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
  // The world takes over the renderer through the unique_ptr. The cast gets the concrete type back
  // for the window-only calls below.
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
  // Five events give three calls: the first loss pauses, the repeated loss is dropped, the other
  // window's gain is ignored, the gain of this window resumes, and going to the background pauses
  // again.
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));

  world.Step(1.0 / 60);  // draws and presents without trouble
  EXPECT_EQ(world.Service<Camera>()->WindowWidth(), window->OutputWidth());
}

TEST(AppLifecycle, ListenersCanLeaveEvenWhileBeingTold) {
  AppLifecycle lifecycle;
  int first = 0, second = 0;
  // Declared ahead of the first listener, which captures it by reference; the real id is stored
  // before anything is told.
  AppLifecycle::Id secondId = 0;
  lifecycle.AddListener([&](bool) {
    ++first;
    lifecycle.RemoveListener(secondId);
  });
  secondId = lifecycle.AddListener([&](bool) { ++second; });
  // Adds one more counting listener on each call. The one added during SetPaused(true) first runs
  // during SetPaused(false), which makes second 1; the one added then is not told in that round.
  lifecycle.AddListener([&](bool) { lifecycle.AddListener([&](bool) { ++second; }); });
  lifecycle.SetPaused(true);  // the second left before its turn; the one added now waits
  EXPECT_EQ(second, 0);
  lifecycle.SetPaused(false);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(lifecycle.IsPaused());
}

}  // namespace
}  // namespace engine
