/*
 * Supplies the rotate mode's items and level screen to the list that the base menu builds and
 * runs. Items are created through the virtual CreatItem and kept as base pointers, so refreshing
 * them reaches their own drawing.
 */
#include "game/ui/UIMenu_Rotate.h"

#include "game/flow/Navigator.h"
#include "game/ui/UIMenuItem_Rotate.h"
#include "game/ui/UIScrollControl.h"

namespace tessera {

UIMenuItem* UIMenu_Rotate::CreatItem(const DataGameModeSave& chapter) {
  return UIMenuItem_Rotate::Creat(GetWorld(), mMenuItemParentPageOne, &chapter,
                                  [this](const DataGameModeSave& m) { SelectGameMode(m); });
}

// Replaces the base version rather than extending it, because that one also opens normal chapters
// by stars.
void UIMenu_Rotate::BeforeShow() {
  if (Navigator* nav = Navigator::Of(GetWorld())) nav->MusicIsNormal();
  UpdateMenuItemState();
  ResetList();
  UpdateStarAndDiamondNum();
}

void UIMenu_Rotate::UpdateMenuItemState() {
  for (UIMenuItem* item : uiMenuItemList) item->ShowState();
}

void UIMenu_Rotate::ShowLevelScreen(Navigator& nav) { nav.Open(ScreenId::levelRotate, true, this); }

}  // namespace tessera
