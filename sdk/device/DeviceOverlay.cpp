/*
 * Draws the simulated phone's ads and share sheet as ordinary scene objects. Build creates every
 * layer once and hides it; the Show methods fill in the texts, store the callbacks and activate a
 * layer, and the matching close or end method hides it and reports back. Update drives the video's
 * clock and answers a back press that the input callback has recorded. The layer pointers are used
 * without null checks, so Build must have run, through Awake, before any other method that touches
 * them.
 */
#include "sdk/device/DeviceOverlay.h"

#include <cmath>
#include <utility>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/uigfx/Image.h"
#include "engine/uigfx/Text.h"

namespace sdk {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

constexpr float kWidth = 720;
constexpr float kHeight = 1280;
constexpr float kBannerHeight = 100;

// With equal anchors, size is the box's own size. With anchors apart it is added to the parent's
// extent on that axis, so the banner's {0, 100} between x anchors 0 and 1 is as wide as the parent
// and 100 high.
SceneObject* Box(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
                 Color color) {
  SceneObject* o = parent.GetWorld().CreateObject(name, &parent);
  engine::RectLayout rect;
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.anchoredPosition = pos;
  rect.sizeDelta = size;
  o->SetRect(rect);
  auto* image = o->AddComponent<engine::Image>("white");
  image->color = color;
  return o;
}

SceneObject* Stretch(SceneObject& parent, const char* name, Color color) {
  return Box(parent, name, {0, 0}, {1, 1}, {}, {}, color);
}

engine::Text* Label(SceneObject& parent, const char* name, Vec2 pos, Vec2 size, float fontSize, Color color) {
  SceneObject* o = parent.GetWorld().CreateObject(name, &parent);
  engine::RectLayout rect;
  rect.anchoredPosition = pos;
  rect.sizeDelta = size;
  o->SetRect(rect);
  auto* text = o->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->color = color;
  text->wrap = true;
  return text;
}

engine::Button* ButtonOn(SceneObject& o, std::function<void()> action) {
  auto* button = o.AddComponent<engine::Button>();
  button->onClick.push_back(std::move(action));
  return button;
}

}  // namespace

// Looks only at direct children of the root, where Get puts the overlay. A destroyed object can
// still be in that list, so it is skipped and Get makes a new overlay.
DeviceOverlay* DeviceOverlay::Find(engine::World& world) {
  for (const auto& child : world.Root().Children()) {
    if (child->Name() != kObjectName || child->IsDestroyed()) continue;
    if (auto* overlay = child->GetComponent<DeviceOverlay>()) return overlay;
  }
  return nullptr;
}

DeviceOverlay& DeviceOverlay::Get(engine::World& world) {
  if (DeviceOverlay* existing = Find(world)) return *existing;
  SceneObject* root = world.CreateObject(kObjectName);
  engine::RectLayout rect;
  rect.sizeDelta = {kWidth, kHeight};
  root->SetRect(rect);
  // The 720 by 1280 layout comes out as 7.2 by 12.8 world units.
  root->SetLocalScale(0.01f);  // canvas units, as the game's canvas
  return *root->AddComponent<DeviceOverlay>();
}

void DeviceOverlay::Awake() {
  Build();
  if (auto* input = GetWorld().Service<engine::Input>()) {
    // While a layer is up the press is claimed with true but only noted, and the next Update acts
    // on it. With nothing up, false leaves the key to the game.
    input->SetBackTaker([this] {
      if (!Busy()) return false;
      backPending_ = true;
      return true;
    });
  }
}

void DeviceOverlay::OnDestroy() {
  // The callback captures this, so it must not outlive the overlay.
  if (auto* input = GetWorld().Service<engine::Input>()) input->SetBackTaker(nullptr);
}

void DeviceOverlay::AnswerBack() {
  if (interstitial_->ActiveSelf()) {
    // The share sheet has no branch here: Busy still claims the key for it, and the press is then
    // dropped.
    CloseInterstitial();
  } else if (video_->ActiveSelf() && videoWatched_ >= videoLength_) {
    EndVideo(true);
  }
}

