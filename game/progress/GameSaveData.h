#pragma once

#include <spdlog/spdlog.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "engine/storage/KeyValueStore.h"
#include "game/progress/Singleton.h"

namespace tessera {

enum class LoadStatus { Absent, Loaded, Unreadable };

template <class T>
struct LoadResult {
  LoadStatus status = LoadStatus::Absent;
  std::optional<T> value;                 // set only when Loaded
  std::string error;                      // set only when Unreadable
  std::vector<engine::ReadIssue> issues;  // members that did not read and kept their defaults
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
  // Unreadable, with the reason, when the text is no JSON or the store could not be read; that is logged
  // as an error. Otherwise the record is read member by member: a member that does not read keeps its
  // default, is listed in `issues` and logged as a warning naming it. Never throws.
  template <class T>
  LoadResult<T> Load(const std::string& name) {
    return LoadOver<T>(name, T{});
  }

  // As Load, with the members that do not read (or are missing) keeping the values of `base`.
  template <class T>
  LoadResult<T> LoadOver(const std::string& name, T base) {
    LoadResult<T> result;
    LoadResult<engine::Json> json = LoadJson(name);
    result.status = json.status;
    result.error = std::move(json.error);
    result.issues = std::move(json.issues);
    if (json.status != LoadStatus::Loaded) {
      result.status = json.status;
      return result;
    }
    try {
      engine::ReadRecordInto(*json.value, base, result.issues);
      result.value = std::move(base);
    } catch (const std::exception& e) {
      result.status = LoadStatus::Unreadable;
      result.error = e.what();
      spdlog::error("[GameSaveData] Load '{}': the stored text cannot be read: {}", name, result.error);
      return result;
    }
    ReportIssues(name, result.issues);
    return result;
  }

  // The stored text parsed, invalid UTF-8 replaced first (listed as an issue, not yet logged).
  LoadResult<engine::Json> LoadJson(const std::string& name);
  // One warning per member that did not read.
  static void ReportIssues(const std::string& name, const std::vector<engine::ReadIssue>& issues);

  // False when nothing of this run reaches the disk (see KeyValueStore::Mode), and why.
  bool IsSaving() { return Store().GetMode() == engine::KeyValueStore::Mode::Saving; }
  engine::KeyValueStore::Reason NotSavingReason() { return Store().GetReason(); }
  // True while the store's writes fail after it opened; the changes wait in memory (KeyValueStore).
  bool WritesFailing() { return Store().WritesFailing(); }

  // The raw text under `name`; empty when absent.
  std::string GetData(const std::string& name);
  // Stores raw text under `name`, written through at once; false when it did not reach the disk.
  bool SetData(const std::string& name, const std::string& text) { return Store().Set(name, text); }
  bool Exist(const std::string& name);

  // Saves between BeginBatch and EndBatch reach the disk together, in one transaction.
  void BeginBatch() { Store().BeginBatch(); }
  void EndBatch() { Store().EndBatch(); }
  // Waits until every change handed over so far is on the disk; false when it could not be written.
  bool Flush() { return Store().Flush(); }

  // Keeps the text under `name` aside under a recovery key that nothing overwrites (name + ".unreadable",
  // then ".unreadable.2", ...); returns the key used, empty if nothing was stored or the copy failed.
  std::string KeepAside(const std::string& name);

 private:
  engine::KeyValueStore& Store();

  engine::KeyValueStore* _store = nullptr;           // the world's store, or _fallback
  std::shared_ptr<engine::KeyValueStore> _fallback;  // shared so that the component stays copyable
};

}  // namespace tessera
