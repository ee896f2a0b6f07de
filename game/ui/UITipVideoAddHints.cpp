#include "game/ui/UITipVideoAddHints.h"

#include <spdlog/spdlog.h>

#include "game/ads/AdSdk.h"
#include "game/app/UIControl.h"
#include "game/ui/MenuScreens.h"
#include "game/ui/UITipVideoOpen.h"
#include "game/ui/UITipVideoUnavailable.h"

namespace tessera {

namespace {
bool Visible(const UIDialog* dialog) { return dialog && dialog->Object().ActiveInHierarchy(); }
}  // namespace

void UITipVideoAddHints::Awake() {
  UIDialog::Awake();
  menus::Bind(Object(), "BtnWatch", [this] { WatchAds(); });
}

void UITipVideoAddHints::WatchAds() {
  Close(true, false, [this] {
    engine::World& world = GetWorld();
    UIControl* c = UIControl::gUIControl(world);
    AdSdk* ads = AdSdk::Instance(world);
    if (!c) return;
    const bool can = ads && ads->canWatchVideo();
    if (can) {
      if (!Visible(c->uiTipVideoOpen)) {
        c->ShowTipVideoOpen(true, nullptr, nullptr);
        spdlog::info("AdSdk.Instance.canWatchVideo: {}", can);
        ads->ShowRewardedVideo();
      }
    } else if (!Visible(c->uiTipVideoUnavailable)) {
      c->ShowTipVideoUnavailable(true, nullptr, nullptr);
      spdlog::info("AdSdk.Instance.canWatchVideo: {}", can);
    }
  });
}

}  // namespace tessera
