/*
 * Wires the dialog's widgets by scene name, opens the store link on a tap, loads the cached
 * picture and runs the close. SetAd must come before the dialog is shown, since both the picture
 * and the tap read adUnit. A scene may lack a widget: lookups then give null, and the code here
 * tests for that. Closing is a coroutine, with closing_ marking it as under way.
 */
#include "game/ads/SelfAdDialog.h"

#include <spdlog/spdlog.h>

#include "engine/assets/AssetStore.h"
#include "engine/platform/LinkOpener.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/uigfx/Image.h"

namespace tessera {

namespace {
// Null both when no object has that name and when the object lacks the component.
template <class T>
T* Find(engine::SceneObject& root, const char* name) {
  engine::SceneObject* o = root.FindDeep(name);
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void SelfAdDialog::Awake() {
  if (engine::SceneObject* content = Content()) aniDialog = content->GetComponent<engine::Tweener>();
  uiAdImage = Find<engine::Image>(Object(), "AdImage");
  uiAdTag = Find<engine::Image>(Object(), "AdTag");
  uiCloseBtn = Find<engine::Button>(Object(), "BtnClose");
  if (uiCloseBtn) uiCloseBtn->onClick.push_back([this] { OnClose(); });
  if (auto* picture = Find<engine::Button>(Object(), "AdImage")) picture->onClick.push_back([this] { OnAdClick(); });
}

engine::SceneObject* SelfAdDialog::Content() { return Object().FindDeep("Content"); }

void SelfAdDialog::SetAd(std::shared_ptr<const SelfAdUnit> unit) {
  spdlog::info("{} SetAd {}", TypeName(), unit ? unit->assetName : "(none)");
  adUnit = std::move(unit);
}

void SelfAdDialog::OnAdClick() {
  if (!adUnit) return;
  auto* links = GetWorld().Service<engine::LinkOpener>();
  if (!links || !links->Open(adUnit->url)) spdlog::warn("{}: the link {} was not opened", TypeName(), adUnit->url);
}

void SelfAdDialog::OnClose() {
  // A second press during the closing tween would otherwise start a second routine and run closeCb
  // twice.
  if (closing_ || !IsShowing()) return;
  StartCoroutine(CloseRoutine());
}

bool SelfAdDialog::IsShowing() const { return Object().ActiveSelf(); }

bool SelfAdDialog::ShowPicture() {
  if (!adUnit) return false;
  std::string address = adUnit->texutre;
  if (address.find("file:///") == std::string::npos) address = "file:///" + address;
  auto* assets = GetWorld().Service<engine::AssetStore>();
  auto picture = assets ? assets->LoadPicture(address) : nullptr;
  if (!picture) {
    spdlog::warn("{}: the picture {} cannot be shown", TypeName(), address);
    return false;
  }
  // The result tells whether the picture loaded; without an image widget it is still true.
  if (uiAdImage) uiAdImage->SetSprite(engine::Sprite::Whole(std::move(picture), adUnit->assetName));
  return true;
}

engine::Routine SelfAdDialog::CloseRoutine() {
  closing_ = true;
  if (aniDialog) {
    aniDialog->PlayReverse();
    // The wait covers the tween's delay as well: 0.1 and 0.3 seconds make 0.4. Without a tween the
    // dialog closes at once.
    co_await engine::WaitForSeconds{aniDialog->delay + aniDialog->duration};
  }
  closing_ = false;
  // The copy keeps the running callback alive if it replaces closeCb. It runs before the dialog is
  // hidden, so IsShowing is still true inside it.
  if (Callback cb = closeCb) cb();
  Object().SetActive(false);
}

}  // namespace tessera
