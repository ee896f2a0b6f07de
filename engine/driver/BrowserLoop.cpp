#include "engine/driver/BrowserLoop.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/driver/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/AppTask.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Camera.h"
#include "engine/render/WindowRenderer.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace {

constexpr double kMaxFrameStep = 0.1;
constexpr int kStillFramesBeforeNap = 30;
constexpr int kNapMilliseconds = 100;  // timers and polled work still move a few times a second
constexpr const char* kCanvas = "#canvas";

struct Page {
  World* world = nullptr;
  WindowRenderer* window = nullptr;
  double last = 0;
  int stillFrames = 0;
  bool napping = false;
  bool ended = false;
  int drawnFrames = 0;
  // What the store's files looked like after the last copy to IndexedDB.
  std::string stamp;
};
Page page;

// Sizes, modification times and names of the save store's files: a change means a commit happened.
std::string StoreStamp() {
  const KeyValueStore* store = page.world->Service<KeyValueStore>();
  if (!store || !store->IsPersistent()) return {};
  std::string stamp;
  for (const char* suffix : {"", "-wal", "-journal"}) {
    const std::string file = store->File().string() + suffix;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
      stamp += std::string(suffix) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtime) + ":" +
               std::to_string(st.st_mtim.tv_nsec) + ";";
    }
  }
  return stamp;
}

void PersistIfChanged() {
  std::string stamp = StoreStamp();
  if (stamp.empty() || stamp == page.stamp) return;
  page.stamp = std::move(stamp);
  // The page copies the data folder to IndexedDB; it keeps one copy running and queues the next.
  EM_ASM({
    if (Module.tesseraPersist) Module.tesseraPersist();
  });
}

// The canvas's backing store is its CSS size times the device's pixel ratio. SDL sizes the window in CSS
// pixels whenever the page resizes; making the window as large as the backing store keeps the renderer,
// the camera and SDL's pointer positions all in device pixels.
void FitCanvas() {
  int wantW = 0, wantH = 0;
  if (!WindowRenderer::CanvasPixels(wantW, wantH)) return;
  SDL_Window* window = SDL_GetWindowFromID(page.window->WindowId());
  if (!window) return;
  int haveW = 0, haveH = 0;
  SDL_GetWindowSize(window, &haveW, &haveH);
  int canvasW = 0, canvasH = 0;
  emscripten_get_canvas_element_size(kCanvas, &canvasW, &canvasH);
  if (haveW == wantW && haveH == wantH && canvasW == wantW && canvasH == wantH) return;
  SDL_SetWindowSize(window, wantW, wantH);  // reported back as a size change, handled below
}

void SetNapping(bool nap) {
  if (nap == page.napping) return;
  page.napping = nap;
  if (nap) {
    // A still screen is the time to decode the sounds asked for so far, before the first touch needs them.
    if (auto* audio = page.world->Service<AudioDevice>()) audio->Prepare();
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kNapMilliseconds);
  } else {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
}

void EndPage() {
  page.ended = true;
  emscripten_cancel_main_loop();
  if (KeyValueStore* store = page.world->Service<KeyValueStore>()) store->Flush();
  page.stamp.clear();
  PersistIfChanged();
  EM_ASM({
    if (Module.tesseraEnded) Module.tesseraEnded();
  });
}

void Frame() {
  World& world = *page.world;
  FitCanvas();
  Input* input = world.Service<Input>();
  Camera* camera = world.Service<Camera>();
  bool anyEvent = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    anyEvent = true;
    if (event.type == SDL_QUIT) continue;  // a page is closed by the browser, not by the game
    page.window->HandleEvent(event, world);
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      if (camera) camera->SetViewport(event.window.data1, event.window.data2);
      page.window->Invalidate();
    }
    if (input) input->HandleEvent(event);
  }
  const double now = emscripten_get_now() / 1000.0;
  const double dt = std::min(now - page.last, kMaxFrameStep);
  page.last = now;
  world.Step(dt);
  if (!page.window->LastFrameStats().skipped) ++page.drawnFrames;
  PersistIfChanged();
  const auto* task = world.Service<AppTask>();
  if (task && task->QuitRequested()) {
    EndPage();
    return;
  }
  page.stillFrames = anyEvent || !page.window->LastFrameStats().skipped ? 0 : page.stillFrames + 1;
  SetNapping(page.stillFrames >= kStillFramesBeforeNap);
}

}  // namespace

World* BrowserWorld() { return page.world; }

void RunBrowserLoop(World& world) {
  page.world = &world;
  page.window = dynamic_cast<WindowRenderer*>(world.Service<Renderer>());
  if (!page.window || !page.window->Ok()) {
    spdlog::error("No canvas to draw in");
    EM_ASM({
      if (Module.tesseraFailed) Module.tesseraFailed("The game could not draw on this page.");
    });
    return;
  }
  page.last = emscripten_get_now() / 1000.0;
  page.stamp = StoreStamp();  // what IndexedDB was loaded with
  emscripten_set_main_loop(Frame, 0, 1);
}

}  // namespace engine

using engine::page;

// Called by the page (web/tessera.js).
extern "C" {

// The page was hidden (another tab, the phone's home screen) or shown again. Hidden pages get no
// animation frames, so this runs at once: the game pauses and its saves reach IndexedDB before the
// browser may drop the page.
EMSCRIPTEN_KEEPALIVE void tessera_page_hidden(int hidden) {
  if (!page.world || page.ended) return;
  if (auto* lifecycle = page.world->Service<engine::AppLifecycle>()) lifecycle->SetPaused(hidden != 0);
  if (hidden) {
    if (auto* store = page.world->Service<engine::KeyValueStore>()) store->Flush();
    page.stamp.clear();
    engine::PersistIfChanged();
  } else {
    page.last = emscripten_get_now() / 1000.0;
    page.window->Invalidate();
    engine::SetNapping(false);
  }
}

// The browser's back gesture or button.
EMSCRIPTEN_KEEPALIVE void tessera_back() {
  if (!page.world || page.ended) return;
  if (auto* input = page.world->Service<engine::Input>()) input->Back();
  engine::SetNapping(false);
}

// The scene as JSON (what a headless script's `dump` writes), for tests driving the page. The caller
// frees the text.
EMSCRIPTEN_KEEPALIVE char* tessera_dump_scene() {
  const std::string json = page.world ? engine::DumpScene(*page.world) : std::string("[]");
  char* copy = static_cast<char*>(std::malloc(json.size() + 1));
  if (copy) std::memcpy(copy, json.c_str(), json.size() + 1);
  return copy;
}

// Frames that drew something; the start-up benchmark waits for the first ones.
EMSCRIPTEN_KEEPALIVE int tessera_drawn_frames() { return page.drawnFrames; }

// Wakes the loop from its nap right away (the page saw input SDL will report on the next frame). The
// first touch also opens the sound output: inside the touch's own handler, the browser lets it sound.
EMSCRIPTEN_KEEPALIVE void tessera_wake() {
  if (!page.world || page.ended) return;
  if (auto* audio = page.world->Service<engine::AudioDevice>()) audio->OpenOutput();
  engine::SetNapping(false);
}
}

#endif  // __EMSCRIPTEN__
