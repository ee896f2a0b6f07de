/*
 * Works out the missing stars each time BeforeShow runs: 12 stars of the 30 needed leave 18.
 */
#include "game/ui/UITipLock.h"

#include "engine/uigfx/Text.h"
#include "game/progress/DataGameProgress.h"
#include "game/ui/MenuScreens.h"

namespace tessera {

void UITipLock::Awake() {
  UIDialog::Awake();
  mDesc = menus::TextAt(Object(), "Desc");
}

void UITipLock::BeforeShow() {
  const DataGameProgress* progress = DataGameProgress::Instance(GetWorld());
  // Without a progress store the count is 0, so the full 30 are asked for.
  const int stars = progress ? progress->NormalStars() : 0;
  if (mDesc) mDesc->SetText("You need " + std::to_string(kRotateStars - stars) + " stars more to unlock Rotate Mode!");
}

}  // namespace tessera
