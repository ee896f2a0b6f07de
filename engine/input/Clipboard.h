#pragma once

#include <string>

namespace engine {

// The system clipboard while SDL's video is up (a desktop window, Android); otherwise, as headless, a
// clipboard of this process alone, so copy and paste still meet.
class Clipboard {
 public:
  void SetText(const std::string& utf8);
  std::string GetText() const;

 private:
  std::string local_;
};

}  // namespace engine
