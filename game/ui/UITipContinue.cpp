/*
 * Describes the kept level when the dialog is about to show, and ties each button to a close whose
 * callback either resumes that level through the Navigator or forgets it.
 */
#include "game/ui/UITipContinue.h"

#include "engine/uigfx/Text.h"
#include "game/flow/LevelRun.h"
#include "game/flow/Navigator.h"
#include "game/rules/ChapterCatalog.h"
#include "game/ui/MenuScreens.h"

namespace tessera {

namespace {

// Kept level 12 of a chapter named "Easy" with 3 moves gives "Easy Level 12" above "3 pieces on
// the board". A daily level drops the number, and a chapter the catalog does not know shows its
// raw mode string.
std::string Describe(const KeptLevel& kept) {
  GameMode mode = GameMode::normal;
  ChapterCatalog::ParseMode(kept.mode, mode);
  const ChapterEntry* chapter = ChapterCatalog::Find(mode, kept.chapter);
  const std::string name = chapter ? std::string(chapter->name) : kept.mode;
  const std::string where = mode == GameMode::daily ? name : name + " Level " + std::to_string(kept.level);
  const std::size_t pieces = kept.moves.size();
  return where + "\n" + std::to_string(pieces) + (pieces == 1 ? " piece" : " pieces") + " on the board";
}

}  // namespace

void UITipContinue::Awake() {
  UIDialog::Awake();
  mDesc = menus::TextAt(Object(), "Desc");
  menus::Bind(Object(), "BtnContinue", [this] { ContinueBtn(); });
  menus::Bind(Object(), "BtnNew", [this] { NewGameBtn(); });
}

void UITipContinue::BeforeShow() {
  const std::optional<KeptLevel> kept = LevelRun(GetWorld()).Kept();
  // With no level kept the text is emptied, so an earlier description cannot linger.
  if (mDesc) mDesc->SetText(kept ? Describe(*kept) : "");
}

void UITipContinue::ContinueBtn() {
  Close(true, false, [this] {
    if (Navigator* nav = Navigator::Of(GetWorld())) nav->ContinueKeptLevel();
  });
}

void UITipContinue::NewGameBtn() {
  Close(true, false, [this] { LevelRun(GetWorld()).Forget(); });
}

}  // namespace tessera
