/*
 * Turns play events into saved progress: a win, a hint, a reward or a half-played board becomes
 * changes to the progress, user and statistics stores. The caller passes a PlaySelection, and a
 * win answers with a WinRecord that also stays in a world-wide slot for LastWin. Wins and rewards
 * group their writes in a OneSave, so they are flushed before the caller gets the result. Keep
 * stores an unfinished board as JSON, Kept checks and rebuilds it, and Forget clears it, which Win
 * does as well.
 */
#include "game/flow/LevelRun.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/scene/World.h"
#include "game/level/DataLevelCsv.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataStatistics.h"
#include "game/progress/GameSaveData.h"
#include "game/rules/ChapterCatalog.h"

namespace tessera {

namespace {

constexpr const char* kGotGift = "Congratulations!\nGot a gift!";
constexpr int kShareDiamonds = 5;

// Everything between Begin and the end of its scope reaches the disk in one commit, confirmed before
// the caller goes on.
class OneSave {
 public:
  // A world without a save store is allowed; the guard then does nothing.
  explicit OneSave(engine::World& world) : store_(GameSaveData::Instance(world)) {
    if (store_) store_->BeginBatch();
  }
  ~OneSave() {
    if (!store_) return;
    // The batch has to close before the flush, so that the flush covers everything written inside
    // the scope. A failed flush is only logged, and the caller still gets its result.
    store_->EndBatch();
    if (!store_->Flush()) spdlog::warn("LevelRun: the save did not reach the disk");
  }
  OneSave(const OneSave&) = delete;
  OneSave& operator=(const OneSave&) = delete;

