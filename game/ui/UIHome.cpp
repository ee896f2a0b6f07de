/*
 * Runs the home screen: its buttons pick a game mode and lead on to the menus, and each show
 * checks whether a new day has begun. BeforeShow sets the rotate badges from the share count, then
 * AfterShow either asks for the menu-switch video or runs the day's rollover and starts
 * ShowDailyLogin. While that routine waits, mCanClick holds back the mode and option buttons and
 * the back key, and loginPending_ remembers that the dialog is still due. Store events can unlock
 * the rotate mode while the screen is open.
 */
#include "game/ui/UIHome.h"

#include <spdlog/spdlog.h>

#include "engine/ui/Button.h"
#include "game/ads/AdSdk.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/MenuScreens.h"
#include "game/flow/Navigator.h"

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
  // A button missing from the layout is logged and skipped, so the others still work.
  for (const auto& [name, action] : buttons) {
    engine::SceneObject* o = Object().FindDeep(name);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button) {
      spdlog::warn("UIHome: no button {}", name);
      continue;
    }
    // The init-capture copies the member pointer out of the structured binding, so the handler
    // doesn't depend on the loop variable once the loop has ended.
    button->onClick.push_back([this, action = action] { (this->*action)(); });
  }
}

// The two badges exclude each other. With shareTimes at 0 the lock shows and the new badge stays
// off; with 1 or more the lock goes, and the new badge shows until a first rotate level is won.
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
    nav->NoticeIfNotSaving();
  }
  // Tested before IsNewDay: the flag means the rollover has already run and just the dialog is
  // owed, so this path restarts the pause without granting anything again.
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
  // Cleared after the wait rather than before it, so a pause that is cut short leaves the flag set
  // and AfterShow starts the routine again.
  loginPending_ = false;
  if (nav && user) {
    nav->ShowLoginStreak(user->GetDataGameUser().continuousLoginTimes);
  }
  mCanClick = true;
}

void UIHome::Play() {
  if (!mCanClick) return;
  Navigator* nav = Navigator::Of(GetWorld());
  if (!nav) return;
  nav->SelectGameMode(GameMode::normal);
  // The mode is selected before closing, so it is already in place when the callback opens the
  // next screen.
  Close(true, false, [this, nav] { nav->Open(ScreenId::menu, true, this); });
}

void UIHome::DailyTask() {
  if (!mCanClick) return;
  Navigator* nav = Navigator::Of(GetWorld());
  if (!nav) return;
  nav->SelectGameMode(GameMode::daily);
  Close(true, false, [this, nav] { nav->Open(ScreenId::daily, true, this); });
}

void UIHome::RotateMode() {
  if (!mCanClick) return;
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  const DataGameUser* user = DataGameUser::Instance(world);
  if (!nav) return;
  // Without a share, the hint opens over home: the screen isn't closed and the selected mode stays
  // as it was.
  if (user && user->GetDataGameUser().shareTimes > 0) {
    nav->SelectGameMode(GameMode::rotate);
    Close(true, false, [this, nav] { nav->Open(ScreenId::menuRotate, true, this); });
  } else {
    nav->Open(ScreenId::tipShareUnlock);
  }
}

void UIHome::Option() {
  if (!mCanClick) return;
  if (Navigator* nav = Navigator::Of(GetWorld())) nav->Open(ScreenId::option);
}

void UIHome::WatchAds() {
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  AdSdk* ads = AdSdk::Instance(world);
  if (!nav || !ads) return;
  if (ads->canWatchVideo()) {
    // While the dialog is already up, another tap neither opens it again nor requests a second
    // video.
    if (!nav->IsShown(ScreenId::tipVideoOpen)) {
      nav->Open(ScreenId::tipVideoOpen);
      ads->ShowRewardedVideo();
    }
  } else if (!nav->IsShown(ScreenId::tipVideoUnavailable)) {
    nav->Open(ScreenId::tipVideoUnavailable);
  }
}

void UIHome::OnStoreChanged(StoreEvent event) {
  const DataGameUser* user = DataGameUser::Instance(GetWorld());
  const bool shared = user && user->GetDataGameUser().shareTimes > 0;
  // The active lock doubles as the "not opened yet" mark. The wallet event that finds the first
  // share turns the lock off, so later wallet events don't light the new badge again.
  if (event == StoreEvent::wallet && shared && mRotateLock && mRotateLock->ActiveSelf()) OpenRotateMode();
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
