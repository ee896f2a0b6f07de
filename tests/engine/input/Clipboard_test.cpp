#include "engine/input/Clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Headless, copy and paste meet inside the process; once SDL's video is up (a window), the text goes
// through the system clipboard, where another program, here another instance, finds it.
TEST(Clipboard, LocalWithoutVideoAndTheSystemsWithIt) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  engine::Clipboard headless;
  headless.SetText("1;1;2");
  EXPECT_EQ(headless.GetText(), "1;1;2");
  EXPECT_EQ(engine::Clipboard().GetText(), "");

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  engine::Clipboard window;
  window.SetText("-1;0;2");
  EXPECT_EQ(engine::Clipboard().GetText(), "-1;0;2");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
