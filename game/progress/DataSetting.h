#pragma once

#include "game/progress/DataSettingSave.h"
#include "game/progress/Singleton.h"

namespace tessera {

// The sound-effect and music switches. Every place that plays a sound asks GetGameSound first.
class DataSetting : public Singleton<DataSetting> {
  ENGINE_COMPONENT(DataSetting)

 public:
  static constexpr const char* SaveName = "DataSettingSave";

  DataSettingSave save;

  void Awake() override { InitData(); }

  // Loads the record; a fresh install gets both switches on, saved at once. Unreadable text is kept
  // aside and replaced by the defaults.
  void InitData();
  bool Save();

  bool GetGameSound() const { return save.sound; }
  bool GetGameMusic() const { return save.music; }
  // These only store the switch; the screen controller applies it to the audio sources.
  void SetGameSound(bool soun);
  void SetGameMusic(bool mus);
};

}  // namespace tessera
