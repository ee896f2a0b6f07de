#pragma once

#include <string>
#include <string_view>

#include "engine/scene/SceneObject.h"
#include "game/progress/DataGameLevelSave.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/Define.h"
#include "game/progress/Singleton.h"
#include "game/ui/Callback.h"
#include "game/ui/UIDialog.h"

namespace engine {
class World;
}

namespace tessera {

// What the menus choose and the game screen plays: the chapter, its level, the mode and, for a daily
// level, its record. The records belong to the progress and user stores.
struct PlaySelection {
  const DataGameModeSave* chapter = nullptr;
  int levelId = 0;
  GameMode gameMode = GameMode::normal;
  const DataGameLevelSave* dailyLevel = nullptr;
};

// All that a screen may ask of the screen controller: find or open another screen, read and change the
// present selection, switch music and sound, read the hint pulse. Screens hold no controller and touch
// none of its fields, so a screen depends on the screens it opens and on nothing above it.
class Navigator {
 public:
  // The navigator of this world: null until the controller has started and after it is gone.
  static Navigator* Of(engine::World& world);

  // The scene's one instance of screen T, found by its class name under the canvas; null (and logged)
  // when the scene lacks it.
  template <class T>
  T* Find() const {
    engine::SceneObject* object = FindScreenObject(SingletonName<T>());
    return object ? object->GetComponent<T>() : nullptr;
  }

  // Shows screen T with or without its opening animation, as the controller's own show operation for
  // it would (result and gift dialogs chime), and returns it for the caller to fill in.
  template <class T>
  T* Open(bool playAni = true, UIDialog* last = nullptr, Callback callback = nullptr) {
    T* screen = Find<T>();
    if (screen) ShowScreen(*screen, playAni, last, std::move(callback));
    return screen;
  }

  template <class T>
  bool IsShown() const {
    const T* screen = Find<T>();
    return screen && screen->Object().ActiveInHierarchy();
  }

  // True when `screen` is the only screen or dialog on show.
  virtual bool ShownAlone(const UIDialog& screen) const = 0;

  virtual PlaySelection Selected() const = 0;
  virtual void Select(const PlaySelection& selection) = 0;
  virtual void SelectGameMode(GameMode mode) = 0;
  virtual void SelectChapter(const DataGameModeSave* chapter) = 0;
  virtual void SelectLevel(int levelId) = 0;
  // The kind of input the pieces answer to.
  virtual DeviceType InputDevice() const = 0;

  // Plays a clip of "Sound" by exact name; callers check the sound switch first.
  virtual void PlayAudio(const std::string& clip) = 0;
  virtual void SetGameSound(bool isOn) = 0;
  virtual void SetGameMusic(bool isOn) = 0;
  virtual void MusicIsNormal() = 0;
  virtual void MusicIsPlay() = 0;
  // The pulse, between 0.2 and 0.6, that hint highlighting follows.
  virtual float HintPulse() const = 0;

 protected:
  Navigator() = default;
  ~Navigator() = default;
  // Sets or clears this world's navigator.
  static void Install(engine::World& world, Navigator* navigator);

  virtual engine::SceneObject* FindScreenObject(std::string_view name) const = 0;
  virtual void ShowScreen(UIDialog& screen, bool playAni, UIDialog* last, Callback callback) = 0;
};

}  // namespace tessera
