/*
 * Holds the normal and rotate chapter lists and keeps the stored copies in step with them.
 * InitData loads each list through LoadList, which lays the stored text over the catalogue's
 * chapters with RepairList and RepairLevels, or takes the catalogue's chapters when nothing usable
 * is stored. The changing operations find a chapter by name, alter it in place and write both
 * lists through SaveList. One pending flag per list links loading to saving: while it is set, the
 * list is not written until the earlier text has been kept aside.
 */
#include "game/progress/DataGameProgress.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "game/progress/GameSaveData.h"
#include "game/progress/StoreEvents.h"
#include "game/rules/ChapterCatalog.h"

namespace tessera {

namespace {

// Catalogue order becomes list order, which RepairList relies on when it has to place a chapter by
// its position.
std::vector<DataGameModeSave> BuildChapters(GameMode mode) {
  std::vector<DataGameModeSave> list;
  for (const ChapterEntry* c : ChapterCatalog::Of(mode)) {
    list.emplace_back(c->number, std::string(c->name), c->Description(), c->toUnlock, c->locked, c->levels);
  }
  return list;
}

// Level `levelid` (from 1) of `chapter`, or null.
template <class Chapter>
auto LevelOf(Chapter& chapter, int levelid) -> decltype(&chapter.levels.front()) {
  // The test for below 1 matters for 0, which would pass the upper test and then index in front of
  // the first level.
  if (levelid < 1 || static_cast<std::size_t>(levelid) > chapter.levels.size()) return nullptr;
  return &chapter.levels[static_cast<std::size_t>(levelid) - 1];
}

// Builds the place named in an issue: Where(2, "id") gives "[2].id" and Where(2, "") gives "[2]".
std::string Where(std::size_t index, const std::string& rest) {
  return "[" + std::to_string(index) + "]" + (rest.empty() ? "" : "." + rest);
}

// The stored levels of a chapter laid over the table's: a level keeps its stored state when its id is
// one of the chapter's and the state is known; a missing level is locked, or open when the level before
// it is finished, so that no chapter is cut short behind a damaged level.
void RepairLevels(std::size_t index, DataGameModeSave& chapter, const DataGameModeSave& row,
                  std::vector<engine::ReadIssue>& issues) {
  // Starts from the table's levels, so count, order and ids are right from the outset and only
  // states are taken from the stored chapter.
  std::vector<DataGameLevelSave> levels = row.levels;
  std::vector<bool> found(levels.size(), false);
  for (const DataGameLevelSave& level : chapter.levels) {
    if (level.id < 1 || static_cast<std::size_t>(level.id) > levels.size()) {
      issues.push_back(
          {Where(index, "levels"), "level id " + std::to_string(level.id) + " is not one of the chapter's; ignored"});
      continue;
    }
    const auto k = static_cast<std::size_t>(level.id - 1);
    // Of two stored levels with the same id the first one counts; later ones are dropped without
    // an issue.
    if (found[k]) continue;
    // Marked before the state is checked: a level with an unknown state is present, so it keeps
    // the table's state and is not counted as missing below.
    found[k] = true;
    if (!IsKnownLevelState(level.levelState)) {
      issues.push_back({Where(index, "levels"), "level " + std::to_string(level.id) + " has the unknown state " +
                                                    std::to_string(static_cast<int>(level.levelState)) +
                                                    "; it counts as locked"});
      continue;
    }
    levels[k].levelState = level.levelState;
  }
  int missing = 0;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    if (found[k]) continue;
    ++missing;
    // Walks from front to back. With level 1 finished and levels 2 and 3 missing, level 2 is
    // opened and level 3 stays locked, because an opened level is not a finished one.
    if (k > 0 && levels[k - 1].levelState == LevelState::isFinish && levels[k].levelState == LevelState::isLock)
      levels[k].levelState = LevelState::unLock;
  }
  if (missing > 0) {
    issues.push_back({Where(index, "levels"),
                      std::to_string(missing) + " levels of '" + chapter.gameModeName + "' were missing; added"});
  }
  // The table decides the size: a stored chapter with fewer levels grows to the table's count, and
  // levelNum follows.
  chapter.levels = std::move(levels);
  chapter.levelNum = row.levelNum;
}

}  // namespace

