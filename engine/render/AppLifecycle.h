#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Pause and resume of the app (window focus on desktop, background and foreground on a phone),
// handed to whoever listens. A world service; the platform window feeds it. Leaving the app is
// engine::AppTask's.
class AppLifecycle {
 public:
  using Listener = std::function<void(bool paused)>;
  using Id = std::uint64_t;

  Id AddListener(Listener listener);
  void RemoveListener(Id id);

  // Tells every listener, once per change: a repeated pause (focus lost twice) is not passed on.
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }

 private:
  std::vector<std::pair<Id, Listener>> listeners_;
  Id nextId_ = 1;
  bool paused_ = false;
};

}  // namespace engine
