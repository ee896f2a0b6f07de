/*
 * Helpers that menu screens call to wire the named children of a layout to code and to refresh the
 * counters and toggles they share. Each looks up its scene object or store when it is called, and
 * none keeps state of its own. A failed lookup does not stop the screen: the helper returns null
 * or an empty list, skips the step or shows zero.
 */
#include "game/ui/MenuScreens.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/uigfx/Text.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataSetting.h"
#include "game/flow/Navigator.h"

namespace tessera::menus {

engine::Text* TextAt(engine::SceneObject& root, const char* name) {
  engine::SceneObject* o = root.FindDeep(name);
  return o ? o->GetComponent<engine::Text>() : nullptr;
}

void Bind(engine::SceneObject& root, const char* name, std::function<void()> action) {
  engine::SceneObject* o = root.FindDeep(name);
  auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    spdlog::warn("{}: no button {}", root.Name(), name);
    return;
  }
  button->onClick.push_back(std::move(action));
}

// Pages are counted from 1 and the walk stops at the first number without a toggle: with Page1,
// Page2 and Page4 only the first two are wired. Each listener holds its own copy of `choose` and
// its page number.
std::vector<engine::Toggle*> PageToggles(engine::SceneObject& root, std::function<void(int, bool)> choose) {
  std::vector<engine::Toggle*> toggles;
  engine::SceneObject* holder = root.FindDeep("Toggles");
  if (!holder) return toggles;
  for (int page = 1;; ++page) {
    engine::SceneObject* o = holder->Find("Page" + std::to_string(page));
    auto* toggle = o ? o->GetComponent<engine::Toggle>() : nullptr;
    if (!toggle) break;
    toggle->onValueChanged.push_back([choose, page](bool on) { choose(page, on); });
    toggles.push_back(toggle);
  }
  return toggles;
}

// Index 0 is page 1, so page 2 of three gives off, on, off, and a page outside the list darkens
// them all. With a notifying setter the listeners from PageToggles would run `choose` again.
void LightPage(const std::vector<engine::Toggle*>& toggles, int page) {
  for (std::size_t i = 0; i < toggles.size(); ++i) toggles[i]->SetIsOnWithoutNotify(int(i) == page - 1);
}

bool ShownAlone(const UIDialog& screen) {
  const Navigator* nav = Navigator::Of(screen.GetWorld());
  return nav && nav->ShownAlone(screen);
}

void ClickSound(engine::World& world) {
  DataSetting* settings = DataSetting::Instance(world);
  Navigator* nav = Navigator::Of(world);
  if (nav && settings && settings->GetGameSound()) nav->PlayAudio("se_btnclick");
}

void ShowStarsAndDiamonds(engine::World& world, engine::Text* stars, engine::Text* diamonds) {
  const DataGameProgress* progress = DataGameProgress::Instance(world);
  const DataGameUser* user = DataGameUser::Instance(world);
  if (stars) stars->SetText(std::to_string(progress ? progress->NormalStars() : 0));
  if (diamonds) diamonds->SetText(std::to_string(user ? user->GetDataGameUser().Diamonds : 0));
}

void ShowOptions(engine::World& world) {
  if (Navigator* nav = Navigator::Of(world)) nav->Open(ScreenId::option);
}

}  // namespace tessera::menus
