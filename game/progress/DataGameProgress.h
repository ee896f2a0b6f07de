#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/progress/DataGameModeSave.h"
#include "game/progress/Singleton.h"

namespace tessera {

// The player's progress through the normal and rotate chapters. Screens keep pointers to the chapter and
// level records it hands out; the lists are filled once, in InitData, and never resized afterwards, so
// those pointers stay valid for the life of the service. Every change goes through an operation here and
// is written through at once, both lists together.
class DataGameProgress : public Singleton<DataGameProgress> {
  ENGINE_COMPONENT(DataGameProgress)

 public:
  static constexpr const char* NormalDataGameModeSaveName = "NormalDataGameModeSaveName";
  static constexpr const char* RotateDataGameModeSaveName = "RotateDataGameModeSaveName";

  // The first-run chapters, in table order.
  static std::vector<DataGameModeSave> NormalChapterTable();
  static std::vector<DataGameModeSave> RotateChapterTable();

  void Awake() override { InitData(); }

  // Loads both lists; a list that is not stored starts from its table and is saved. A stored list is laid
  // over the table chapter by chapter: what reads is kept, a bad member takes the table's value, missing
  // chapters and levels are added and unknown ids ignored; the text as found is kept aside under a
  // recovery key and the repaired list saved. A list that is no JSON array is kept aside and replaced by
  // its table; the other list is not affected.
  void InitData();

  // False when the list did not reach the disk.
  bool SaveNormal();
  bool SaveRotate();
  bool SaveBoth();

  const std::vector<DataGameModeSave>& normalDataGameModeSave() const { return _normal; }
  const std::vector<DataGameModeSave>& rotateDataGameModeSave() const { return _rotate; }

  // The list for "normal" or "rotate"; null for any other name (the daily chapters live elsewhere).
  const std::vector<DataGameModeSave>* GetDataGameModeList(std::string_view name) const;
  // Normal chapters followed by rotate chapters; the records themselves, not copies.
  std::vector<const DataGameModeSave*> GetAllDataGameModeList() const;
  // First exact, case-sensitive match, normal list first; null when there is none.
  const DataGameModeSave* GetGameModeData(std::string_view modename) const;
  // Level `levelid` (from 1) of that chapter; null when the chapter or the level does not exist.
  const DataGameLevelSave* GetGameLevelData(std::string_view modename, int levelid) const;

  // Stars: one per won level. The player's total counts the normal chapters only.
  int NormalStars() const;
  // Won levels of the named chapter; 0 when there is no such chapter.
  int ChapterStars(std::string_view modename) const;
  bool AllRotateChaptersOpen() const;
  bool FirstRotateLevelWon() const;

  // Opens the chapter; saves both lists even when nothing changed.
  void OpenGameMode(std::string_view modename);
  // Saves only when the chapter and level exist.
  void SetGameModeLevelState(std::string_view modename, int levelid, LevelState state);
  // After level `levelid` was won: opens the following level if it is still locked. Saves nothing when
  // there is no following level.
  void OpenNextLevel(std::string_view modename, int levelid);
  void ReplaceGameModeName(std::string_view oldname, const std::string& newname);

 private:
  // A list whose stored text was unreadable (or repaired) and could not be copied aside yet.
  struct PendingAside {
    bool normal = false;
    bool rotate = false;
  };

  DataGameModeSave* FindChapter(std::string_view modename);
  // The stored list laid over the table, chapter by chapter (see the .cpp); every repair is listed.
  static std::vector<DataGameModeSave> RepairList(const engine::Json& stored,
                                                  const std::vector<DataGameModeSave>& table,
                                                  std::vector<engine::ReadIssue>& issues);
  std::vector<DataGameModeSave> LoadList(const char* key, std::vector<DataGameModeSave> (*table)(), bool& saveNow,
                                         bool& pendingAside);
  bool SaveList(const char* key, const std::vector<DataGameModeSave>& list, bool& pendingAside);

  std::vector<DataGameModeSave> _normal;
  std::vector<DataGameModeSave> _rotate;
  PendingAside _pending;
  bool _initialized = false;
};

}  // namespace tessera