std::vector<DataGameModeSave> DataGameProgress::RepairList(const engine::Json& stored,
                                                           const std::vector<DataGameModeSave>& table,
                                                           std::vector<engine::ReadIssue>& issues) {
  // Starting from a copy of the table leaves chapters that are not stored already in place, and
  // fixes the size and order of the result.
  std::vector<DataGameModeSave> list = table;
  // Marks table rows already claimed by a stored chapter, so that each row is filled at most once.
  std::vector<bool> seen(table.size(), false);
  // Gives table.size() when no row has the id. Comparing in 64 bits keeps a stored 4294967297 from
  // being cut down to 1 and matching the first chapter.
  const auto rowWithId = [&](std::int64_t id) {
    return static_cast<std::size_t>(
        std::find_if(table.begin(), table.end(), [&](const DataGameModeSave& c) { return c.id == id; }) -
        table.begin());
  };
  // Chapters with a good id first, so that one with a damaged id never takes the place of another.
  std::vector<std::pair<std::size_t, std::size_t>> matched;  // stored element, table row
  std::vector<std::size_t> damaged;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const engine::Json& element = stored[i];
    if (!element.is_object()) {
      issues.push_back({Where(i, ""), "a chapter without a readable id; ignored"});
      continue;
    }
    const auto id = element.find("id");
    // A missing, textual or fractional id does not lose the chapter here; it waits for the second
    // pass, when the good ids have claimed their rows.
    if (id == element.end() || !id->is_number_integer()) {
      damaged.push_back(i);
      continue;
    }
    const std::size_t index = rowWithId(id->get<std::int64_t>());
    if (index == table.size()) {
      issues.push_back({Where(i, ""), "chapter id " + id->dump() + " is not one of this build's; ignored"});
      continue;
    }
    // The first stored chapter with an id wins; a later one cannot overwrite its progress.
    if (seen[index]) {
      issues.push_back({Where(i, ""), "a second chapter with id " + id->dump() + "; ignored"});
      continue;
    }
    seen[index] = true;
    matched.emplace_back(i, index);
  }
  // A damaged id costs only itself: the chapter is known by its name, else by its place in the list.
  for (const std::size_t i : damaged) {
    const engine::Json& element = stored[i];
    const auto name = element.find("gameModeName");
    std::size_t index = table.size();
    const char* by = "name";
    if (name != element.end() && name->is_string()) {
      index = static_cast<std::size_t>(
          std::find_if(table.begin(), table.end(),
                       [&](const DataGameModeSave& c) { return c.gameModeName == name->get<std::string>(); }) -
          table.begin());
    }
    // Position is tried only when the name leads to no free row. An element at index 1 with an
    // unreadable id and an unknown name takes row 1 if that is free; an element beyond the end of
    // the table has no position to fall back on.
    if ((index == table.size() || seen[index]) && i < table.size()) {
      index = i;
      by = "place in the list";
    }
    if (index == table.size() || seen[index]) {
      issues.push_back({Where(i, ""), "a chapter without a readable id; ignored"});
      continue;
    }
    seen[index] = true;
    issues.push_back(
        {Where(i, "id"), "not a chapter number; taken as '" + table[index].gameModeName + "' by its " + by});
    matched.emplace_back(i, index);
  }
  // Chapters with damaged ids were appended last; sorting by stored index puts the issues below in
  // the order of the stored list. The result is the same in either order, since no row is claimed
  // twice.
  std::sort(matched.begin(), matched.end());
  for (const auto& [i, index] : matched) {
    const DataGameModeSave& row = table[index];
    // What reads is the player's; a member that does not read takes the table's value, never a bare 0
    // (a price of 0 would give a rotate chapter away).
    DataGameModeSave chapter = row;
    std::vector<engine::ReadIssue> chapterIssues;
    engine::ReadRecordInto(stored[i], chapter, chapterIssues);
    // The reader reports places within one chapter; Where puts the chapter's index in front.
    for (engine::ReadIssue& issue : chapterIssues) issues.push_back({Where(i, issue.where), std::move(issue.error)});
    // The row's id replaces whatever was read, so a chapter matched by name or position gets a
    // good id again when the list is saved.
    chapter.id = row.id;
    // A name that differs from the table's is not damage in itself, since ReplaceGameModeName can
    // change it. It is reset only when it is empty or belongs to another row of the table.
    if (chapter.gameModeName.empty()) {
      issues.push_back({Where(i, "gameModeName"), "empty; the chapter takes its own name again"});
      chapter.gameModeName = row.gameModeName;
    } else if (chapter.gameModeName != row.gameModeName &&
               std::any_of(table.begin(), table.end(),
                           [&](const DataGameModeSave& c) { return c.gameModeName == chapter.gameModeName; })) {
      // Names are the keys of every lookup: two chapters never share one.
      issues.push_back({Where(i, "gameModeName"),
                        "'" + chapter.gameModeName + "' is another chapter's; the chapter takes its own name again"});
      chapter.gameModeName = row.gameModeName;
    }
    // A price below 0 would pay the player for buying the chapter.
    if (chapter.gameToUnLock < 0) {
      issues.push_back({Where(i, "gameToUnLock"), std::to_string(chapter.gameToUnLock) +
                                                      " is below 0; the chapter's own " +
                                                      std::to_string(row.gameToUnLock)});
      chapter.gameToUnLock = row.gameToUnLock;
    }
    // Comes after the name checks because its issue text quotes the chapter's name.
    RepairLevels(i, chapter, row, issues);
    list[index] = std::move(chapter);
  }
  std::string added;
  // Rows nobody claimed already hold the table's chapter; this only collects their names for one
  // issue, as in 'A', 'B'.
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (!seen[k]) added += (added.empty() ? "'" : ", '") + table[k].gameModeName + "'";
  }
  if (!added.empty()) issues.push_back({"chapters", added + " were missing; added as on a first run"});
  return list;
}

