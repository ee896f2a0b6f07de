#include "game/ui/UITipTop.h"

#include "engine/ui/Button.h"
#include "engine/uigfx/Text.h"
#include "game/app/UIControl.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIHome.h"
#include "game/ui/UITipScore.h"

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
  UIControl* c = UIControl::gUIControl(GetWorld());
  if (mBtnTxt) mBtnTxt->SetText(c && c->gameMode == GameMode::rotate ? "OK" : "Play");
}

void UITipTop::AfterShow() { StartCoroutine(AutoClose()); }

engine::Routine UITipTop::AutoClose() {
  co_await engine::WaitForSeconds{4};
  Close(true, false, nullptr);
}

void UITipTop::GoToBtn() {
  Close(true, false, [this] {
    UIControl* c = UIControl::gUIControl(GetWorld());
    if (!c || c->gameMode == GameMode::rotate || !c->uitipscore) return;
    const bool toHome = mDesc && mDesc->GetText().find("Rotate") != std::string::npos;
    c->uitipscore->Close(true, false, [c, toHome] {
      if (!c->uigame) return;
      c->uigame->Close(true, false, [c, toHome] {
        if (toHome) {
          if (c->uihome) c->uihome->Show(true, nullptr, nullptr);
        } else {
          c->ShowMenu(true, c->uihome, nullptr);
        }
      });
    });
  });
}

}  // namespace tessera
