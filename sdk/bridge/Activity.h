#pragma once

#include <string>

namespace sdk {

// The app's own activity on the phone: the few calls the game makes on it directly.
class Activity {
 public:
  virtual ~Activity() = default;

  // False where there is no activity (no Java bridge).
  virtual bool Available() const = 0;
  // Moves the whole task to the background; the app keeps running.
  virtual void MoveTaskToBack() = 0;
  virtual bool IsPackageInstalled(const std::string& packageId) = 0;
  // Opens an http, https or market link in the phone's browser or store; false when refused. The game
  // does not call it itself: its links go through engine::LinkOpener, which the phone's services feed.
  virtual bool OpenLink(const std::string& url) = 0;
};

}  // namespace sdk
