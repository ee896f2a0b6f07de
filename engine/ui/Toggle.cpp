/*
 * A click flips the value through SetIsOn, which stores it and updates the checkmark object before
 * calling the handlers, so a handler already sees the new state.
 */
#include "engine/ui/Toggle.h"

#include <spdlog/spdlog.h>

#include "engine/scene/SceneObject.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  // Looping over a copy lets a handler add or remove handlers without invalidating the iteration.
  const std::vector<std::function<void(bool)>> handlers = onValueChanged;
  for (const auto& h : handlers) {
    if (h) h(on);
  }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheckmark();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (interactable && IsActiveAndEnabled()) SetIsOn(!isOn_);
}

void Toggle::ShowCheckmark() {
  if (checkmark.empty()) return;
  if (SceneObject* mark = Object().Find(checkmark)) {
    mark->SetActive(isOn_);
  } else {
    spdlog::warn("Toggle on '{}': no checkmark '{}' under it", Object().Path(), checkmark);
  }
}

}  // namespace engine
