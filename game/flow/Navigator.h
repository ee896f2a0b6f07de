#pragma once

#include <string>
#include <string_view>

#include "engine/scene/SceneObject.h"
#include "game/flow/Callback.h"
#include "game/flow/ScreenTable.h"
#include "game/flow/UIDialog.h"
#include "game/progress/DataGameLevelSave.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/Define.h"
#include "game/progress/Singleton.h"
#include "game/rules/LevelText.h"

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

// A gift to show in the gift dialog. The reward is already in the wallet: whoever earned it granted it
// in the same save as the event that earned it, so the dialog only tells the player.
struct GiftOffer {
  GiftType type = GiftType::hint;
  int amount = 0;  // 0: nothing to give ("already solved")
  std::string message;
  Callback then;  // after the player confirms
};

// All that a screen may ask of the screen controller: open or find another screen by its id, the
// typed requests that fill a dialog in, the present selection, music and sound, the hint pulse.
// Screens hold no controller and include no other screen, so each depends only on what lies below it.
class Navigator {
 public:
  // The navigator of this world: null until the controller has started and after it is gone.
  static Navigator* Of(engine::World& world);

  // The scene's one instance of a screen; null (and logged) when the scene lacks it.
  UIDialog* Find(ScreenId id) const;
  // Shows a screen with or without its opening animation (chiming screens chime first) and returns it.
  UIDialog* Open(ScreenId id, bool playAni = true, UIDialog* last = nullptr, Callback callback = nullptr);
  bool IsShown(ScreenId id) const;

  // The same by class, for the program, the tools and tests, which may know every screen.
  template <class T>
  T* Find() const {
    engine::SceneObject* object = FindScreenObject(SingletonName<T>());
    return object ? object->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* Open(bool playAni = true, UIDialog* last = nullptr, Callback callback = nullptr) {
    T* screen = Find<T>();
    if (screen) ShowScreen(*screen, playAni, last, std::move(callback));
    return screen;
  }

  // --- typed requests ---
  // Shows the gift dialog with what was granted; false when the scene has none.
  virtual bool OfferGift(const GiftOffer& gift) = 0;
  // Tells the player a chapter opened.
  virtual void AnnounceChapter(const std::string& chapterName) = 0;
  // Offers a locked rotate chapter for its price.
  virtual void OfferUnlock(const DataGameModeSave& chapter) = 0;
  // Shows the rating prompt; `then` runs when the player has answered it. False when it is not shown.
  virtual bool OfferRating(Callback then) = 0;
  // The login streak's dialog, on day `days` of the streak.
  virtual void ShowLoginStreak(int days) = 0;
  // The notice that progress is not being saved, once a run.
  virtual void NoticeIfNotSaving() = 0;
  // (Re)starts the game screen on the present selection, a finished level too.
  virtual void PlaySelectedLevel() = 0;
  // Opens the game screen on the level kept from an earlier run, with its pieces where they lay.
  virtual bool ContinueKeptLevel() = 0;
  // Plays a level grid of no chapter (the editor's "Play"); leaving or winning it shows `returnTo`.
  virtual bool PlayPaintedLevel(const LevelGrid& grid, GameMode mode, UIDialog* returnTo) = 0;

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
