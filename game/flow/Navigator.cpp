/*
 * Keeps one Navigator pointer per world and opens screens by id: ScreenInfo turns the id into a
 * class name, the derived controller finds the object, and its ShowScreen does the showing.
 */
#include "game/flow/Navigator.h"

#include "engine/scene/World.h"

namespace tessera {

namespace {
struct NavigatorSlot {
  Navigator* navigator = nullptr;
};
}  // namespace

Navigator* Navigator::Of(engine::World& world) { return world.Global<NavigatorSlot>().navigator; }

void Navigator::Install(engine::World& world, Navigator* navigator) {
  world.Global<NavigatorSlot>().navigator = navigator;
}

UIDialog* Navigator::Find(ScreenId id) const {
  engine::SceneObject* object = FindScreenObject(ScreenInfo(id).className);
  return object ? object->GetComponent<UIDialog>() : nullptr;
}

UIDialog* Navigator::Open(ScreenId id, bool playAni, UIDialog* last, Callback callback) {
  UIDialog* screen = Find(id);
  if (screen) ShowScreen(*screen, playAni, last, std::move(callback));
  return screen;
}

// Asks for the whole hierarchy, so a screen under a hidden parent is not shown.
bool Navigator::IsShown(ScreenId id) const {
  const UIDialog* screen = Find(id);
  return screen && screen->Object().ActiveInHierarchy();
}

}  // namespace tessera
