/*
 * Closes this dialog on BtnWatch and leaves the rest to the callback handed to Close, which opens
 * either the video notice, followed by the rewarded video, or the unavailable notice.
 */
#include "game/ui/UITipVideoAddHints.h"

#include <spdlog/spdlog.h>

#include "game/ads/AdSdk.h"
#include "game/ui/MenuScreens.h"
#include "game/flow/Navigator.h"

namespace tessera {

void UITipVideoAddHints::Awake() {
  UIDialog::Awake();
  menus::Bind(Object(), "BtnWatch", [this] { WatchAds(); });
}

void UITipVideoAddHints::WatchAds() {
  Close(true, false, [this] {
    engine::World& world = GetWorld();
    Navigator* nav = Navigator::Of(world);
    AdSdk* ads = AdSdk::Instance(world);
    if (!nav) return;
    // A null ads counts as no video, so the player still gets the unavailable notice.
    const bool can = ads && ads->canWatchVideo();
    if (can) {
      // If the notice is already shown, no second video is started either.
      if (!nav->IsShown(ScreenId::tipVideoOpen)) {
        nav->Open(ScreenId::tipVideoOpen);
        spdlog::info("AdSdk.Instance.canWatchVideo: {}", can);
        ads->ShowRewardedVideo();
      }
    } else if (!nav->IsShown(ScreenId::tipVideoUnavailable)) {
      nav->Open(ScreenId::tipVideoUnavailable);
      spdlog::info("AdSdk.Instance.canWatchVideo: {}", can);
    }
  });
}

}  // namespace tessera
