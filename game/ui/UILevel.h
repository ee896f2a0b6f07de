#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/flow/UIDialog.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace tessera {

class UILevelItem;
class UIScrollControl;

// The 60 levels of the chapter being browsed, on three pages of 20. It opens on the page of the
// first open level; an open or finished level starts in the game screen.
class UILevel : public UIDialog {
  ENGINE_COMPONENT(UILevel)

 public:
  static constexpr int kLevels = 60;
  static constexpr int kPerPage = 20;
  static constexpr int kPages = kLevels / kPerPage;
  static constexpr int kColumns = 4;
  static constexpr float kColumnStep = 160;
  static constexpr float kRowStep = 170;
  static constexpr float kListTop = 20;

  std::vector<UILevelItem*> uiLevelItemList;
  engine::Text* uiLevelTitle = nullptr;
  engine::Text* mStarNum = nullptr;
  engine::Text* mDiamondNum = nullptr;
  engine::SceneObject* mLevelItemParentPageOne = nullptr;
  engine::SceneObject* mLevelItemParentPageTwo = nullptr;
  engine::SceneObject* mLevelItemParentPageThree = nullptr;
  UIScrollControl* mUIScrollControl = nullptr;
  std::vector<engine::Toggle*> toggleArray;
  int index = 1;
  // Shown for a moment when the chosen level's line does not decode; the selection stays.
  engine::SceneObject* mNotice = nullptr;
  engine::Text* mNoticeText = nullptr;
  static constexpr float kNoticeSeconds = 2.5f;

  void Awake() override;
  void Update() override;
  void BeforeShow() override;
  void AfterShow() override;
  void DoClose() override;
  void OnStoreChanged(StoreEvent) override { UpdateStarAndDiamondNum(); }

  void CreatLevelItem();
  void SelectGameLevel(int gamelevelid);
  void Option();
  void MoveToPage1(bool isOn) { MoveToPage(1, isOn); }
  void MoveToPage2(bool isOn) { MoveToPage(2, isOn); }
  void MoveToPage3(bool isOn) { MoveToPage(3, isOn); }
  void MoveToPage4(bool isOn) { MoveToPage(4, isOn); }
  void UpdateStarAndDiamondNum();
  void ShowNotice(const std::string& text);

  // The page that holds the first open level of the chapter being browsed (1 when all are finished).
  int StartPage() const;

 protected:
  virtual const char* ItemTemplate() const { return "UILevelItem"; }
  void MoveToPage(int page, bool isOn);

 private:
  engine::Routine HideNotice();
  engine::RoutineScheduler::Id noticeRoutine_ = 0;
};

}  // namespace tessera
