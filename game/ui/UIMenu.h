#pragma once

#include <vector>

#include "game/progress/DataGameModeSave.h"
#include "game/flow/UIDialog.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace tessera {

class Navigator;
class UIMenuItem;
class UIScrollControl;

// The chapters of the normal mode in one scrolling list, with the star total and diamonds. Chapters
// whose star threshold has been reached open when the menu is shown; an open chapter leads to its
// level selection.
class UIMenu : public UIDialog {
  ENGINE_COMPONENT(UIMenu)

 public:
  static constexpr float kItemStep = 150;  // rows of the list, top to top
  static constexpr float kListTop = 20;

  engine::Text* mStarNum = nullptr;
  engine::Text* mDiamondNum = nullptr;
  engine::SceneObject* mMenuItemParentPageOne = nullptr;
  std::vector<UIMenuItem*> uiMenuItemList;
  UIScrollControl* mUIScrollControl = nullptr;
  std::vector<engine::Toggle*> toggleArray;
  int index = 1;

  void Awake() override;
  void Update() override;
  void BeforeShow() override;
  void AfterShow() override;
  void DoClose() override;
  void OnStoreChanged(StoreEvent) override { UpdateStarAndDiamondNum(); }

  void CreatMenuItem();
  void SelectGameMode(const DataGameModeSave& chapter);
  void Option();
  void MoveToPage1(bool isOn) { MoveToPage(1, isOn); }
  void MoveToPage2(bool isOn) { MoveToPage(2, isOn); }
  void UpdateStarAndDiamondNum();

 protected:
  virtual const char* ModeName() const { return "normal"; }
  virtual UIMenuItem* CreatItem(const DataGameModeSave& chapter);
  virtual void ShowLevelScreen(Navigator& nav);
  // Normal chapters open by themselves once the star total reaches their threshold.
  void OpenChaptersByStars(int stars);
  void MoveToPage(int page, bool isOn);
  // One list page, scrolled to its top.
  void ResetList();
};

}  // namespace tessera