 private:
  GameSaveData* store_;
};

struct LastWinSlot {
  WinRecord record;
};

// The catalogue entry behind a daily selection, found by the chapter's mode name. Null when there
// is no chapter, the name is unknown, or the entry belongs to another mode, so callers must check
// it.
const ChapterEntry* DailyEntry(const PlaySelection& selection) {
  if (!selection.chapter) return nullptr;
  const ChapterEntry* day = ChapterCatalog::FindByName(selection.chapter->gameModeName);
  return day && day->mode == GameMode::daily ? day : nullptr;
}

}  // namespace

std::string LevelRun::ModeName(GameMode mode) { return std::string(ChapterCatalog::ModeName(mode)); }

// A daily level carries its state in the selection itself; for the other modes it is looked up in
// the stored progress. A missing chapter, store or level counts as not finished.
bool LevelRun::IsFinished(const PlaySelection& selection) const {
  if (!selection.chapter) return false;
  if (selection.gameMode == GameMode::daily) {
    return selection.dailyLevel && selection.dailyLevel->levelState == LevelState::isFinish;
  }
  const DataGameProgress* progress = DataGameProgress::Instance(*world_);
  const DataGameLevelSave* level =
      progress ? progress->GetGameLevelData(selection.chapter->gameModeName, selection.levelId) : nullptr;
  return level && level->levelState == LevelState::isFinish;
}

LevelGrid LevelRun::Grid(const PlaySelection& selection) const {
  DataLevelCsv* levels = DataLevelCsv::Instance(*world_);
  if (!levels || !selection.chapter) return {};
  return levels->GetLevelData(ModeName(selection.gameMode), selection.chapter->id, selection.levelId);
}

// Returns what the board's TakeHint gave, or 0 when there was nothing to show. The user pays one
// hint only after the board has really given one, and a painted hint costs nothing.
int LevelRun::Hint(PlayBoard& board, bool finished, bool painted) {
  // A level shown solved has nothing left to show.
  if (finished) return 0;
  const int hinted = board.TakeHint();
  if (hinted <= 0) return 0;
  if (!painted) {
    if (DataGameUser* user = DataGameUser::Instance(*world_)) user->AddUserTipGifts(-1);
  }
  return hinted;
}

WinRecord LevelRun::Win(const PlaySelection& selection) {
  WinRecord record;
  if (!selection.chapter) return record;
  engine::World& world = *world_;
  const std::string name = selection.chapter->gameModeName;
  // Opened after the chapter check, so a selection without a chapter starts no batch. It lives
  // until the return, which puts statistics, progress, gifts and the Forget below into the same
  // commit.
  OneSave save(world);
  record.recorded = true;
  if (DataStatistics* stats = DataStatistics::Instance(world)) stats->WinBattle(name);
  DataGameUser* user = DataGameUser::Instance(world);
  if (selection.gameMode == GameMode::daily) {
    // Read before any reward is given: a daily level that was already solved gets the
    // congratulation with an amount of 0 and adds no hints.
    const bool solvedBefore = IsFinished(selection);
    record.firstWin = !solvedBefore;
    const ChapterEntry* day = DailyEntry(selection);
    if (solvedBefore) {
      record.gift = GiftOffer{GiftType::hint, 0, "Congratulations!\nCompleted the Daily level!", nullptr};
    } else if (day) {
      if (user) {
        if (day->number == 1) user->FinishEasyDailyTaskState();
        if (day->number == 2) user->FinishNormalDailyTaskState();
        if (day->number == 3) user->FinishHardDailyTaskState();
        user->AddUserTipGifts(day->dailyHints);
      }
      record.gift = GiftOffer{GiftType::hint, day->dailyHints, kGotGift, nullptr};
    }
  } else if (DataGameProgress* progress = DataGameProgress::Instance(world)) {
    const DataGameLevelSave* level = progress->GetGameLevelData(name, selection.levelId);
    // Must be taken before the state is set to finished on the next line, otherwise every win
    // would look like a replay and the gifts, diamonds and chapter opening below would not happen.
    // A level without saved data does not count as a first win.
    record.firstWin = level && level->levelState != LevelState::isFinish;
    progress->SetGameModeLevelState(name, selection.levelId, LevelState::isFinish);
    progress->OpenNextLevel(name, selection.levelId);
    if (selection.gameMode == GameMode::normal && record.firstWin) {
      // Only the win that brings the total to a threshold opens a chapter; a replay adds no star.
      const ChapterEntry* opened = ChapterCatalog::OpenedAtStars(progress->NormalStars());
      const DataGameModeSave* chapter = opened ? progress->GetGameModeData(opened->name) : nullptr;
      // A chapter that is already open is left alone and not reported in the record as newly
      // opened.
      if (chapter && chapter->isLock) {
        progress->OpenGameMode(opened->name);
        record.chapterOpened = std::string(opened->name);
      }
    }
    if (IsGiftLevel(selection.levelId) && record.firstWin) {
      if (user) user->AddUserTipGifts(1);
      record.gift = GiftOffer{GiftType::hint, 1, kGotGift, nullptr};
    }
    if (selection.gameMode == GameMode::rotate && record.firstWin && user) {
      user->AddUserDiamonds(kRotateWinDiamonds);
      record.diamonds = kRotateWinDiamonds;
    }
  }
  Forget();
  world.Global<LastWinSlot>().record = record;
  return record;
}

const WinRecord& LevelRun::LastWin(engine::World& world) { return world.Global<LastWinSlot>().record; }

GiftOffer LevelRun::GrantVideoHint() {
  if (DataGameUser* user = DataGameUser::Instance(*world_)) {
    OneSave save(*world_);
    user->AddUserTipGifts(1);
  }
  return GiftOffer{GiftType::hint, 1, "Thank you for watching ads video.Got hints as a gift!", nullptr};
}

// Gives nothing while CanShare refuses. The share time and the diamonds go into one commit, so the
// reward is not stored without the mark that it was taken.
std::optional<GiftOffer> LevelRun::GrantShareReward() {
  DataGameUser* user = DataGameUser::Instance(*world_);
  if (!user || !user->CanShare()) return std::nullopt;
  {
    // The inner scope ends the save, flush included, before the offer is built.
    OneSave save(*world_);
    user->SetUserShareTime();
    user->AddUserDiamonds(kShareDiamonds);
  }
  return GiftOffer{GiftType::diamond, kShareDiamonds, "Finish daily share task.\nGot diamonds as a gift!", nullptr};
}

GiftOffer LevelRun::GrantRatingThanks(int hints) {
  if (DataGameUser* user = DataGameUser::Instance(*world_)) {
    OneSave save(*world_);
    user->AddUserTipGifts(hints);
  }
  return GiftOffer{GiftType::hint, hints, "Congratulations!\nThanks for your appraise!", nullptr};
}

// Stores the placed pieces so that Kept can rebuild them. For a daily level the chapter written is
// the day's number from the catalogue instead of the chapter id, and nothing is stored if that
// entry is not found.
void LevelRun::Keep(const PlaySelection& selection, const PlayBoard& board) {
  GameSaveData* store = GameSaveData::Instance(*world_);
  if (!store || !selection.chapter) return;
  int chapter = selection.chapter->id;
  if (selection.gameMode == GameMode::daily) {
    const ChapterEntry* day = DailyEntry(selection);
    if (!day) return;
    chapter = day->number;
  }
  nlohmann::json moves = nlohmann::json::array();
  for (int piece : board.Pieces()) {
    // Pieces not on the board are left out. Piece 3 at column 2, row 0 with one turn becomes
    // [3,2,0,1], the order in which Kept reads it back.
    if (const auto at = board.PlacementOf(piece)) moves.push_back({piece, at->column, at->row, at->turns});
  }
  const nlohmann::json kept = {{"mode", ModeName(selection.gameMode)},
                               {"chapter", chapter},
                               {"level", selection.levelId},
                               {"moves", std::move(moves)}};
  store->SetData(kKeptLevelKey, kept.dump());
}

void LevelRun::Forget() {
  GameSaveData* store = GameSaveData::Instance(*world_);
  // Every level's opening comes here: a key that holds nothing already costs no commit.
  if (store && !store->GetData(kKeptLevelKey).empty()) store->SetData(kKeptLevelKey, "");
}

std::optional<KeptLevel> LevelRun::Kept() const {
  GameSaveData* store = GameSaveData::Instance(*world_);
  const std::string text = store ? store->GetData(kKeptLevelKey) : std::string{};
  if (text.empty()) return std::nullopt;
  // With exceptions turned off, malformed text yields a discarded value, which fails the is_object
  // test below instead of throwing.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  auto whole = [&j](const char* key) -> std::optional<int> {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // Read as 64 bits so that the range check sees the full value: 4294967297 is refused here,
    // whereas narrowed to int first it could pass as 1.
    const auto v = it->get<std::int64_t>();
    if (v < 1 || v > 1000) return std::nullopt;
    return int(v);
  };
  KeptLevel kept;
  bool good =
      j.is_object() && j.contains("mode") && j["mode"].is_string() && j.contains("moves") && j["moves"].is_array();
  const auto chapter = good ? whole("chapter") : std::nullopt;
  const auto level = good ? whole("level") : std::nullopt;
  good = good && chapter && level;
  if (good) {
    kept.mode = j["mode"].get<std::string>();
    kept.chapter = *chapter;
    kept.level = *level;
    good = kept.mode == "normal" || kept.mode == "rotate" || kept.mode == "daily";
  }
  // When the header is already bad the loop runs over an empty array, so moves are read only from
  // a checked one. One malformed move rejects the whole level rather than restoring part of a
  // board.
  for (const auto& m : good ? j["moves"] : nlohmann::json::array()) {
    const bool fourInts = m.is_array() && m.size() == 4 &&
                          std::all_of(m.begin(), m.end(), [](const auto& v) { return v.is_number_integer(); });
    if (!fourInts) {
      good = false;
      break;
    }
    // Turns are brought into 0 to 3, also for negative input, where % keeps the sign: -1 gives -1,
    // then 3, and 5 gives 1, then 5, then 1.
    kept.moves.push_back(
        Move::Place(m[0].get<int>(), m[1].get<int>(), m[2].get<int>(), ((m[3].get<int>() % 4) + 4) % 4));
  }
  if (!good) {
    // At most 200 characters of the stored text go to the log.
    spdlog::warn("LevelRun: the kept level '{}' does not read; it is dropped", text.substr(0, 200));
    return std::nullopt;
  }
  return kept;
}

}  // namespace tessera
