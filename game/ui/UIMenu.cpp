/*
 * Builds one item for each chapter of its mode when it wakes, then refreshes the same items at
 * each show. Before a show, chapters are opened by stars first, so the items already draw the new
 * lock state. A tap on an open chapter closes the menu, and only the close callback selects the
 * chapter and opens the level screen. The mode name, the kind of item and the level screen are
 * virtual, so a derived menu reuses the rest.
 */
#include "game/ui/UIMenu.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/uigfx/Text.h"
#include "game/ads/AdSdk.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataSetting.h"
#include "game/ui/MenuScreens.h"
#include "game/flow/Navigator.h"
#include "game/ui/UIMenuItem.h"
#include "game/ui/UIScrollControl.h"

namespace tessera {

void UIMenu::Awake() {
  UIDialog::Awake();
  mStarNum = menus::TextAt(Object(), "StarNum");
  mDiamondNum = menus::TextAt(Object(), "DiamondNum");
  mMenuItemParentPageOne = Object().Find("Pager/Content/Page1/List");
  if (engine::SceneObject* pager = Object().Find("Pager")) mUIScrollControl = pager->GetComponent<UIScrollControl>();
  if (!mMenuItemParentPageOne || !mUIScrollControl) spdlog::error("{}: no list under Pager", Object().Name());
  toggleArray = menus::PageToggles(Object(), [this](int page, bool on) { MoveToPage(page, on); });
  menus::Bind(Object(), "BtnOption", [this] { Option(); });
  CreatMenuItem();
}

UIMenuItem* UIMenu::CreatItem(const DataGameModeSave& chapter) {
  return UIMenuItem::Creat(GetWorld(), mMenuItemParentPageOne, &chapter,
                           [this](const DataGameModeSave& m) { SelectGameMode(m); });
}

// Item i sits at y = -(20 + 150 * i), so the third is at -320, and three items make the list 490
// high. The position comes from the items made so far, so a chapter whose item fails leaves no
// gap. The loop takes references because each item keeps the address of its record.
void UIMenu::CreatMenuItem() {
  const DataGameProgress* progress = DataGameProgress::Instance(GetWorld());
  const auto* chapters = progress ? progress->GetDataGameModeList(ModeName()) : nullptr;
  if (!chapters || !mMenuItemParentPageOne) return;
  for (const DataGameModeSave& chapter : *chapters) {
    UIMenuItem* item = CreatItem(chapter);
    if (!item) continue;
    item->Object().SetAnchoredPosition({0, -kListTop - kItemStep * float(uiMenuItemList.size())});
    uiMenuItemList.push_back(item);
  }
  mMenuItemParentPageOne->SetSizeDelta(
      {mMenuItemParentPageOne->SizeDelta().x, 2 * kListTop + kItemStep * float(uiMenuItemList.size())});
}

// Chapters with a threshold of 0 or less are passed over. With thresholds 0, 10 and 25 and 12
// stars, the second chapter opens and the walk stops at the third.
void UIMenu::OpenChaptersByStars(int stars) {
  DataGameProgress* progress = DataGameProgress::Instance(GetWorld());
  const auto* chapters = progress ? progress->GetDataGameModeList("normal") : nullptr;
  if (!chapters) return;
  // The thresholds rise through the list: the first one not reached ends the walk.
  for (const DataGameModeSave& chapter : *chapters) {
    if (chapter.gameToUnLock <= 0) continue;
    if (stars < chapter.gameToUnLock) break;
    if (chapter.isLock) progress->OpenGameMode(chapter.gameModeName);
  }
}

void UIMenu::ResetList() {
  if (!mUIScrollControl) return;
  mUIScrollControl->setPageArray(1);
  mUIScrollControl->MoveToTop();
}

void UIMenu::BeforeShow() {
  engine::World& world = GetWorld();
  if (Navigator* nav = Navigator::Of(world)) nav->MusicIsNormal();
  const DataGameProgress* progress = DataGameProgress::Instance(world);
  OpenChaptersByStars(progress ? progress->NormalStars() : 0);
  for (UIMenuItem* item : uiMenuItemList) item->ShowState();
  ResetList();
  UpdateStarAndDiamondNum();
}

void UIMenu::AfterShow() {
  UIDialog::AfterShow();
  if (AdSdk* ads = AdSdk::Instance(GetWorld())) ads->ShowSwitchMenuVideo();
}

void UIMenu::Update() {
  if (BackKeyWentDown()) DoClose();
  // A swipe changes the page without touching the toggles, so they follow the pager each frame.
  if (mUIScrollControl) menus::LightPage(toggleArray, mUIScrollControl->currentPageIndex());
}

void UIMenu::DoClose() {
  if (menus::ShownAlone(*this)) Close(true, true, nullptr);
}

void UIMenu::ShowLevelScreen(Navigator& nav) { nav.Open(ScreenId::level, true, this); }

void UIMenu::SelectGameMode(const DataGameModeSave& chapter) {
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  if (!nav) return;
  menus::ClickSound(world);
  // The pointer is used only after the close, so the chapter record must still exist then.
  const DataGameModeSave* picked = &chapter;
  Close(true, false, [this, nav, picked] {
    nav->SelectChapter(picked);
    ShowLevelScreen(*nav);
  });
}

void UIMenu::Option() { menus::ShowOptions(GetWorld()); }

void UIMenu::MoveToPage(int page, bool isOn) {
  // Changing page also switches a toggle off; only the one going on moves the pager.
  if (!isOn || !mUIScrollControl) return;
  index = page;
  mUIScrollControl->MoveToPageIndex(page);
}

void UIMenu::UpdateStarAndDiamondNum() { menus::ShowStarsAndDiamonds(GetWorld(), mStarNum, mDiamondNum); }

}  // namespace tessera
