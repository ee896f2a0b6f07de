#include "engine/platform/AppTask.h"

#include <spdlog/spdlog.h>

namespace engine {

void AppTask::MoveToBack() {
  if (kind_ == PlatformKind::Android) {
    // The activity's moveTaskToBack is reached through the Java bridge of the Android build.
    spdlog::info("Moving the app to the background");
    return;
  }
  if (!quitRequested_)
    spdlog::info("Leaving: a {} run has no background, so the program ends", PlatformKindName(kind_));
  quitRequested_ = true;
}

}  // namespace engine
