/*
 * Connects the two audio switches to the stored settings and the navigator, and keeps the share
 * group up to date. Awake finds the controls, and Start then loads the stored values into them.
 * From there each change goes two ways: into the settings, so it is remembered, and to the
 * navigator, so it takes effect. The share group is checked before each show and again when the
 * wallet changes.
 */
#include "game/ui/UIOption.h"

#include <spdlog/spdlog.h>

#include "engine/ui/Toggle.h"
#include "game/ads/AdSdk.h"
#include "game/progress/DataSetting.h"
#include "game/social/FBSdk.h"
#include "game/ui/MenuScreens.h"
#include "game/flow/Navigator.h"
#include "game/ui/ResultDialogs.h"

namespace tessera {

namespace {
engine::Toggle* ToggleAt(engine::SceneObject& root, const char* name) {
  engine::SceneObject* o = root.FindDeep(name);
  return o ? o->GetComponent<engine::Toggle>() : nullptr;
}
}  // namespace

void UIOption::Awake() {
  UIDialog::Awake();
  ToggleSound = ToggleAt(Object(), "ToggleSound");
  ToggleMusic = ToggleAt(Object(), "ToggleMusic");
  mCanShare = Object().FindDeep("CanShare");
  mCannotShare = Object().FindDeep("CannotShare");
  menus::Bind(Object(), "BtnShare", [this] { FBShare(); });
}

void UIOption::Start() {
  const DataSetting* settings = DataSetting::Instance(GetWorld());
  // The handler comes first: a stored value that differs from the layout's runs it once.
  if (ToggleSound) {
    ToggleSound->onValueChanged.push_back([this](bool on) { ClickToggleSound(on); });
    // Without a settings store both switches start on.
    ToggleSound->SetIsOn(settings ? settings->GetGameSound() : true);
    spdlog::info("ToggleSound is {}", ToggleSound->IsOn());
  }
  if (ToggleMusic) {
    ToggleMusic->onValueChanged.push_back([this](bool on) { ClickToggleMusic(on); });
    ToggleMusic->SetIsOn(settings ? settings->GetGameMusic() : true);
    spdlog::info("ToggleMusic is {}", ToggleMusic->IsOn());
  }
}

void UIOption::BeforeShow() {
  // The group for a share that is not possible stays hidden; only mCanShare is updated after this.
  if (mCannotShare) mCannotShare->SetActive(false);
  UpdateBtnState();
}

void UIOption::AfterShow() {
  UIDialog::AfterShow();
  if (AdSdk* ads = AdSdk::Instance(GetWorld())) ads->ShowSwitchMenuVideo();
}

// Also runs when Start sets the toggle, not only on a tap. Store and navigator are checked
// separately, so either still gets the value when the other is absent.
void UIOption::ClickToggleSound(bool isOn) {
  spdlog::info("ToggleSound is {}", isOn);
  engine::World& world = GetWorld();
  if (DataSetting* settings = DataSetting::Instance(world)) settings->SetGameSound(isOn);
  if (Navigator* nav = Navigator::Of(world)) nav->SetGameSound(isOn);
}

void UIOption::ClickToggleMusic(bool isOn) {
  spdlog::info("ToggleMusic is {}", isOn);
  engine::World& world = GetWorld();
  if (DataSetting* settings = DataSetting::Instance(world)) settings->SetGameMusic(isOn);
  if (Navigator* nav = Navigator::Of(world)) nav->SetGameMusic(isOn);
}

void UIOption::FBShare() {
  // The share group is not touched here; a wallet event refreshes it through OnStoreChanged.
  if (FBSdk* fb = FBSdk::Instance(GetWorld())) fb->Share();
}

void UIOption::UpdateBtnState() { results::ShowShareGroup(GetWorld(), mCanShare); }

}  // namespace tessera
