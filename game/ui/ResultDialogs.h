#pragma once

#include <string>

#include "game/flow/Callback.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace tessera {
struct DataGameLevelSave;
}

namespace tessera::results {

// What the two result dialogs share.

// Levels per chapter as the texts and bars count them.
inline constexpr int kChapterLevels = 60;

// The present level and its chapter, read while the result opens: the win is recorded already.
struct ResultValues {
  std::string chapter;
  const DataGameLevelSave* level = nullptr;
  const DataGameLevelSave* next = nullptr;  // null after the chapter's last level
  int finished = 0;                         // the chapter's finished levels, this win counted
  bool replay = false;                      // the level was finished before this win
  int Shown() const { return finished; }
};
ResultValues ReadResultValues(engine::World& world);

// Sets a bar's width to `shown` sixtieths of `full`, keeping its height.
void SetBarWidth(engine::SceneObject* bar, int shown, float full);
// The share group follows whether today's share reward is still due.
void ShowShareGroup(engine::World& world, engine::SceneObject* group);
// The close callbacks of the retry and next buttons.
Callback RetryLevel(engine::World& world);
Callback NextLevel(engine::World& world);

}  // namespace tessera::results
