#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/flow/Navigator.h"
#include "game/progress/Define.h"
#include "game/rules/LevelText.h"
#include "game/rules/PlayBoard.h"

namespace engine {
class World;
}

namespace tessera {

// The level a player left in the middle, as it is kept across runs: where it lives and the pieces that
// lay on the board.
struct KeptLevel {
  std::string mode;  // "normal", "rotate" or "daily"
  int chapter = 1;   // the chapter's number within its mode (daily: 1 easy, 2 normal, 3 hard)
  int level = 1;
  std::vector<Move> moves;  // place moves, one per piece on the board
};

// What a win recorded, for the dialogs that follow it to show.
struct WinRecord {
  bool recorded = false;  // the stores took the win (a painted level records nothing)
  bool firstWin = false;  // the level was not finished before
  std::optional<GiftOffer> gift;
  std::string chapterOpened;  // the chapter this win opened, if any
  int diamonds = 0;           // diamonds the win paid (a rotate level's first win)
};

// The level in play, as a model of its own: starting it, answering a hint, taking the win and every
// reward the level earns. Each change goes to the stores in the same save as the event that earns it,
// before any dialog shows, so no kill, back key or quit can lose a reward or hand it out twice. It
// also keeps the level in play (as moves) so that it survives the app being killed.
class LevelRun {
 public:
  static constexpr int kGiftEvery = 10;
  static constexpr int kRotateWinDiamonds = 1;
  static constexpr const char* kKeptLevelKey = "LevelInPlay";

  explicit LevelRun(engine::World& world) : world_(&world) {}

  // Whether the selected level counts as finished already (it is shown solved).
  bool IsFinished(const PlaySelection& selection) const;
  // The selected level's grid; empty when it does not decode.
  LevelGrid Grid(const PlaySelection& selection) const;

  // Shows the next hint on `board` and spends one of the wallet's hints for it (a painted level spends
  // none). Returns the piece shown, or 0 when nothing is shown: a finished level or a board without an
  // unfilled cell left spends nothing.
  int Hint(PlayBoard& board, bool finished, bool painted);

  // Records the win of the selected level in one save: finished, the next level opened, a chapter
  // opened by the new star total, the level's gift (and a rotate level's diamond) granted, the
  // statistics' win. The kept level goes.
  WinRecord Win(const PlaySelection& selection);
  // What the last win of this world recorded; the result dialogs read it.
  static const WinRecord& LastWin(engine::World& world);

  // A finished rewarded video's hint, granted now; the gift shows it.
  GiftOffer GrantVideoHint();
  // The day's first successful share, recorded with its diamonds in one save; nothing when today's
  // share was paid already.
  std::optional<GiftOffer> GrantShareReward();
  // The rating's thanks, granted with the rating.
  GiftOffer GrantRatingThanks(int hints);

  // Keeps the pieces on `board` as the level in play (a painted level is never kept).
  void Keep(const PlaySelection& selection, const PlayBoard& board);
  void Forget();
  std::optional<KeptLevel> Kept() const;

  static bool IsGiftLevel(int levelId) { return levelId >= kGiftEvery && levelId % kGiftEvery == 0; }
  static std::string ModeName(GameMode mode);

 private:
  engine::World* world_;
};

}  // namespace tessera