std::vector<DataGameModeSave> DataGameProgress::NormalChapterTable() { return BuildChapters(GameMode::normal); }

std::vector<DataGameModeSave> DataGameProgress::RotateChapterTable() { return BuildChapters(GameMode::rotate); }

void DataGameProgress::InitData() {
  if (_initialized) {
    // Reloading would move every record that screens point to.
    spdlog::warn("[DataGameProgress] InitData runs once per service; the loaded lists stay");
    return;
  }
  // Set before loading, so even a load that falls back to the table counts as the one load.
  _initialized = true;
  bool saveNormal = false;
  bool saveRotate = false;
  _normal = LoadList(NormalDataGameModeSaveName, &NormalChapterTable, saveNormal, _pending.normal);
  // SaveNormal writes _normal, so the loaded list must be assigned first. That is why LoadList
  // asks for a save through a flag instead of saving itself.
  if (saveNormal) SaveNormal();
  _rotate = LoadList(RotateDataGameModeSaveName, &RotateChapterTable, saveRotate, _pending.rotate);
  if (saveRotate) SaveRotate();
}

// Settles where a list comes from. Nothing stored: the table, to be saved. Stored and whole: the
// list as read, with no save. Stored with faults: the repaired list, to be saved. Unreadable: the
// table, to be saved. pendingAside is set when text that is about to be replaced could not be
// copied first.
std::vector<DataGameModeSave> DataGameProgress::LoadList(const char* key, std::vector<DataGameModeSave> (*table)(),
                                                         bool& saveNow, bool& pendingAside) {
  GameSaveData* store = GameSaveData::Instance(GetWorld());
  if (store == nullptr) return table();  // quitting: nothing can be read or written any more
  LoadResult<engine::Json> loaded = store->LoadJson(key);
  // Valid JSON of the wrong shape, such as an object, is reclassified here so that it takes the
  // same path as broken text and is kept aside.
  if (loaded.status == LoadStatus::Loaded && !loaded.value->is_array()) {
    loaded.status = LoadStatus::Unreadable;
    loaded.error = std::string("a chapter list is an array, not ") + loaded.value->type_name();
  }
  if (loaded.status == LoadStatus::Absent) {
    saveNow = true;
    return table();
  }
  if (loaded.status == LoadStatus::Loaded) {
    std::vector<engine::ReadIssue> issues;
    std::vector<DataGameModeSave> list = RepairList(*loaded.value, table(), issues);
    if (!issues.empty()) {
      GameSaveData::ReportIssues(key, issues);
      // The repaired list is saved now; the text as found stays readable beside it.
      pendingAside = store->KeepAside(key).empty();
      // Requested even if the copy failed; SaveList then tries the copy again before it writes.
      saveNow = true;
    }
    return list;
  }
  // KeepAside returns the key of the copy; an empty result means that no copy was made.
  const std::string kept = store->KeepAside(key);
  if (kept.empty()) {
    spdlog::error(
        "[DataGameProgress] The stored '{}' cannot be read ({}) and could not be kept aside; using the "
        "first-run chapters and leaving the stored text alone until it can be kept",
        key, loaded.error);
    pendingAside = true;
  } else {
    spdlog::error(
        "[DataGameProgress] The stored '{}' cannot be read ({}); kept it as '{}' and starting from the "
        "first-run chapters",
        key, loaded.error, kept);
  }
  // When pendingAside is set this save does not overwrite the stored text unless a second attempt
  // to keep it aside succeeds.
  saveNow = true;
  return table();
}

