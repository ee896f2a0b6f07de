/*
 * Opens the interstitial in two stages: ShowAdInterstitial activates it with its parts hidden, and
 * a frame later PictureRoutine loads the picture and a random tag, reveals the parts and plays the
 * opening tween. SetAd belongs before the call. If the picture fails, the dialog is hidden and the
 * callback still runs, so the caller is not left waiting.
 */
#include "game/ads/SelfAdInterstitial.h"

#include <spdlog/spdlog.h>

#include "engine/assets/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/uigfx/Image.h"
#include "game/ads/Utils.h"

namespace tessera {

void SelfAdInterstitial::ShowAdInterstitial(Callback cb) {
  closeCb = std::move(cb);
  if (Object().ActiveSelf()) return;
  Object().SetActive(true);
  for (engine::Component* part : std::initializer_list<engine::Component*>{uiAdImage, uiAdTag, uiCloseBtn}) {
    // Hidden until the new sprites are in place, so the picture and tag of an earlier showing do
    // not appear first.
    if (part) part->Object().SetActive(false);
  }
  StartCoroutine(PictureRoutine());
}

engine::Routine SelfAdInterstitial::PictureRoutine() {
  co_await engine::NextFrame{};
  // Without a unit the picture step is skipped, and the dialog still opens with its tag and close
  // button.
  if (adUnit && !ShowPicture()) {
    // A dialog with a broken picture is worse than none: it closes at once, telling the mediator.
    Object().SetActive(false);
    if (Callback cb = closeCb) cb();
    co_return;
  }
  // Indexes appTagName directly, so it must lie from 0 to size - 1, which is 0 to 2 for the
  // default list.
  const int index = Utils::GetRandomInt(GetWorld(), static_cast<int>(appTagName.size()));
  spdlog::info("SelfAdInterstitial tag {} of {}", index, appTagName.size());
  auto* assets = GetWorld().Service<engine::AssetStore>();
  // A tag that cannot be loaded does not stop the dialog; uiAdTag keeps the sprite it had.
  if (auto tag = assets ? assets->LoadPicture("Ads/" + appTagName[static_cast<std::size_t>(index)]) : nullptr) {
    if (uiAdTag) uiAdTag->SetSprite(engine::Sprite::Whole(std::move(tag), appTagName[static_cast<std::size_t>(index)]));
  }
  for (engine::Component* part : std::initializer_list<engine::Component*>{uiAdImage, uiAdTag, uiCloseBtn}) {
    if (part) part->Object().SetActive(true);
  }
  if (aniDialog) aniDialog->PlayForward();
}

void SelfAdInterstitial::Update() {
  const auto* input = GetWorld().Service<engine::Input>();
  // OnClose ignores calls while a close is under way, so repeated back presses start one close.
  if (input && input->BackPressed()) OnClose();
}

}  // namespace tessera