void DeviceOverlay::Build() {
  SceneObject& root = Object();
  const Color ink{0.1f, 0.1f, 0.12f, 1};
  const Color paper{0.97f, 0.97f, 0.95f, 1};

  banner_ =
      Box(root, "DeviceBanner", {0, 0}, {1, 0}, {0, kBannerHeight / 2}, {0, kBannerHeight}, Color::Rgba8(250, 214, 92));
  bannerText_ = Label(*banner_, "Label", {}, {680, 80}, 28, ink);
  banner_->SetActive(false);

  // Full-screen layers take every press, so no touch reaches the game beneath (a drag of a piece
  // included) while they are up.
  interstitial_ = Stretch(root, "DeviceInterstitial", Color{0, 0, 0, 0.85f});
  ButtonOn(*interstitial_, [] {});
  SceneObject* card = Box(*interstitial_, "AdBody", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {600, 900}, paper);
  ButtonOn(*card, [this] {
    if (onInterstitialClick_) onInterstitialClick_();
  });
  SceneObject* picture =
      Box(*card, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {520, 520}, Color::Rgba8(72, 126, 214));
  // The picture lies over the card; taking it out of hit testing lets a press on it reach the
  // card's click handler.
  picture->GetComponent<engine::Image>()->raycastTarget = false;
  Label(*picture, "Caption", {}, {480, 200}, 44, paper)->SetText("Test ad\nTap to learn more");
  Label(*card, "Kind", {0, 390}, {560, 60}, 34, ink)->SetText("Advertisement");
  interstitialText_ = Label(*card, "Label", {0, -300}, {560, 160}, 30, ink);
  SceneObject* close = Box(*interstitial_, "BtnAdClose", {1, 1}, {1, 1}, {-70, -70}, {90, 90}, paper);
  Label(*close, "Label", {}, {90, 90}, 44, ink)->SetText("X");
  ButtonOn(*close, [this] { CloseInterstitial(); });
  interstitial_->SetActive(false);

  video_ = Stretch(root, "DeviceVideo", Color{0.02f, 0.02f, 0.03f, 1});
  ButtonOn(*video_, [] {});
  SceneObject* screen =
      Box(*video_, "Screen", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {680, 380}, Color::Rgba8(40, 62, 110));
  screen->GetComponent<engine::Image>()->raycastTarget = false;
  videoTitle_ = Label(*screen, "Label", {}, {640, 200}, 34, paper);
  Box(*video_, "Track", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {680, 12}, Color{1, 1, 1, 0.25f});
  progress_ = Box(*video_, "Progress", {0.5f, 0.5f}, {0.5f, 0.5f}, {-340, -160}, {0, 12}, Color::Rgba8(250, 214, 92));
  // Moves the pivot to the left edge, so the bar stays fixed at x = -340, where the track begins,
  // and grows to the right as RefreshVideo widens it.
  progress_->SetRect([&] {
    engine::RectLayout r = progress_->Rect();
    r.pivot = {0, 0.5f};
    return r;
  }());
  countdown_ = Label(*video_, "Countdown", {0, -240}, {680, 80}, 36, paper);
  SceneObject* videoClose = Box(*video_, "BtnVideoClose", {1, 1}, {1, 1}, {-110, -70}, {170, 80}, Color{1, 1, 1, 0.2f});
  videoClose_ = Label(*videoClose, "Label", {}, {170, 80}, 30, paper);
  // The same button skips or closes: in a 15 second video, a press at 6 seconds reports (6, false)
  // and one at the end reports (15, true).
  ButtonOn(*videoClose, [this] { EndVideo(videoWatched_ >= videoLength_); });
  video_->SetActive(false);

  shareSheet_ = Stretch(root, "DeviceShareSheet", Color{0, 0, 0, 0.6f});
  ButtonOn(*shareSheet_, [] {});
  SceneObject* sheet = Box(*shareSheet_, "Sheet", {0, 0}, {1, 0}, {0, 260}, {0, 520}, paper);
  SceneObject* bar = Box(*sheet, "Bar", {0, 1}, {1, 1}, {0, -50}, {0, 100}, Color::Rgba8(59, 89, 152));
  Label(*bar, "Title", {}, {680, 80}, 36, paper)->SetText("Share on Facebook");
  shareLink_ = Label(*sheet, "Link", {0, 60}, {640, 160}, 30, ink);
  Label(*sheet, "Status", {0, -120}, {640, 80}, 30, Color::Rgba8(90, 90, 96))->SetText("Posting...");
  shareSheet_->SetActive(false);
}

void DeviceOverlay::ShowBanner(const void* owner, const std::string& label, float fromTop) {
  // The owner is only an identity to compare in HideBanner and is never dereferenced.
  bannerOwner_ = owner;
  bannerText_->SetText(label);
  engine::RectLayout rect = banner_->Rect();
  if (fromTop < 0) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.anchoredPosition = {0, kBannerHeight / 2};
  } else {
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    // The position is that of the strip's centre, measured upwards: fromTop 90 gives -90 - 50 =
    // -140, so the strip covers 90 to 190 units below the top.
    rect.anchoredPosition = {0, -fromTop - kBannerHeight / 2};
  }
  banner_->SetRect(rect);
  banner_->SetActive(true);
  // Moves the overlay behind its siblings in order, so it is drawn over top-level objects added
  // since it was created.
  Object().SetAsLastSibling();
}

