/*
 * Asks the navigator for the normal music before the screen shows.
 */
#include "game/ui/UILogin.h"

#include "game/flow/Navigator.h"

namespace tessera {

void UILogin::BeforeShow() {
  if (Navigator* nav = Navigator::Of(GetWorld())) nav->MusicIsNormal();
}

}  // namespace tessera
