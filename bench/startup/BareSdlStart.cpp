// The reference for the start-up benchmark: a bare SDL program that opens a 720 x 1280 software renderer,
// draws one frame, says so as the game does, and exits.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
  if (SDL_Init(0) != 0) return 1;
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 24, 30, 54, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::fputs("first frame that shows the screen: 1\n", stdout);
  std::fflush(stdout);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(frame);
  SDL_Quit();
  return 0;
}
