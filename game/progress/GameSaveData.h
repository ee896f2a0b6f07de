#pragma once

#include <spdlog/spdlog.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "engine/storage/JsonRecord.h"
#include "engine/storage/KeyValueStore.h"
#include "game/progress/Singleton.h"

namespace tessera {

enum class LoadStatus { Absent, Loaded, Unreadable };

template <class T>
struct LoadResult {
  LoadStatus status = LoadStatus::Absent;
  std::optional<T> value;  // set only when Loaded
  std::string error;       // set only when Unreadable
};

// The save store: records as JSON text under string keys in the world's key-value store. Nothing else in
// the game touches the key-value store.
class GameSaveData : public Singleton<GameSaveData> {
  ENGINE_COMPONENT(GameSaveData)

 public:
  void Awake() override;

  // Compact JSON text, handed at once to the store's writer, which makes it durable within a commit's
  // time, in order with every other save. False when the store cannot take it; the reason is in the log.
  template <class T>
  bool Save(const std::string& name, const T& data) {
    std::string text;
    try {
      text = engine::ToJsonText(data);
    } catch (const std::exception& e) {
      spdlog::error("[GameSaveData] Save '{}' failed: {}", name, e.what());
      return false;
    }
    return Store().Set(name, text);
  }

  // Absent when the key is missing, its text is empty or JSON null (an empty reference was saved).
  // Unreadable, with the reason, when the text is not a T or the store could not be read; that is logged
  // as an error. Never throws.
  template <class T>
  LoadResult<T> Load(const std::string& name) {
    LoadResult<T> result;
    std::string text;
    const auto read = Store().Read(name, text);
    if (read == engine::KeyValueStore::ReadStatus::Failed) {
      // Not Absent: callers build and save defaults for an absent key, which would bury the real record.
      result.status = LoadStatus::Unreadable;
      result.error = "the save store could not be read";
      spdlog::error("[GameSaveData] Load '{}': {}", name, result.error);
      return result;
    }
    if (text.empty()) return result;
    try {
      const engine::Json json = engine::Json::parse(text);
      if (json.is_null()) return result;
      result.value = engine::JsonToRecord<T>(json);
      result.status = LoadStatus::Loaded;
    } catch (const std::exception& e) {
      result.status = LoadStatus::Unreadable;
      result.error = e.what();
      spdlog::error("[GameSaveData] Load '{}': the stored text cannot be read: {}", name, result.error);
    }
    return result;
  }

  // The raw text under `name`; empty when absent.
  std::string GetData(const std::string& name);
  // Stores raw text under `name`, written through at once; false when it did not reach the disk.
  bool SetData(const std::string& name, const std::string& text) { return Store().Set(name, text); }
  bool Exist(const std::string& name);

  // Saves between BeginBatch and EndBatch reach the disk together, in one transaction.
  void BeginBatch() { Store().BeginBatch(); }
  void EndBatch() { Store().EndBatch(); }

  // Keeps the text under `name` aside under a recovery key that nothing overwrites (name + ".unreadable",
  // then ".unreadable.2", ...); returns the key used, empty if nothing was stored or the copy failed.
  std::string KeepAside(const std::string& name);

 private:
  engine::KeyValueStore& Store();

  engine::KeyValueStore* _store = nullptr;           // the world's store, or _fallback
  std::shared_ptr<engine::KeyValueStore> _fallback;  // shared so that the component stays copyable
};

}  // namespace tessera
