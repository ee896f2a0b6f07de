#include "game/ui/UIHome.h"

#include <spdlog/spdlog.h>

#include "engine/ui/Button.h"
#include "game/ads/AdSdk.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/MenuScreens.h"
#include "game/ui/Navigator.h"
#include "game/ui/UIDaily.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenu_Rotate.h"
#include "game/ui/UIOption.h"
#include "game/ui/UITipDailyLogin.h"
#include "game/ui/UITipNoSave.h"
#include "game/ui/UITipShareUnlock.h"
#include "game/ui/UITipVideoOpen.h"
#include "game/ui/UITipVideoUnavailable.h"

namespace tessera {

void UIHome::Awake() {
  UIDialog::Awake();
  mRotateLock = Object().FindDeep("RotateLock");
  mRotateNew = Object().FindDeep("RotateNew");
  const std::pair<const char*, void (UIHome::*)()> buttons[] = {{"BtnPlay", &UIHome::Play},
                                                                {"BtnDaily", &UIHome::DailyTask},
                                                                {"BtnRotate", &UIHome::RotateMode},
                                                                {"BtnOption", &UIHome::Option},
                                                                {"BtnVideo", &UIHome::WatchAds}};
  for (const auto& [name, action] : buttons) {
    engine::SceneObject* o = Object().FindDeep(name);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button) {
      spdlog::warn("UIHome: no button {}", name);
      continue;
    }
    button->onClick.push_back([this, action = action] { (this->*action)(); });
  }
}

void UIHome::BeforeShow() {
  engine::World& world = GetWorld();
  if (Navigator* nav = Navigator::Of(world)) nav->MusicIsNormal();
  if (mRotateNew) mRotateNew->SetActive(false);
  const DataGameUser* user = DataGameUser::Instance(world);
  const bool shared = user && user->GetDataGameUser().shareTimes > 0;
  if (!shared) {
    if (mRotateLock) mRotateLock->SetActive(true);
    return;
  }
  if (mRotateLock) mRotateLock->SetActive(false);
  const DataGameProgress* progress = DataGameProgress::Instance(world);
  if (mRotateNew && progress && !progress->FirstRotateLevelWon()) mRotateNew->SetActive(true);
}

void UIHome::AfterShow() {
  UIDialog::AfterShow();
  engine::World& world = GetWorld();
  DataGameUser* user = DataGameUser::Instance(world);
  if (Navigator* nav = Navigator::Of(world)) {
    if (auto* notice = nav->Find<UITipNoSave>()) notice->ShowOnceIfNotSaving();
  }
  if (loginPending_) {
    StartCoroutine(ShowDailyLogin());
    return;
  }
  if (!user || !user->IsNewDay()) {
    if (AdSdk* ads = AdSdk::Instance(world)) ads->ShowSwitchMenuVideo();
    return;
  }
  mCanClick = false;
  loginPending_ = true;
  // Streak and login day, daily counter, today's three daily levels and the streak reward, in one save
  // before the pause: the dialog only shows what was granted.
  user->RunDailyRollover();
  StartCoroutine(ShowDailyLogin());
}

engine::Routine UIHome::ShowDailyLogin() {
  mCanClick = false;
  co_await engine::WaitForSeconds{kLoginDialogDelay};
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  const DataGameUser* user = DataGameUser::Instance(world);
  loginPending_ = false;
  if (nav && user) {
    if (auto* login = nav->Open<UITipDailyLogin>()) login->ShowDate(user->GetDataGameUser().continuousLoginTimes);
  }
  mCanClick = true;
}

void UIHome::Play() {
  if (!mCanClick) return;
  Navigator* nav = Navigator::Of(GetWorld());
  if (!nav) return;
  nav->SelectGameMode(GameMode::normal);
  Close(true, false, [this, nav] { nav->Open<UIMenu>(true, this); });
}

void UIHome::DailyTask() {
  if (!mCanClick) return;
  Navigator* nav = Navigator::Of(GetWorld());
  if (!nav) return;
  nav->SelectGameMode(GameMode::daily);
  Close(true, false, [this, nav] { nav->Open<UIDaily>(true, this); });
}

void UIHome::RotateMode() {
  if (!mCanClick) return;
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  const DataGameUser* user = DataGameUser::Instance(world);
  if (!nav) return;
  if (user && user->GetDataGameUser().shareTimes > 0) {
    nav->SelectGameMode(GameMode::rotate);
    Close(true, false, [this, nav] { nav->Open<UIMenu_Rotate>(true, this); });
  } else {
    nav->Open<UITipShareUnlock>();
  }
}

void UIHome::Option() {
  if (!mCanClick) return;
  if (Navigator* nav = Navigator::Of(GetWorld())) nav->Open<UIOption>();
}

void UIHome::WatchAds() {
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  AdSdk* ads = AdSdk::Instance(world);
  if (!nav || !ads) return;
  if (ads->canWatchVideo()) {
    if (!nav->IsShown<UITipVideoOpen>()) {
      nav->Open<UITipVideoOpen>();
      ads->ShowRewardedVideo();
    }
  } else if (!nav->IsShown<UITipVideoUnavailable>()) {
    nav->Open<UITipVideoUnavailable>();
  }
}

void UIHome::OpenRotateMode() {
  if (mRotateLock) mRotateLock->SetActive(false);
  if (mRotateNew) mRotateNew->SetActive(true);
}

void UIHome::DoClose() {
  if (!mCanClick) return;
  // Another visible dialog answers the back key itself.
  if (!menus::ShownAlone(*this)) return;
  if (AdSdk* ads = AdSdk::Instance(GetWorld())) ads->ShowQuit();
}

}  // namespace tessera
