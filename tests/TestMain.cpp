#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs SDL without a display or a sound card, however it is started (ctest, a
// debugger, by hand); a variable already set by the caller wins.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
