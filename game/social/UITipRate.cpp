/*
 * Runs the rating dialog from star tap to thank-you gift. Awake collects the toggles and connects
 * them, BeforeShow clears them, and a toggle switched on leads through StarMark to RateController
 * and then to the gift. Both ways out end in onClickCallback, after the gift or directly from
 * CloseDialog.
 */
#include "game/social/UITipRate.h"

#include <spdlog/spdlog.h>

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/social/RateController.h"
#include "game/flow/LevelRun.h"
#include "game/flow/Navigator.h"

namespace tessera {

void UITipRate::Awake() {
  UIDialog::Awake();
  if (engine::SceneObject* o = Object().FindDeep("BtnLater")) {
    if (auto* button = o->GetComponent<engine::Button>()) button->onClick.push_back([this] { CloseDialog(); });
  }
  if (engine::SceneObject* stars = Object().FindDeep("Stars")) {
    for (const auto& child : stars->Children()) {
      if (auto* toggle = child->GetComponent<engine::Toggle>()) mStars.push_back(toggle);
    }
  }
  init = false;
  AttachStars();
}

// Called from Awake and again before each showing; `init` keeps the handlers from being added
// twice, which would rate twice per tap.
void UITipRate::AttachStars() {
  if (init) return;
  if (mStars.size() != 5) {
    spdlog::warn("UITipRate: {} star toggles instead of 5; the stars do nothing", mStars.size());
    return;
  }
  void (UITipRate::*const handlers[])(bool) = {&UITipRate::StarOne, &UITipRate::StarTow, &UITipRate::StarThree,
                                               &UITipRate::StarFour, &UITipRate::StarFive};
  for (std::size_t i = 0; i < 5; ++i) {
    mStars[i]->onValueChanged.push_back([this, handler = handlers[i]](bool on) { (this->*handler)(on); });
  }
  init = true;
}

void UITipRate::BeforeShow() {
  AttachStars();
  // The handlers ignore these "off" changes.
  for (engine::Toggle* star : mStars) star->SetIsOn(false);
}

void UITipRate::StarMark(int num) {
  spdlog::info("Starnum: {}", num);
  // The rating and the gift wait in the callback given to Close, and the caller's callback waits
  // in turn for the gift.
  Close(true, false, [this, num] {
    engine::World& world = GetWorld();
    if (RateController* rate = RateController::Instance(world)) rate->Rate(num);
    GiftOffer thanks = LevelRun(world).GrantRatingThanks(kThanksHints);
    thanks.then = [this] {
      // Calls a copy, so the callback may replace onClickCallback while it runs.
      if (Callback then = onClickCallback) then();
    };
    if (Navigator* nav = Navigator::Of(world)) nav->OfferGift(thanks);
  });
}

void UITipRate::CloseDialog() {
  Close(true, true, nullptr);
  if (Callback then = onClickCallback) then();
}

}  // namespace tessera
