#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class ScrollView;
}

namespace tessera {

// Sits on a page's list and hands its drags to the pager too, so that a sideways swipe that begins on
// a list still pages. The pager is the nearest scroll view above the list.
class UIScrollEventSystemControl : public engine::Component,
                                   public engine::IBeginDragHandler,
                                   public engine::IDragHandler,
                                   public engine::IEndDragHandler {
  ENGINE_COMPONENT(UIScrollEventSystemControl)

 public:
  engine::ScrollView* mParentScrollRect = nullptr;

  void Awake() override;
  void OnBeginDrag(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnEndDrag(const engine::PointerEventData& data) override;
};

}  // namespace tessera