// The one way to the store for both lists. It returns false when there is no store, when earlier
// text still cannot be kept aside, or when the write fails.
bool DataGameProgress::SaveList(const char* key, const std::vector<DataGameModeSave>& list, bool& pendingAside) {
  GameSaveData* store = GameSaveData::Instance(GetWorld());
  if (store == nullptr) return false;
  if (pendingAside) {
    if (store->KeepAside(key).empty()) {
      spdlog::error("[DataGameProgress] Not saving '{}': its earlier text could not be kept aside yet", key);
      return false;
    }
    // Cleared only after the copy succeeded. Left set, it would make each later save keep aside
    // text that this class wrote itself.
    pendingAside = false;
  }
  const bool saved = store->Save(key, list);
  // Announced whether or not the write succeeded, since the list in memory is what listeners read.
  StoreEvents::Of(GetWorld()).Announce(StoreEvent::progress);
  return saved;
}

bool DataGameProgress::SaveNormal() { return SaveList(NormalDataGameModeSaveName, _normal, _pending.normal); }

bool DataGameProgress::SaveRotate() { return SaveList(RotateDataGameModeSaveName, _rotate, _pending.rotate); }

bool DataGameProgress::SaveBoth() {
  // Both saves run before the results are combined; writing them directly into && would skip the
  // rotate list whenever the normal one failed.
  const bool normal = SaveNormal();
  const bool rotate = SaveRotate();
  return normal && rotate;
}

const std::vector<DataGameModeSave>* DataGameProgress::GetDataGameModeList(std::string_view name) const {
  if (name == "normal") return &_normal;
  if (name == "rotate") return &_rotate;
  return nullptr;
}

std::vector<const DataGameModeSave*> DataGameProgress::GetAllDataGameModeList() const {
  std::vector<const DataGameModeSave*> all;
  all.reserve(_normal.size() + _rotate.size());
  for (const DataGameModeSave& chapter : _normal) all.push_back(&chapter);
  for (const DataGameModeSave& chapter : _rotate) all.push_back(&chapter);
  return all;
}

// The writable twin of GetGameModeData, kept private so that callers get const records and changes
// pass through the saving operations.
DataGameModeSave* DataGameProgress::FindChapter(std::string_view modename) {
  for (DataGameModeSave& chapter : _normal)
    if (chapter.gameModeName == modename) return &chapter;
  for (DataGameModeSave& chapter : _rotate)
    if (chapter.gameModeName == modename) return &chapter;
  return nullptr;
}

const DataGameModeSave* DataGameProgress::GetGameModeData(std::string_view modename) const {
  for (const DataGameModeSave& chapter : _normal)
    if (chapter.gameModeName == modename) return &chapter;
  for (const DataGameModeSave& chapter : _rotate)
    if (chapter.gameModeName == modename) return &chapter;
  return nullptr;
}

