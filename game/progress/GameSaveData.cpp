/*
 * Moves save text between string keys and the key-value store, which is looked up on first use and
 * then cached. Loading runs from raw text through UTF-8 repair to parsed JSON, keeping an absent
 * record apart from an unreadable one. KeepAside copies a record's text to a free key, so that a
 * caller can then replace the original.
 */
#include "game/progress/GameSaveData.h"

namespace tessera {

void GameSaveData::Awake() { Store(); }

engine::KeyValueStore& GameSaveData::Store() {
  if (_store != nullptr) return *_store;
  _store = GetWorld().Service<engine::KeyValueStore>();
  if (_store == nullptr) {
    spdlog::error("[GameSaveData] No key-value store was provided; saves last only as long as this run");
    // Once chosen, the fallback stays in use, even if a service is provided later.
    _fallback = engine::KeyValueStore::OpenInMemory();
    _store = _fallback.get();
  }
  return *_store;
}

LoadResult<engine::Json> GameSaveData::LoadJson(const std::string& name) {
  LoadResult<engine::Json> result;
  std::string text;
  if (Store().Read(name, text) == engine::KeyValueStore::ReadStatus::Failed) {
    // Not Absent: callers build and save defaults for an absent key, which would bury the real record.
    result.status = LoadStatus::Unreadable;
    result.error = "the save store could not be read";
    spdlog::error("[GameSaveData] Load '{}': {}", name, result.error);
    return result;
  }
  // A missing key ends here too, with the result still at its default, Absent.
  if (text.empty()) return result;
  // Only this local copy is repaired; the stored bytes stay as found, so KeepAside copies them
  // unrepaired.
  if (const int replaced = engine::RepairUtf8(text); replaced > 0) {
    result.issues.push_back({"text", std::to_string(replaced) + " invalid UTF-8 bytes replaced by U+FFFD"});
  }
  try {
    engine::Json json = engine::Json::parse(text);
    if (json.is_null()) return result;
    result.value = std::move(json);
    result.status = LoadStatus::Loaded;
  } catch (const std::exception& e) {
    result.status = LoadStatus::Unreadable;
    result.error = e.what();
    spdlog::error("[GameSaveData] Load '{}': the stored text cannot be read: {}", name, result.error);
  }
  return result;
}

void GameSaveData::ReportIssues(const std::string& name, const std::vector<engine::ReadIssue>& issues) {
  for (const engine::ReadIssue& issue : issues) {
    spdlog::warn("[GameSaveData] '{}', {}: {}; only that part takes its default, the rest of the record is kept", name,
                 issue.where, issue.error);
  }
}

std::string GameSaveData::GetData(const std::string& name) { return Store().Get(name).value_or(std::string()); }

bool GameSaveData::Exist(const std::string& name) { return Store().Has(name); }

std::string GameSaveData::KeepAside(const std::string& name) {
  std::string text;
  if (Store().Read(name, text) != engine::KeyValueStore::ReadStatus::Found || text.empty()) return {};
  std::string key = name + ".unreadable";
  // Here n is the suffix to try next: with ".unreadable" and ".unreadable.2" taken, the third pass
  // finds ".unreadable.3" absent and stops.
  for (int n = 2;; ++n) {
    std::string existing;
    const auto status = Store().Read(key, existing);
    if (status == engine::KeyValueStore::ReadStatus::Absent) break;
    if (status == engine::KeyValueStore::ReadStatus::Failed) return {};  // can't tell what a write would replace
    key = name + ".unreadable." + std::to_string(n);
  }
  // The empty return tells callers that the original is still the only copy.
  if (!Store().Set(key, text)) {
    spdlog::error("[GameSaveData] Could not keep the text of '{}' aside", name);
    return {};
  }
  spdlog::warn("[GameSaveData] The text of '{}' is kept as '{}'", name, key);
  return key;
}

}  // namespace tessera
