#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  // A handler may close the dialog, and this button with it, or rebind the list.
  const std::vector<std::function<void()>> handlers = onClick;
  for (const auto& h : handlers) {
    if (h) h();
  }
}

}  // namespace engine
