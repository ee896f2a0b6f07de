#pragma once

namespace engine {

class World;

// The game in a browser page (the web build only): frames run from the browser's own animation frames
// through emscripten's main loop, so the page never spins. A still screen drops to a few frames a second
// and draws nothing new. The canvas follows the page's size at the device's pixel ratio; a hidden page
// pauses the game (which flushes the save store) and asks the page to copy the saves to IndexedDB, as
// does every frame whose commits changed the database. Never returns: the page lives on.
// `world` must outlive the page.
void RunBrowserLoop(World& world);

// The world the page runs; null before RunBrowserLoop.
World* BrowserWorld();

}  // namespace engine
