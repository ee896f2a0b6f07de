/*
 * Decides for each touch whether it pages sideways or scrolls a list, then moves the pager to its
 * page over several frames. While a finger is down, DetermineScrollMode measures the drag and
 * switches off the scroll view that lost. On release it picks the target page and clears the touch
 * state. Update does the easing, but only while no direction is locked in, so it does not pull
 * against the finger. Page numbers start at 1, while the page and list arrays start at 0.
 */
#include "game/ui/UIScrollControl.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollView.h"

namespace tessera {

namespace {
// Only real changes: switching a scroll view off ends its drag, which must not happen every frame.
void Switch(engine::ScrollView* view, bool on) {
  if (view && view->Enabled() != on) view->SetEnabled(on);
}
}  // namespace

void UIScrollControl::Awake() {
  // Views that are already set win over the layout paths; with no pager path the pager is looked
  // for on this object.
  if (!mHorizontalParentScrollRect) {
    engine::SceneObject* pager = pagerPath.empty() ? &Object() : Object().Find(pagerPath);
    mHorizontalParentScrollRect = pager ? pager->GetComponent<engine::ScrollView>() : nullptr;
    if (!mHorizontalParentScrollRect) spdlog::error("UIScrollControl {}: no pager '{}'", Object().Path(), pagerPath);
  }
  if (mVerticalChildrenScrollRect.empty()) {
    for (const std::string& path : pagePaths) {
      engine::SceneObject* page = Object().Find(path);
      auto* list = page ? page->GetComponent<engine::ScrollView>() : nullptr;
      if (list) {
        mVerticalChildrenScrollRect.push_back(list);
      } else {
        spdlog::error("UIScrollControl {}: no page list '{}'", Object().Path(), path);
      }
    }
  }
  // The pager moves only sideways and the lists only up and down. The scroll type can then stop
  // one of the two altogether.
  if (engine::ScrollView* pager = mHorizontalParentScrollRect) {
    pager->vertical = false;
    if (mScrollType == ScrollType::vertical) pager->horizontal = false;
  }
  for (engine::ScrollView* list : mVerticalChildrenScrollRect) {
    list->horizontal = false;
    if (mScrollType == ScrollType::horizontal) list->vertical = false;
  }
  currentPageIndex_ = 1;
  horizontalPageArray.clear();
  // Three pages are the starting value; an owner with another count calls setPageArray again, as
  // the chapter menu does with 1.
  setPageArray(3);
}

void UIScrollControl::setPageArray(int pagenum) {
  if (pagenum < 1) {
    spdlog::warn("UIScrollControl {}: {} pages asked for; one page instead", Object().Path(), pagenum);
    pagenum = 1;
  }
  pageNum = pagenum;
  horizontalPageArray.clear();
  // One page has no sideways target; its entry only keeps the pager running for the lists.
  if (pagenum == 1) {
    horizontalPageArray.push_back(0);
    return;
  }
  // Spreads the pages evenly over the normalized range: three pages give 0, 0.5 and 1. A single
  // page would divide by zero, hence its own branch above.
  for (int i = 0; i < pagenum; ++i) horizontalPageArray.push_back(float(i) / float(pagenum - 1));
}

// With three pages, 0 becomes 1 and 4 becomes 3. Update clamps again because setPageArray can
// lower the count below the current page.
int UIScrollControl::Clamp(int index) const { return std::max(1, std::min(index, pageNum)); }

// Only sets the target and restarts the easing; the pager itself moves in Update.
void UIScrollControl::MoveToPageIndex(int index) {
  horizontalMoveSpeed = kStartMoveSpeed;
  currentPageIndex_ = Clamp(index);
  MoveToTop();
}

void UIScrollControl::MoveToTop() {
  for (engine::ScrollView* list : mVerticalChildrenScrollRect) {
    list->SetVerticalNormalizedPosition(1);
    // Without this, speed left from a fling could carry the list away from the top again.
    list->StopMovement();
  }
}

void UIScrollControl::SetSwitch(bool parent, bool childre) {
  Switch(mHorizontalParentScrollRect, parent);
  for (engine::ScrollView* list : mVerticalChildrenScrollRect) Switch(list, childre);
}

void UIScrollControl::SwitchScrollRect() {
  switch (scrollMode) {
    case Direction::none:
      SetSwitch(true, true);
      break;
    case Direction::vertical:
      SetSwitch(false, true);
      break;
    case Direction::horizontal:
      SetSwitch(true, false);
      break;
  }
}

// With no event system or no pager there is nothing to test against, so the touch is accepted.
// Otherwise the topmost object hit must be the pager or lie inside it.
bool UIScrollControl::StartsOnPager(engine::Vec2 pixel) const {
  const auto* events = GetWorld().Service<engine::EventSystem>();
  if (!events || !mHorizontalParentScrollRect) return true;
  const engine::SceneObject* hit = events->RaycastTopmost(pixel);
  const engine::SceneObject& pager = mHorizontalParentScrollRect->Object();
  return hit && (hit == &pager || pager.IsAncestorOf(*hit));
}

void UIScrollControl::DetermineScrollMode() {
  const engine::Input* input = GetWorld().Service<engine::Input>();
  if (!input) return;
  const engine::Touch* touch = input->FirstTouch();
  const bool touchDown =
      touch && touch->phase != engine::TouchPhase::Ended && touch->phase != engine::TouchPhase::Canceled;
  const bool down = input->GetMouseButton(0) || touchDown;
  const bool up = input->GetMouseButtonUp(0) || (touch && touch->phase == engine::TouchPhase::Ended);
  const engine::Vec2 pointer = touch ? touch->position : input->MousePosition();

  // A zero beginDragPosition means that no touch is pending. A touch that began elsewhere stores
  // its position here, so this test fails until release and sliding onto the pager later does not
  // start a drag.
  if (down && !tracking_ && beginDragPosition == engine::Vec2{}) {
    tracking_ = StartsOnPager(pointer);
    if (!tracking_) beginDragPosition = pointer;  // marks the foreign touch until its release
  }
  if (down && scrollFlag && tracking_) {
    if (beginDragPosition == engine::Vec2{}) beginDragPosition = pointer;
    endDragPosition = pointer;
    const float dx = std::abs(endDragPosition.x - beginDragPosition.x);
    const float dy = std::abs(endDragPosition.y - beginDragPosition.y);
    // A drag of 12 across and 5 down becomes paging; 10 by 10 is a tie and stays open until one
    // side leads. Clearing scrollFlag locks the choice for the rest of the touch.
    if (dx >= kDecideDistance || dy >= kDecideDistance) {
      if (dx > dy) {
        scrollMode = Direction::horizontal;
        scrollFlag = false;
      } else if (dx < dy) {
        scrollMode = Direction::vertical;
        scrollFlag = false;
      }
    }
    // Runs while undecided too: on a touch's first frame the mode is none, which turns back on the
    // view that the previous touch had switched off.
    SwitchScrollRect();
  }
  if (up) {
    if (tracking_) {
      endDragPosition = pointer;
      if (scrollMode == Direction::vertical) verticalMoveSpeed = kStartDeceleration;
      if (scrollMode == Direction::horizontal) {
        horizontalMoveSpeed = kStartMoveSpeed;
        // A finger moving left, say from x 300 to 200, brings the next page. The clamp keeps a
        // swipe past either end on the same page, and the distance does not matter, so a swipe
        // moves one page at most.
        const int next = endDragPosition.x < beginDragPosition.x ? currentPageIndex_ + 1 : currentPageIndex_ - 1;
        currentPageIndex_ = Clamp(next);
        MoveToTop();
      }
    }
    // Also ends a touch that began elsewhere, which frees beginDragPosition for the next one.
    ForgetTouch();
  }
}

void UIScrollControl::ForgetTouch() {
  scrollMode = Direction::none;
  scrollFlag = true;
  tracking_ = false;
  beginDragPosition = {};
  endDragPosition = {};
}

void UIScrollControl::OnDisable() {
  ForgetTouch();
  // The mode is none by now, so both kinds of scroll view are switched on again and neither stays
  // off when the screen returns.
  SwitchScrollRect();
}

void UIScrollControl::Update() {
  if (horizontalPageArray.empty()) return;
  DetermineScrollMode();
  // Once a direction is locked the scroll views follow the finger alone; easing resumes after the
  // release.
  if (!scrollFlag) return;
  const float dt = static_cast<float>(GetWorld().Clock().DeltaTime());
  if (horizontalMoveSpeed < 1) horizontalMoveSpeed += dt;
  engine::ScrollView* pager = mHorizontalParentScrollRect;
  if (pager && pageNum > 1) {
    const float target = horizontalPageArray[std::size_t(Clamp(currentPageIndex_) - 1)];
    const float from = pager->HorizontalNormalizedPosition();
    // Each frame covers this share of the distance left: from 0 towards 0.5 at 0.25, the first
    // step reaches 0.125. The share grows with time from 0.25 to 1 in about 0.75 seconds, and at 1
    // the pager lands exactly on the page.
    const float t = std::clamp(horizontalMoveSpeed, 0.0f, 1.0f);
    pager->SetHorizontalNormalizedPosition(from + (target - from) * t);
  }
  // After a vertical release the rate falls from 0.855 to about 0.05 in roughly 0.8 seconds, and
  // the current page's list receives it each frame.
  if (verticalMoveSpeed > 0.05f) verticalMoveSpeed -= dt;
  const int page = Clamp(currentPageIndex_);
  // There can be fewer lists than pages, so a page without one is skipped.
  if (page <= int(mVerticalChildrenScrollRect.size())) {
    mVerticalChildrenScrollRect[std::size_t(page - 1)]->decelerationRate = verticalMoveSpeed;
  }
}

// Must run before Awake, which reads the scroll type and both paths. A missing key leaves its
// field alone, and a scroll type that is unknown or not a string is logged and changes nothing.
void ApplyScrollControlSettings(UIScrollControl& control, const engine::LayoutJson& settings) {
  if (auto it = settings.find("scrollType"); it != settings.end()) {
    const std::string type = it->is_string() ? it->get<std::string>() : std::string();
    if (type == "vertical") {
      control.mScrollType = ScrollType::vertical;
    } else if (type == "horizontal") {
      control.mScrollType = ScrollType::horizontal;
    } else if (type == "both") {
      control.mScrollType = ScrollType::both;
    } else {
      spdlog::error("Layout: UIScrollControl \"scrollType\" must be vertical, horizontal or both; both is used");
    }
  }
  if (auto it = settings.find("pager"); it != settings.end() && it->is_string())
    control.pagerPath = it->get<std::string>();
  if (auto it = settings.find("pages"); it != settings.end() && it->is_array()) {
    for (const auto& p : *it) {
      // Entries that are not strings are skipped, and paths are added to those already present.
      if (p.is_string()) control.pagePaths.push_back(p.get<std::string>());
    }
  }
}

}  // namespace tessera
