#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// An on/off switch flipped by a click. `checkmark` names a descendant (a path from this object) that
// is shown while the toggle is on.
class Toggle : public Component, public IPointerClickHandler {
  ENGINE_COMPONENT(Toggle)

 public:
  Toggle() = default;
  Toggle(const Toggle& o) : Component(o), interactable(o.interactable), checkmark(o.checkmark), isOn_(o.isOn_) {}

  bool interactable = true;
  std::string checkmark;
  // Bound in code; a copied toggle starts without them.
  std::vector<std::function<void(bool)>> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Tells onValueChanged only when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEventData&) override;

 protected:
  void Awake() override { ShowCheckmark(); }

 private:
  void ShowCheckmark();
  bool isOn_ = false;
};

}  // namespace engine
