#include "game/progress/GameSaveData.h"

namespace tessera {

void GameSaveData::Awake() { Store(); }

engine::KeyValueStore& GameSaveData::Store() {
  if (_store != nullptr) return *_store;
  _store = GetWorld().Service<engine::KeyValueStore>();
  if (_store == nullptr) {
    spdlog::error("[GameSaveData] No key-value store was provided; saves last only as long as this run");
    _fallback = engine::KeyValueStore::OpenInMemory();
    _store = _fallback.get();
  }
  return *_store;
}

std::string GameSaveData::GetData(const std::string& name) { return Store().Get(name).value_or(std::string()); }

bool GameSaveData::Exist(const std::string& name) { return Store().Has(name); }

std::string GameSaveData::KeepAside(const std::string& name) {
  std::string text;
  if (Store().Read(name, text) != engine::KeyValueStore::ReadStatus::Found || text.empty()) return {};
  std::string key = name + ".unreadable";
  for (int n = 2;; ++n) {
    std::string existing;
    const auto status = Store().Read(key, existing);
    if (status == engine::KeyValueStore::ReadStatus::Absent) break;
    if (status == engine::KeyValueStore::ReadStatus::Failed) return {};  // can't tell what a write would replace
    key = name + ".unreadable." + std::to_string(n);
  }
  if (!Store().Set(key, text)) {
    spdlog::error("[GameSaveData] Could not keep the text of '{}' aside", name);
    return {};
  }
  spdlog::warn("[GameSaveData] The text of '{}' is kept as '{}'", name, key);
  return key;
}

}  // namespace tessera
