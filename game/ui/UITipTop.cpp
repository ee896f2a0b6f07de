#include "game/ui/UITipTop.h"

#include "engine/ui/Button.h"
#include "engine/uigfx/Text.h"
#include "game/ui/Navigator.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIHome.h"
#include "game/ui/UIMenu.h"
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
  const Navigator* nav = Navigator::Of(GetWorld());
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
    UITipScore* score = nav->Find<UITipScore>();
    if (!score) return;
    const bool toHome = mDesc && mDesc->GetText().find("Rotate") != std::string::npos;
    score->Close(true, false, [nav, toHome] {
      UIGame* game = nav->Find<UIGame>();
      if (!game) return;
      game->Close(true, false, [nav, toHome] {
        UIHome* home = nav->Find<UIHome>();
        if (toHome) {
          if (home) home->Show(true, nullptr, nullptr);
        } else {
          nav->Open<UIMenu>(true, home);
        }
      });
    });
  });
}

}  // namespace tessera
