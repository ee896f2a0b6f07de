/* The reference page: SDL2 from the same emscripten build as the game's, a window as large as the canvas,
   one clear and present, then nothing until an event. Tells the page when its frame is up. */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;

static void Idle(void) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                        SDL_WINDOW_RESIZABLE);
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  SDL_SetRenderDrawColor(renderer, 29, 36, 64, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  EM_ASM({ window.bareFirstFrame = performance.now(); });
  /* The same pacing as a still game screen: a few polls a second. */
  emscripten_set_main_loop(Idle, 0, 0);
  emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 100);
  return 0;
}
