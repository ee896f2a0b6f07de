#include "game/ui/UIHome.h"

#include <spdlog/spdlog.h>

#include "engine/ui/Button.h"
#include "game/ads/AdSdk.h"
#include "game/app/UIControl.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/UITipDailyLogin.h"
#include "game/ui/UITipNoSave.h"
#include "game/ui/UITipVideoOpen.h"
#include "game/ui/UITipVideoUnavailable.h"

namespace tessera {

namespace {
bool Visible(const UIDialog* dialog) { return dialog && dialog->Object().ActiveInHierarchy(); }
}  // namespace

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
  if (UIControl* c = UIControl::gUIControl(world)) c->MusicIsNormal();
  if (mRotateNew) mRotateNew->SetActive(false);
  const DataGameUser* user = DataGameUser::Instance(world);
  const bool shared = user && user->GetDataGameUser().shareTimes > 0;
  if (!shared) {
    if (mRotateLock) mRotateLock->SetActive(true);
    return;
  }
  if (mRotateLock) mRotateLock->SetActive(false);
  const DataGameProgress* progress = DataGameProgress::Instance(world);
  const auto* rotate = progress ? progress->GetDataGameModeList("rotate") : nullptr;
  const DataGameLevelSave* first =
      rotate && !rotate->empty() && !rotate->front().levels.empty() ? &rotate->front().levels.front() : nullptr;
  if (mRotateNew && first && first->levelState != LevelState::isFinish) mRotateNew->SetActive(true);
}

void UIHome::AfterShow() {
  UIDialog::AfterShow();
  engine::World& world = GetWorld();
  DataGameUser* user = DataGameUser::Instance(world);
  if (UIControl* c = UIControl::gUIControl(world); c && c->uiTipNoSave) c->uiTipNoSave->ShowOnceIfNotSaving();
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
  UIControl* c = UIControl::gUIControl(world);
  const DataGameUser* user = DataGameUser::Instance(world);
  loginPending_ = false;
  if (c && c->uiTipDailyLogin && user) {
    c->ShowTipDailyLogin(true, nullptr, nullptr);
    c->uiTipDailyLogin->ShowDate(user->GetDataGameUser().continuousLoginTimes);
  }
  mCanClick = true;
}

void UIHome::Play() {
  if (!mCanClick) return;
  UIControl* c = UIControl::gUIControl(GetWorld());
  if (!c) return;
  c->gameMode = GameMode::normal;
  Close(true, false, [this, c] { c->ShowMenu(true, this, nullptr); });
}

void UIHome::DailyTask() {
  if (!mCanClick) return;
  UIControl* c = UIControl::gUIControl(GetWorld());
  if (!c) return;
  c->gameMode = GameMode::daily;
  Close(true, false, [this, c] { c->ShowDaily(true, this, nullptr); });
}

void UIHome::RotateMode() {
  if (!mCanClick) return;
  engine::World& world = GetWorld();
  UIControl* c = UIControl::gUIControl(world);
  const DataGameUser* user = DataGameUser::Instance(world);
  if (!c) return;
  if (user && user->GetDataGameUser().shareTimes > 0) {
    c->gameMode = GameMode::rotate;
    Close(true, false, [this, c] { c->ShowMenuRotate(true, this, nullptr); });
  } else {
    c->ShowTipShareUnlock(true, nullptr, nullptr);
  }
}

void UIHome::Option() {
  if (!mCanClick) return;
  if (UIControl* c = UIControl::gUIControl(GetWorld())) c->ShowOption(true, nullptr, nullptr);
}

void UIHome::WatchAds() {
  engine::World& world = GetWorld();
  UIControl* c = UIControl::gUIControl(world);
  AdSdk* ads = AdSdk::Instance(world);
  if (!c || !ads) return;
  if (ads->canWatchVideo()) {
    if (!Visible(c->uiTipVideoOpen)) {
      c->ShowTipVideoOpen(true, nullptr, nullptr);
      ads->ShowRewardedVideo();
    }
  } else if (!Visible(c->uiTipVideoUnavailable)) {
    c->ShowTipVideoUnavailable(true, nullptr, nullptr);
  }
}

void UIHome::OpenRotateMode() {
  if (mRotateLock) mRotateLock->SetActive(false);
  if (mRotateNew) mRotateNew->SetActive(true);
}

void UIHome::DoClose() {
  if (!mCanClick) return;
  UIControl* c = UIControl::gUIControl(GetWorld());
  if (!c || !c->canvas) return;
  // Another visible dialog answers the back key itself.
  if (c->canvas->GetComponentsInChildren<UIDialog>().size() != 1) return;
  if (AdSdk* ads = AdSdk::Instance(GetWorld())) ads->ShowQuit();
}

}  // namespace tessera
