#pragma once

#include <string>
#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vec2.h"
#include "game/progress/Define.h"

namespace engine {
class ScrollView;
}

namespace tessera {

// Turns a horizontal scroll view of pages, each a vertical list, into a pager. Each touch is decided
// once, after 10 pixels, as paging or list scrolling; only the chosen scroll view moves. A sideways
// swipe moves one page at most, and the pager then eases onto the page.
class UIScrollControl : public engine::Component {
  ENGINE_COMPONENT(UIScrollControl)

 public:
  enum class Direction : int { none = 0, vertical = 1, horizontal = 2 };
  static constexpr float kDecideDistance = 10;
  static constexpr float kStartMoveSpeed = 0.25f;
  static constexpr float kStartDeceleration = 0.855f;

  Direction scrollMode = Direction::none;
  ScrollType mScrollType = ScrollType::both;
  engine::ScrollView* mHorizontalParentScrollRect = nullptr;
  std::vector<engine::ScrollView*> mVerticalChildrenScrollRect;
  bool scrollFlag = true;
  std::vector<float> horizontalPageArray;
  engine::Vec2 beginDragPosition{};
  engine::Vec2 endDragPosition{};
  int pageNum = 0;
  float horizontalMoveSpeed = kStartMoveSpeed;
  float verticalMoveSpeed = kStartDeceleration;

  // Layout: paths from this object to the pager and to each page's list, in page order.
  std::string pagerPath;
  std::vector<std::string> pagePaths;

  int currentPageIndex() const { return currentPageIndex_; }

  void Awake() override;
  void Update() override;
  // A touch cut off by hiding the screen is forgotten, so the next one starts fresh.
  void OnDisable() override;

  void setPageArray(int pagenum);
  void MoveToPageIndex(int index);
  void MoveToTop();
  void SetSwitch(bool parent, bool childre);
  void SwitchScrollRect();
  void DetermineScrollMode();

 private:
  int Clamp(int index) const;
  void ForgetTouch();
  // Whether a touch that begins at this pixel belongs to this pager (a dialog on top keeps its own).
  bool StartsOnPager(engine::Vec2 pixel) const;
  int currentPageIndex_ = 1;
  bool tracking_ = false;  // the touch going on began over the pager
};

// Layout settings: {"type": "UIScrollControl", "scrollType": "horizontal", "pager": "", "pages": [..]}.
void ApplyScrollControlSettings(UIScrollControl& control, const engine::LayoutJson& settings);

}  // namespace tessera
