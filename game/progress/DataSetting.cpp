#include "game/progress/DataSetting.h"

#include <spdlog/spdlog.h>

#include "game/progress/GameSaveData.h"

namespace tessera {

void DataSetting::InitData() {
  save = DataSettingSave{};
  GameSaveData* store = GameSaveData::Instance(GetWorld());
  if (store == nullptr) return;  // quitting: defaults for what is left of the run
  LoadResult<DataSettingSave> loaded = store->Load<DataSettingSave>(SaveName);
  if (loaded.status == LoadStatus::Loaded) {
    save = *loaded.value;
    // The next switch rewrites the record; the text as found stays readable beside it.
    if (!loaded.issues.empty()) store->KeepAside(SaveName);
    return;
  }
  if (loaded.status == LoadStatus::Unreadable) {
    const std::string kept = store->KeepAside(SaveName);
    if (kept.empty()) {
      // Without a copy the unreadable text is all there is; don't write over it.
      spdlog::error("[DataSetting] The stored settings cannot be read ({}); using sound and music on", loaded.error);
      return;
    }
    spdlog::error(
        "[DataSetting] The stored settings cannot be read ({}); kept them as '{}' and starting with "
        "sound and music on",
        loaded.error, kept);
  }
  Save();
}

bool DataSetting::Save() {
  GameSaveData* store = GameSaveData::Instance(GetWorld());
  return store != nullptr && store->Save(SaveName, save);
}

void DataSetting::SetGameSound(bool soun) {
  save.sound = soun;
  Save();
}

void DataSetting::SetGameMusic(bool mus) {
  save.music = mus;
  Save();
}

}  // namespace tessera
