#include <spdlog/spdlog.h>

#include <array>
#include <optional>

#include "engine/scene/World.h"
#include "game/flow/Navigator.h"
#include "game/level/DataLevelCsv.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/rules/ChapterCatalog.h"
#include "game/ui/UIGame.h"

namespace tessera {

namespace {

// A daily level opened directly from the command line has no daily screen behind it to own the day's
// chapter and level records, so it borrows these.
struct DirectDailyRecords {
  std::array<DataGameModeSave, 3> chapters;
  DataGameLevelSave level;
};

}  // namespace

bool OpenLevel(engine::World& world, const std::string& mode, int chapter, int level) {
  Navigator* nav = Navigator::Of(world);
  UIGame* game = nav ? nav->Find<UIGame>() : nullptr;
  if (!game) {
    spdlog::error("Opening level {} {} {}: the game has not started", mode, chapter, level);
    return false;
  }
  const DataGameModeSave* record = nullptr;
  GameMode gameMode = GameMode::normal;
  // A normal or rotate level leaves the daily record as it was.
  const DataGameLevelSave* dailyLevel = nav->Selected().dailyLevel;
  if (mode == "normal" || mode == "rotate") {
    gameMode = mode == "normal" ? GameMode::normal : GameMode::rotate;
    DataGameProgress* progress = DataGameProgress::Instance(world);
    const auto* chapters = progress ? progress->GetDataGameModeList(mode) : nullptr;
    if (chapters && chapter >= 1 && std::size_t(chapter) <= chapters->size()) {
      record = &(*chapters)[std::size_t(chapter - 1)];
    }
  } else if (mode == "daily") {
    gameMode = GameMode::daily;
    const ChapterEntry* entry = ChapterCatalog::Find(GameMode::daily, chapter);
    if (entry && chapter <= 3) {
      auto& daily = world.Global<DirectDailyRecords>();
      DataGameModeSave& day = daily.chapters[std::size_t(chapter - 1)];
      day.id = chapter;
      day.gameModeName = entry->name;
      daily.level = DataGameLevelSave(level, LevelState::unLock);
      record = &day;
      // Today's daily level is the wallet's own record, so that a win is kept there.
      dailyLevel = &daily.level;
      if (DataGameUser* user = DataGameUser::Instance(world)) {
        const DataGameUserSave& wallet = user->GetDataGameUser();
        const std::optional<DataGameLevelSave>* today[] = {&wallet.dailyEasyTask, &wallet.dailyNormalTask,
                                                           &wallet.dailyHardTask};
        const auto& task = *today[chapter - 1];
        if (task && task->id == level) dailyLevel = &*task;
      }
    }
  } else {
    spdlog::error("Opening a level: unknown mode '{}' (normal, rotate or daily)", mode);
    return false;
  }
  if (!record) {
    spdlog::error("Opening a level: {} has no chapter {}", mode, chapter);
    return false;
  }
  DataLevelCsv* levels = DataLevelCsv::Instance(world);
  if (!levels || levels->GetLevelData(mode, chapter, level).empty()) {
    spdlog::error("Opening a level: {} chapter {} has no level {}", mode, chapter, level);
    return false;
  }
  nav->Select({record, level, gameMode, dailyLevel});
  game->paintedLevel.reset();
  // Whatever start-up opened gives way to the game screen.
  for (UIDialog* dialog : world.FindObjectsOfType<UIDialog>()) {
    if (dialog != game) dialog->Close(false, false, nullptr);
  }
  nav->Open<UIGame>(false, nav->Find(ScreenId::home));
  return true;
}

namespace {
// The chapter record a painted level is played under: it names no chapter of the catalogue.
struct PaintedLevelRecord {
  DataGameModeSave record{0, "Editor", "", 0, false, 1};
};
}  // namespace

bool OpenPaintedLevel(engine::World& world, const LevelGrid& grid, GameMode mode, UIDialog* returnTo) {
  Navigator* nav = Navigator::Of(world);
  UIGame* game = nav ? nav->Find<UIGame>() : nullptr;
  if (!game) {
    spdlog::error("Playing a painted level: the game has not started");
    return false;
  }
  const GameMode played = mode == GameMode::rotate ? GameMode::rotate : GameMode::normal;
  nav->Select({&world.Global<PaintedLevelRecord>().record, 1, played, nullptr});
  game->paintedLevel = grid;
  nav->Open<UIGame>(false, returnTo);
  return true;
}

}  // namespace tessera
