#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Pause and resume of the app (window focus on desktop, background and foreground on a phone),
// handed to whoever listens. A world service; the platform window feeds it.
class AppLifecycle {
 public:
  using Listener = std::function<void(bool paused)>;
  using Id = std::uint64_t;

  Id AddListener(Listener listener);
  void RemoveListener(Id id);

  // Tells every listener, once per change: a repeated pause (focus lost twice) is not passed on.
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }

  // The app asks to end (a desktop has no background to go to); the frame loops stop after the frame.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  std::vector<std::pair<Id, Listener>> listeners_;
  Id nextId_ = 1;
  bool paused_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
