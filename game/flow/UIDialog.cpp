/*
 * Runs the sequence of showing and closing that dialogs share. Show activates the object and
 * reaches AfterShow at once or after ShowRoutine has waited for the tweens. Close reaches
 * AfterClose in the same way, which runs the callback, may reopen the previous dialog and then
 * hides this one. Awake gathers the tweens from aniDialogPaths, so the layout settings must be
 * applied before it runs.
 */
#include "game/flow/UIDialog.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace tessera {

void UIDialog::Awake() {
  BindCloseButton();
  StoreEvents& events = StoreEvents::Of(GetWorld());
  auto listen = [this](StoreEvent event) {
    return [this, event] {
      // A hidden dialog ignores the event, so its counts have to be refreshed when it is next
      // shown.
      if (Object().ActiveInHierarchy()) OnStoreChanged(event);
    };
  };
  walletChanged_ = StoreEvents::Subscription(events, StoreEvent::wallet, listen(StoreEvent::wallet));
  progressChanged_ = StoreEvents::Subscription(events, StoreEvent::progress, listen(StoreEvent::progress));
  aniDialog.clear();
  if (!aniDialogPaths) return;
  for (const std::string& path : *aniDialogPaths) {
    engine::SceneObject* holder = path.empty() ? &Object() : Object().Find(path);
    if (!holder) {
      spdlog::warn("UIDialog {}: no object '{}' for its opening animation", Object().Name(), path);
      continue;
    }
    // Takes each tweener on the object, whatever its derived type, so one path can add several.
    for (const auto& c : holder->Components()) {
      if (auto* tween = dynamic_cast<engine::Tweener*>(c.get())) aniDialog.push_back(tween);
    }
  }
}

void UIDialog::BindCloseButton() {
  engine::SceneObject* close = Object().FindDeep("BtnClose");
  auto* button = close ? close->GetComponent<engine::Button>() : nullptr;
  if (button) button->onClick.push_back([this] { DoClose(); });
}

void UIDialog::Update() {
  if (BackKeyWentDown()) DoClose();
}

bool UIDialog::BackKeyWentDown() const {
  const engine::Input* input = GetWorld().Service<engine::Input>();
  return input && input->BackPressed();
}

void UIDialog::Show(bool playAni, UIDialog* last, Callback callback) {
  uiLastDialog = last;
  cbDialogShow = std::move(callback);
  // The object must be active before ShowRoutine starts, since a hidden one cannot run it.
  Object().SetActive(true);
  BeforeShow();
  if (playAni && HasAnimation()) {
    StartCoroutine(ShowRoutine());
  } else {
    // Shown as the end of its animation, even if the last close played it back to the start.
    for (engine::Tweener* t : aniDialog) t->Sample(1);
    AfterShow();
  }
}

engine::Routine UIDialog::ShowRoutine() {
  float duration = 0;
  for (engine::Tweener* t : aniDialog) {
    t->SetEnabled(true);
    t->PlayForward();
    // The wait lasts as long as the slowest tween with its delay: 0.3 s without delay and 0.2 s
    // after 0.2 s give 0.4 s. An empty list waits 0 s.
    duration = std::max(duration, t->duration + t->delay);
  }
  spdlog::debug("UIDialog {} show duration = {}", Object().Name(), duration);
  co_await engine::WaitForSeconds{duration};
  AfterShow();
}

void UIDialog::Close(bool playAni, bool showlast, Callback callback) {
  // Both values are stored first because AfterClose reads them, possibly only after the closing
  // animation.
  ShowLast = showlast;
  cbDialogClose = std::move(callback);
  // A hidden dialog cannot run its close routine; it completes at once.
  if (playAni && HasAnimation() && Object().ActiveInHierarchy()) {
    StartCoroutine(CloseRoutine());
  } else {
    AfterClose();
  }
}

engine::Routine UIDialog::CloseRoutine() {
  float duration = 0;
  // The tweens start in the reverse of their opening order, but without waiting for each other.
  for (auto it = aniDialog.rbegin(); it != aniDialog.rend(); ++it) {
    (*it)->SetEnabled(true);
    (*it)->PlayReverse();
    duration = std::max(duration, (*it)->duration + (*it)->delay);
  }
  spdlog::debug("UIDialog {} close duration = {}", Object().Name(), duration);
  co_await engine::WaitForSeconds{duration};
  AfterClose();
}

void UIDialog::AfterShow() {
  if (cbDialogShow) cbDialogShow();
}

void UIDialog::AfterClose() {
  // A copy: the callback may show this dialog again and replace it.
  if (Callback close = cbDialogClose) close();
  // The previous dialog gets its own predecessor back, so the chain survives: if home led to menu
  // and menu to option, closing option shows menu with home still behind it.
  if (uiLastDialog && ShowLast) uiLastDialog->Show(true, uiLastDialog->uiLastDialog, nullptr);
  Object().SetActive(false);
}

void UIDialog::DoClose() { Close(true, true, nullptr); }

engine::SceneObject* UIDialog::Instantiate(engine::World& world, engine::SceneObject* parent,
                                           const std::string& prefabName) {
  auto* layouts = world.Service<engine::LayoutLoader>();
  if (!layouts) {
    spdlog::error("UIDialog::Create {}: no layouts in this world", prefabName);
    return nullptr;
  }
  engine::SceneObject* copy = layouts->Instantiate("Prefabs/" + prefabName, parent);
  if (!copy) return nullptr;
  copy->SetLocalPosition({0, 0});
  copy->SetLocalScale(1);
  copy->SetSizeDelta({0, 0});
  return copy;
}

void ApplyDialogSettings(UIDialog& dialog, const engine::LayoutJson& settings) {
  auto it = settings.find("aniDialog");
  if (it == settings.end()) return;
  if (!it->is_array()) {
    spdlog::error("Layout: \"aniDialog\" of a dialog must be a list of object paths");
    return;
  }
  // The list is created even when it stays empty, because its presence alone makes HasAnimation
  // true.
  dialog.aniDialogPaths.emplace();
  for (const auto& path : *it) {
    // Entries that are not strings are skipped: ["Panel", 5, ""] leaves "Panel" and the dialog
    // itself.
    if (path.is_string()) dialog.aniDialogPaths->push_back(path.get<std::string>());
  }
}

}  // namespace tessera
