#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Runs onClick when pressed and released over it. It takes the press even when not interactable,
// so a greyed-out button still shields what lies under it.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
  ENGINE_COMPONENT(Button)

 public:
  Button() = default;
  Button(const Button& o) : Component(o), interactable(o.interactable) {}

  bool interactable = true;
  // Bound in code; a copied button starts without them.
  std::vector<std::function<void()>> onClick;

  bool IsPressed() const { return pressed_; }
  // As if clicked: runs onClick when interactable, enabled and active.
  void Click();

  void OnPointerDown(const PointerEventData&) override { pressed_ = true; }
  void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
  void OnPointerClick(const PointerEventData&) override { Click(); }

 protected:
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
