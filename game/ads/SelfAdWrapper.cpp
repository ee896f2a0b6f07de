/*
 * Shows cross-promotion pictures from the shared SelfAd catalogue in dialogs of the scene, and
 * reports opening and closing through the AdBase event callback. Init has to come first: it stores
 * the canvas, looks for a ready dialog and hands the catalogue its configuration address.
 * ShowInterstitial then takes a picture from the catalogue and passes it to the dialog. The quit
 * path is static and uses no state of a wrapper instance.
 */
#include "game/ads/SelfAdWrapper.h"

#include <spdlog/spdlog.h>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/ads/SelfAd.h"
#include "game/ads/SelfAdDefine.h"
#include "game/ads/SelfAdInterstitial.h"
#include "game/ads/SelfAdQuitDialog.h"
#include "game/flow/UIDialog.h"

namespace tessera {

void SelfAdWrapper::Init(engine::SceneObject* go, AdConfig* conf, EventCallback callback) {
  // The events reach the mediator even before its configuration exists.
  AdBase::Init(go, conf, std::move(callback));
  canvasGo = go;
  if (go) {
    const auto found = go->GetComponentsInChildren<SelfAdInterstitial>(true);
    uiInterstitial = found.empty() ? nullptr : found.front();
    if (uiInterstitial) spdlog::info("SelfAdWrapper: interstitial {}", uiInterstitial->Object().Name());
  }
  selfAd = SelfAd::Instance(world_);
  if (selfAd) selfAd->Init(world_.Global<SelfAdDefine>().conf_url + "normal.conf");
}

void SelfAdWrapper::ShowBanner() { spdlog::info("SelfAdWrapper: no banner of its own"); }
void SelfAdWrapper::HideBanner() { spdlog::info("SelfAdWrapper: no banner of its own"); }

bool SelfAdWrapper::IsInterstitalLoaded() { return selfAd && selfAd->IsShowAd(); }

void SelfAdWrapper::ShowInterstitial() {
  spdlog::info("SelfAdWrapper: ShowInterstitial");
  std::shared_ptr<const SelfAdUnit> unit = selfAd ? selfAd->GetAvaiableAd("interstitial", true) : nullptr;
  // A dialog built here is kept for later calls. This happens before the picture test, so the
  // dialog is built even when the call then ends without a picture.
  if (!uiInterstitial) {
    spdlog::info("SelfAdWrapper: no interstitial in the scene; one is built from Prefabs/UIAdsWindow");
    uiInterstitial = UIDialog::Create<SelfAdInterstitial>(world_, canvasGo, "UIAdsWindow");
  }
  if (!unit) {
    spdlog::info("SelfAdWrapper: no cross-promotion picture is available");
    return;
  }
  if (!uiInterstitial) {
    spdlog::error("SelfAdWrapper: the template UIAdsWindow is missing; no interstitial");
    return;
  }
  uiInterstitial->SetAd(unit);
  // The callback holds the bare `this`, so the wrapper has to outlive the dialog's use of it.
  uiInterstitial->ShowAdInterstitial([this] {
    if (eventCallback) eventCallback(this, AdEvent::interstitial_closed);
  });
  if (eventCallback) eventCallback(this, AdEvent::interstitial_opened);
}

bool SelfAdWrapper::ShowSelfAdQuit(engine::World& world, engine::SceneObject* canvas) {
  SelfAd* selfAd = SelfAd::Instance(world);
  std::shared_ptr<const SelfAdUnit> unit = selfAd ? selfAd->GetAvaiableAd("quit", true) : nullptr;
  const auto dialogs =
      canvas ? canvas->GetComponentsInChildren<SelfAdQuitDialog>(true) : std::vector<SelfAdQuitDialog*>{};
  // Both tests come before front(), which is undefined on an empty vector.
  if (!unit || dialogs.empty()) return false;
  dialogs.front()->SetAd(unit);
  dialogs.front()->ShowQuitDialog();
  return true;
}

}  // namespace tessera
