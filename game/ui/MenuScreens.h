#pragma once

#include <functional>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {
class Text;
class Toggle;
class World;
}  // namespace engine

namespace tessera {
class UIDialog;
}

namespace tessera::menus {

// What the chapter menus and the level selections share.

engine::Text* TextAt(engine::SceneObject& root, const char* name);
// Binds the button named `name` under `root`; a missing one is logged.
void Bind(engine::SceneObject& root, const char* name, std::function<void()> action);
// The page toggles "Toggles/Page1", "Toggles/Page2", ... in page order, each told to `choose`.
std::vector<engine::Toggle*> PageToggles(engine::SceneObject& root, std::function<void(int page, bool on)> choose);
// Lights the toggle of `page` (from 1) and darkens the others, without telling anyone.
void LightPage(const std::vector<engine::Toggle*>& toggles, int page);
// The back key belongs to a screen only while no other dialog is open under the canvas.
bool ShownAlone(const UIDialog& screen);
void ClickSound(engine::World& world);
// The star total and the wallet's diamonds, in the screen's two counters.
void ShowStarsAndDiamonds(engine::World& world, engine::Text* stars, engine::Text* diamonds);
// The options dialog, over the screen.
void ShowOptions(engine::World& world);

}  // namespace tessera::menus