const DataGameLevelSave* DataGameProgress::GetGameLevelData(std::string_view modename, int levelid) const {
  // The chapter is const here, so LevelOf yields a pointer to a const level.
  const DataGameModeSave* chapter = GetGameModeData(modename);
  return chapter == nullptr ? nullptr : LevelOf(*chapter, levelid);
}

int DataGameProgress::NormalStars() const {
  int stars = 0;
  for (const DataGameModeSave& chapter : _normal) stars += chapter.WonLevels();
  return stars;
}

int DataGameProgress::ChapterStars(std::string_view modename) const {
  const DataGameModeSave* chapter = GetGameModeData(modename);
  return chapter ? chapter->WonLevels() : 0;
}

// An empty rotate list counts as all open.
bool DataGameProgress::AllRotateChaptersOpen() const {
  for (const DataGameModeSave& chapter : _rotate) {
    if (chapter.isLock) return false;
  }
  return true;
}

bool DataGameProgress::FirstRotateLevelWon() const {
  // Both emptiness tests come first, because front() on an empty vector is undefined.
  return !_rotate.empty() && !_rotate.front().levels.empty() &&
         _rotate.front().levels.front().levelState == LevelState::isFinish;
}

void DataGameProgress::OpenGameMode(std::string_view modename) {
  if (DataGameModeSave* chapter = FindChapter(modename)) {
    chapter->isLock = false;
  } else {
    spdlog::warn("[DataGameProgress] OpenGameMode: no chapter named '{}'", modename);
  }
  SaveBoth();
}

void DataGameProgress::SetGameModeLevelState(std::string_view modename, int levelid, LevelState state) {
  DataGameModeSave* chapter = FindChapter(modename);
  if (chapter == nullptr) {
    spdlog::warn("[DataGameProgress] SetGameModeLevelState: no chapter named '{}'", modename);
    return;
  }
  DataGameLevelSave* level = LevelOf(*chapter, levelid);
  // An unknown state is refused here because it would be written out and then be reported as
  // damage at the next load.
  if (level == nullptr || !IsKnownLevelState(state)) {
    spdlog::error(
        "[DataGameProgress] SetGameModeLevelState: '{}' has no level {} or {} is no level state; nothing "
        "changed",
        modename, levelid, static_cast<int>(state));
    return;
  }
  // Overwrites any earlier state, even a finished one, unlike OpenNextLevel, which touches only
  // locked levels.
  level->levelState = state;
  SaveBoth();
}

void DataGameProgress::OpenNextLevel(std::string_view modename, int levelid) {
  DataGameModeSave* chapter = FindChapter(modename);
  if (chapter == nullptr) {
    spdlog::warn("[DataGameProgress] OpenNextLevel: no chapter named '{}'", modename);
    return;
  }
  // Level 0 has to be stopped here: used as an index below it would open level 1.
  if (levelid < 1) {
    spdlog::error("[DataGameProgress] OpenNextLevel: level {} of '{}' does not exist", levelid, modename);
    return;
  }
  if (static_cast<std::size_t>(levelid) >= chapter->levels.size()) return;  // nothing follows the last level
  // Level numbers start at 1 and indexes at 0, so levelid itself is the index of the following
  // level: after level 3 of 10, index 3 is level 4. Level 10 has already returned.
  DataGameLevelSave* next = &chapter->levels[static_cast<std::size_t>(levelid)];
  // Replaying an earlier level leaves a following level that is already open or finished as it is.
  if (next->levelState == LevelState::isLock) next->levelState = LevelState::unLock;
  SaveBoth();
}

void DataGameProgress::ReplaceGameModeName(std::string_view oldname, const std::string& newname) {
  DataGameModeSave* chapter = FindChapter(oldname);
  if (chapter == nullptr) return;
  // The old name stops finding the chapter from here on. The id is unchanged, and by it RepairList
  // matches the renamed chapter at the next load. oldname may view this very string, so it must
  // not be used after the assignment.
  chapter->gameModeName = newname;
  SaveBoth();
}

}  // namespace tessera