void DeviceOverlay::HideBanner(const void* owner) {
  // A hide from an owner whose banner has been replaced is ignored, so it cannot take down the
  // newer owner's banner.
  if (owner != bannerOwner_) return;
  bannerOwner_ = nullptr;
  banner_->SetActive(false);
}

bool DeviceOverlay::BannerShown() const { return banner_->ActiveSelf(); }

bool DeviceOverlay::Busy() const {
  // The share sheet counts as well, which is what keeps the back key from the game while a post is
  // under way.
  return interstitial_->ActiveSelf() || video_->ActiveSelf() || shareSheet_->ActiveSelf();
}

void DeviceOverlay::ShowShareSheet(const std::string& url) {
  shareLink_->SetText(url);
  shareSheet_->SetActive(true);
  Object().SetAsLastSibling();
}

void DeviceOverlay::HideShareSheet() { shareSheet_->SetActive(false); }

bool DeviceOverlay::ShareSheetShown() const { return shareSheet_->ActiveSelf(); }

void DeviceOverlay::ShowInterstitial(const std::string& label, std::function<void()> onClick,
                                     std::function<void()> onClose) {
  interstitialText_->SetText(label);
  onInterstitialClick_ = std::move(onClick);
  onInterstitialClose_ = std::move(onClose);
  interstitial_->SetActive(true);
  Object().SetAsLastSibling();
}

void DeviceOverlay::CloseInterstitial() {
  // Makes a repeated close harmless: the layer is inactive after the first, so the handler runs
  // once per showing.
  if (!interstitial_->ActiveSelf()) return;
  interstitial_->SetActive(false);
  onInterstitialClick_ = nullptr;
  // The handler may show the next ad at once.
  if (auto done = std::exchange(onInterstitialClose_, nullptr)) done();
}

void DeviceOverlay::ShowVideo(const std::string& label, double seconds, bool rewarded, double stopsAt,
                              std::function<void(double, bool)> onEnd) {
  videoTitle_->SetText(label);
  // A negative length becomes 0, and such a video counts as over from the start.
  videoLength_ = seconds > 0 ? seconds : 0;
  videoWatched_ = 0;
  videoStopsAt_ = stopsAt;
  videoRewarded_ = rewarded;
  onVideoEnd_ = std::move(onEnd);
  video_->SetActive(true);
  Object().SetAsLastSibling();
  RefreshVideo();
}

void DeviceOverlay::Update() {
  // The flag is cleared before it is acted on, so one press is answered once.
  if (std::exchange(backPending_, false)) AnswerBack();
  if (!video_->ActiveSelf()) return;
  // Clamped to the length, so the "over" tests hold exactly at the end. A video that reaches it
  // stays up until the player closes it.
  videoWatched_ = std::min(videoLength_, videoWatched_ + GetWorld().Clock().DeltaTime());
  // With stopsAt 7.5 in a 15 second video, the first frame at or past 7.5 ends it as not
  // completed. A value above the length is never reached because of the clamp.
  if (videoStopsAt_ > 0 && videoWatched_ >= videoStopsAt_) {
    EndVideo(false);
    return;
  }
  RefreshVideo();
}

void DeviceOverlay::RefreshVideo() {
  const bool over = videoWatched_ >= videoLength_;
  // Rounds up, so 10.8 seconds left reads as 11 and 0 appears only at the end. The tiny
  // subtraction absorbs floating-point noise: 5.0000000001 left shows 5, not 6.
  const int left = static_cast<int>(std::ceil(videoLength_ - videoWatched_ - 1e-9));
  if (videoRewarded_) {
    countdown_->SetText(over ? "Reward earned" : "Reward in " + std::to_string(left) + " s");
  } else {
    countdown_->SetText(over ? "" : "Video ends in " + std::to_string(left) + " s");
  }
  videoClose_->SetText(over ? "Close" : "Skip");
  engine::RectLayout r = progress_->Rect();
  // 680 is the track's width: 6 of 15 seconds gives 272. A zero length would divide by zero, so it
  // shows a full bar.
  r.sizeDelta.x = videoLength_ > 0 ? static_cast<float>(680 * videoWatched_ / videoLength_) : 680;
  progress_->SetRect(r);
}

void DeviceOverlay::EndVideo(bool completed) {
  if (!video_->ActiveSelf()) return;
  // The layer is hidden and the stored callback emptied before the call, so a handler that starts
  // another video at once keeps that video's layer and callback.
  video_->SetActive(false);
  if (auto done = std::exchange(onVideoEnd_, nullptr)) done(videoWatched_, completed);
}

}  // namespace sdk
