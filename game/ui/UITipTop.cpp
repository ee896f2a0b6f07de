/*
 * Announces an opened chapter, closes itself after a wait, and lets its button lead out of the
 * result and game screens. SetDesc supplies the text, which GoToBtn later searches to choose the
 * destination.
 */
#include "game/ui/UITipTop.h"

#include "engine/ui/Button.h"
#include "engine/uigfx/Text.h"
#include "game/flow/Navigator.h"

namespace tessera {

void UITipTop::Awake() {
  UIDialog::Awake();
  if (engine::SceneObject* o = Object().FindDeep("Desc")) mDesc = o->GetComponent<engine::Text>();
  if (engine::SceneObject* o = Object().FindDeep("BtnGoTo")) {
    if (engine::SceneObject* label = o->Find("Label")) mBtnTxt = label->GetComponent<engine::Text>();
    if (auto* button = o->GetComponent<engine::Button>()) button->onClick.push_back([this] { GoToBtn(); });
  }
}

void UITipTop::SetDesc(const std::string& modename) {
  if (mDesc) mDesc->SetText(modename + "! Open Up!");
}

void UITipTop::BeforeShow() {
  const Navigator* nav = Navigator::Of(GetWorld());
  // In rotate mode the button only dismisses the notice, as GoToBtn stops after the close, hence
  // "OK" in place of "Play".
  if (mBtnTxt) mBtnTxt->SetText(nav && nav->Selected().gameMode == GameMode::rotate ? "OK" : "Play");
}

void UITipTop::AfterShow() { StartCoroutine(AutoClose()); }

engine::Routine UITipTop::AutoClose() {
  co_await engine::WaitForSeconds{4};
  Close(true, false, nullptr);
}

void UITipTop::GoToBtn() {
  Close(true, false, [this] {
    Navigator* nav = Navigator::Of(GetWorld());
    if (!nav || nav->Selected().gameMode == GameMode::rotate) return;
    UIDialog* score = nav->Find(ScreenId::tipScore);
    if (!score) return;
    // The destination depends on the wording SetDesc wrote: a name containing "Rotate" leads home,
    // any other to the menu. Renaming or translating the chapters changes this choice.
    const bool toHome = mDesc && mDesc->GetText().find("Rotate") != std::string::npos;
    // The screens close one after another, each from the callback of the one before: notice,
    // result, game, then the destination. The inner callbacks capture nav and toHome by value and
    // so do not need this dialog. A missing result or game screen ends the chain there.
    score->Close(true, false, [nav, toHome] {
      UIDialog* game = nav->Find(ScreenId::game);
      if (!game) return;
      game->Close(true, false, [nav, toHome] {
        UIDialog* home = nav->Find(ScreenId::home);
        if (toHome) {
          if (home) home->Show(true, nullptr, nullptr);
        } else {
          nav->Open(ScreenId::menu, true, home);
        }
      });
    });
  });
}

}  // namespace tessera
