/*
 * Runs the game's screens: finds them under the canvas, builds deferred ones on demand, and shows
 * them with their sounds. Awake must come first, as it sets the canvas and gives the screen fields
 * their owner; Start then publishes the controller in the world, prepares the saves, closes
 * screens and opens home. After that, Update turns finished videos and shares into gifts. The Show
 * methods go through ShowNamed and ShowScreen, while the Offer and Announce methods show a window
 * first and then fill it. The selected chapter, level and mode live here and are handed out and
 * taken back as one value.
 */
#include "game/app/UIControl.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/AppLifecycle.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ads/AdSdk.h"
#include "game/ads/SelfAdInterstitial.h"
#include "game/ads/SelfAdQuitDialog.h"
#include "game/flow/LevelRun.h"
#include "game/flow/ScreenTable.h"
#include "game/level/DataLevelCsv.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataSetting.h"
#include "game/progress/GameSaveData.h"
#include "game/social/FBSdk.h"
#include "game/social/RateController.h"
#include "game/social/UITipRate.h"
#include "game/ui/UIDaily.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIHome.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevel_Rotate.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenu_Rotate.h"
#include "game/ui/UIOption.h"
#include "game/ui/UIQuitWindow.h"
#include "game/ui/UITipDailyLogin.h"
#include "game/ui/UITipDragGuide.h"
#include "game/ui/UITipGetGift.h"
#include "game/ui/UITipLock.h"
#include "game/ui/UITipNoDiamond.h"
#include "game/ui/UITipNoSave.h"
#include "game/ui/UITipQuit.h"
#include "game/ui/UITipRotateGuide.h"
#include "game/ui/UITipScore.h"
#include "game/ui/UITipScore_Rotate.h"
#include "game/ui/UITipShareUnlock.h"
#include "game/ui/UITipTop.h"
#include "game/ui/UITipUnlock.h"
#include "game/ui/UITipVideoAddHints.h"
#include "game/ui/UITipVideoOpen.h"
#include "game/ui/UITipVideoUnavailable.h"

namespace tessera {

namespace {
// Kept in the world rather than in a plain static, so the controller is looked up through the
// world it belongs to.
struct ControlStatic {
  UIControl* instance = nullptr;
};

// A null dialog counts as not shown, which lets callers pass the result of IfBuilt directly.
bool Shown(const UIDialog* dialog) { return dialog && dialog->Object().ActiveInHierarchy(); }

// Without settings the answer is no, so no chime plays, although Start switches the audio sources
// on in the same case.
bool SoundOn(engine::World& world) {
  DataSetting* settings = DataSetting::Instance(world);
  return settings && settings->GetGameSound();
}
}  // namespace

// Null before the controller's Start and again after its OnDestroy, so callers must test it.
UIControl* UIControl::gUIControl(engine::World& world) { return world.Global<ControlStatic>().instance; }

engine::SceneObject* ScreenFieldBase::Resolve() const {
  if (resolved_ || !owner_ || !owner_->canvas) return object_;
  // Marked before the search, so a screen missing from the scene is searched for and logged here
  // once, not at each use. Before Awake has set an owner with a canvas the mark stays off, and a
  // later call can still succeed.
  resolved_ = true;
  object_ = owner_->ScreenObject(name_, true);
  return object_;
}

engine::SceneObject* ScreenFieldBase::ResolveIfBuilt() const {
  if (resolved_ || !owner_ || !owner_->canvas) return object_;
  // Asks without building first. A screen whose layout is still deferred gives null and stays
  // unresolved, so the question can be asked again each frame and finds the screen once something
  // else has built it.
  return owner_->ScreenObject(name_, false) ? Resolve() : nullptr;
}

// Finds the component once and then answers from the stored pointer. This builds a deferred
// screen; use IfBuilt where a look should not cost that. If the object lacks the component nothing
// is stored, so the error is logged at each call.
template <class T>
T* ScreenField<T>::get() const {
  if (!screen_) {
    engine::SceneObject* object = Resolve();
    screen_ = object ? object->GetComponent<T>() : nullptr;
    if (object && !screen_) spdlog::error("UIControl: the object '{}' has no {} on it", name_, name_);
  }
  return screen_;
}

// For questions such as "is it open?": a screen that was never built cannot be open, so null is
// answer enough and the layout stays deferred.
template <class T>
T* ScreenField<T>::IfBuilt() const {
  return ResolveIfBuilt() ? get() : nullptr;
}

// The bodies of get and IfBuilt are in this source file, so other files can link to them only for
// the types named here. A new screen type needs a line here, its header above and a place in the
// list in Awake.
template class ScreenField<UILogin>;
template class ScreenField<UIHome>;
template class ScreenField<UIMenu>;
template class ScreenField<UIMenu_Rotate>;
template class ScreenField<UILevel>;
template class ScreenField<UILevel_Rotate>;
template class ScreenField<UIGame>;
template class ScreenField<UIOption>;
template class ScreenField<UITipQuit>;
template class ScreenField<UITipScore>;
template class ScreenField<UITipScore_Rotate>;
template class ScreenField<UITipRate>;
template class ScreenField<UITipGetGift>;
template class ScreenField<UITipTop>;
template class ScreenField<UIDaily>;
template class ScreenField<UIQuitWindow>;
template class ScreenField<SelfAdInterstitial>;
template class ScreenField<SelfAdQuitDialog>;
template class ScreenField<UITipLock>;
template class ScreenField<UITipUnlock>;
template class ScreenField<UITipVideoUnavailable>;
template class ScreenField<UITipVideoOpen>;
template class ScreenField<UITipVideoAddHints>;
template class ScreenField<UITipNoDiamond>;
template class ScreenField<UITipRotateGuide>;
template class ScreenField<UITipDragGuide>;
template class ScreenField<UITipDailyLogin>;
template class ScreenField<UITipShareUnlock>;
template class ScreenField<UITipNoSave>;

void UIControl::Awake() {
  // The search starts at the controller's own object and climbs, taking the nearest object of that
  // name. Without one the fields get no owner, and no screen can be found later.
  for (engine::SceneObject* o = &Object(); o && !canvas; o = o->Parent()) {
    if (o->Name() == "Canvas") canvas = o;
  }
  if (!canvas) {
    spdlog::error("UIControl: not under an object named Canvas; screens cannot be found");
    return;
  }
  auto source = [this](const char* name) -> engine::AudioSource* {
    engine::SceneObject* o = Object().Find(name);
    engine::AudioSource* s = o ? o->GetComponent<engine::AudioSource>() : nullptr;
    if (!s) spdlog::error("UIControl: no audio source '{}'", name);
    return s;
  };
  mAudioSound = source("AudioSound");
  mAudioMusicNormal = source("AudioMusicNormal");
  mAudioMusicPlay = source("AudioMusicPlay");
  // Screens are found when first asked for: most are built only then (their layouts defer them).
  for (ScreenFieldBase* field : std::initializer_list<ScreenFieldBase*>{&uiLogin,
                                                                        &uihome,
                                                                        &uimenu,
                                                                        &uimenurotate,
                                                                        &uilevel,
                                                                        &uilevelrotate,
                                                                        &uigame,
                                                                        &uioption,
                                                                        &uitipquit,
                                                                        &uitipscore,
                                                                        &uitipscorerotate,
                                                                        &uiTipRate,
                                                                        &uiTipGetGift,
                                                                        &uiTipTop,
                                                                        &uiDaily,
                                                                        &uiQuitWindow,
                                                                        &uiAdInterstitial,
                                                                        &uiAdQuit,
                                                                        &uiTipLock,
                                                                        &uiTipUnlock,
                                                                        &uiTipVideoUnavailable,
                                                                        &uiTipVideoOpen,
                                                                        &uiTipVideoAddHints,
                                                                        &uiTipNoDiamond,
                                                                        &uiTipRotateGuide,
                                                                        &uiTipDragGuide,
                                                                        &uiTipDailyLogin,
                                                                        &uiTipShareUnlock,
                                                                        &uiTipNoSave}) {
    // The owner is what lets a field search at all: one left out of this list would never look for
    // its screen, and nothing would be logged about it.
    field->owner_ = this;
  }
}

void UIControl::Start() {
  engine::World& world = GetWorld();
  world.Clock().SetTargetFrameRate(60);
  deviceType = DeviceType::phone;
  // Published before any screen is closed or shown below, so code those calls run can already find
  // the controller and the navigator.
  world.Global<ControlStatic>().instance = this;
  Install(world, this);
  mAlpha = 0;
  // A first install builds and saves every store's defaults here: all of them or none reach the disk.
  GameSaveData* saves = GameSaveData::Instance(world);
  // Closed by EndBatch further down. No return may come between the two, or the batch would stay
  // open.
  if (saves) saves->BeginBatch();

  // The chapter menus made the chapter records when every screen was built at start; they are built
  // when first opened now, and a first install saves the records with everything else. A returning
  // player's records are read when a screen first needs them: home does not.
  const auto* store = world.Service<engine::KeyValueStore>();
  // Either record missing is enough to create them now, inside the batch.
  if (!store || !store->Has(DataGameProgress::NormalDataGameModeSaveName) ||
      !store->Has(DataGameProgress::RotateDataGameModeSaveName)) {
    DataGameProgress::Instance(world);
  }
  // Screens still deferred are passed over here, since asking with false does not build them.
  // ScreenObject closes them when they are built.
  for (const ScreenRow& row : ScreenTable()) {
    if (!row.closedAtStart) continue;
    engine::SceneObject* object = ScreenObject(row.className, false);
    if (UIDialog* screen = object ? object->GetComponent<UIDialog>() : nullptr) screen->Close(false, false, nullptr);
  }
  // Set after the loop: from here on ScreenObject closes a newly built screen itself, while those
  // built earlier were closed by the loop.
  closedAtStart_ = true;

  DataSetting* settings = DataSetting::Instance(world);
  SetGameSound(settings ? settings->GetGameSound() : true);
  SetGameMusic(settings ? settings->GetGameMusic() : true);

  if (uihome) uihome->Show(true, nullptr, nullptr);
  if (AdSdk* ads = AdSdk::Instance(world)) ads->Init(canvas);
  if (FBSdk* fb = FBSdk::Instance(world)) fb->Init();
  DataLevelCsv::Instance(world);
  // PlayAudio stays silent until this source exists.
  showAudio = Object().AddComponent<engine::AudioSource>();
  if (saves) saves->EndBatch();

  if (auto* lifecycle = world.Service<engine::AppLifecycle>()) {
    // The listener holds a bare pointer to this controller, so the handle is kept and OnDestroy
    // must remove it.
    pauseListener_ = lifecycle->AddListener([this](bool paused) { OnApplicationPause(paused); });
  }
  // A level left in the middle when the app was killed is offered again.
  if (LevelRun(world).Kept()) Open(ScreenId::tipContinue);
}

void UIControl::OnDestroy() {
  if (auto* lifecycle = GetWorld().Service<engine::AppLifecycle>(); lifecycle && pauseListener_) {
    lifecycle->RemoveListener(pauseListener_);
  }
  auto& slot = GetWorld().Global<ControlStatic>();
  // Cleared only if it still points here. If a second controller has started meanwhile, the slot
  // and the navigator are its own, and the end of the first must not take them away.
  if (slot.instance == this) slot.instance = nullptr;
  if (Navigator::Of(GetWorld()) == this) Install(GetWorld(), nullptr);
}

void UIControl::Update() {
  CheckRewards();
  if (uiTipNoSave) uiTipNoSave->ShowOnceIfWritesFail();
}

// Runs each frame and moves at most one step per reward. A video counts as watched when it is
// finished and not failed, and is dropped when failed and not finished; in the other two cases it
// is left alone until the flags change.
void UIControl::CheckRewards() {
  engine::World& world = GetWorld();
  AdSdk* ads = AdSdk::Instance(world);
  currentVideo = ads ? ads->GetCurrentVideo() : nullptr;
  if (currentVideo) {
    const bool finished = currentVideo->videoFinish;
    const bool failed = currentVideo->videoFail;
    if (finished && !failed) {
      if (Shown(uiTipVideoOpen.IfBuilt())) uiTipVideoOpen->Close(false, false, nullptr);
      // A gift on screen keeps the video current; its hint follows once that gift is confirmed.
      if (uiTipGetGift && !Shown(uiTipGetGift)) {
        // The video is removed before the hint is granted, so the next frame does not find the
        // same finished video and grant it twice.
        ads->DeleteCurrentVideo();
        OfferGift(LevelRun(world).GrantVideoHint());
      }
    } else if (failed && !finished) {
      if (Shown(uiTipVideoOpen.IfBuilt())) uiTipVideoOpen->Close(false, false, nullptr);
      ads->DeleteCurrentVideo();
    }
  }

  FBSdk* fb = FBSdk::Instance(world);
  if (!fb || !fb->TodayShareSuccess()) return;
  DataGameUser* user = DataGameUser::Instance(world);
  if (!user || !user->CanShare()) return;
  if (Shown(uiTipShareUnlock.IfBuilt())) uiTipShareUnlock->Close(false, false, nullptr);
  // There is one gift window, so the share reward waits while another gift is on screen, which may
  // be the video's from a moment ago. The task is still unfinished at this point, so a later frame
  // tries again.
  if (!uiTipGetGift || Shown(uiTipGetGift)) return;
  // Finished before the grant, for the same reason as the video: the next frame must not pay the
  // share again.
  fb->FinishTodayShareTask();
  // The share and its diamonds in one save; the screens showing the share rows hear of it.
  if (auto reward = LevelRun(world).GrantShareReward()) OfferGift(*reward);
}

void UIControl::LateUpdate() {
  const float d = static_cast<float>(GetWorld().Clock().DeltaTime());
  // A pulse between 0.2 and 0.6 at 0.5 per second: 0.4 / 0.5 = 0.8 seconds each way. The value is
  // turned round at the limits but not clamped, so a long frame can carry it a little past them.
  // Start sets it to 0, below the range, so the first rise takes about 1.2 seconds.
  if (mAlphaRise) {
    mAlpha += 0.5f * d;
    if (mAlpha >= 0.6f) mAlphaRise = false;
  } else {
    mAlpha -= 0.5f * d;
    if (mAlpha <= 0.2f) mAlphaRise = true;
  }
}

void UIControl::OnApplicationPause(bool paused) {
  AdSdk* ads = AdSdk::Instance(GetWorld());
  if (!ads) return;
  if (paused) {
    ads->OnPause();
  } else {
    ads->OnResume();
  }
}

// The field's name is passed along only for the log, so that a missing screen can be told from the
// others.
void UIControl::ShowNamed(UIDialog* screen, const char* field, bool playAni, UIDialog* last, Callback callback) {
  if (!screen) {
    spdlog::error("UIControl: cannot show {}, the scene lacks it", field);
    return;
  }
  ShowScreen(*screen, playAni, last, std::move(callback));
}

void UIControl::ShowScreen(UIDialog& screen, bool playAni, UIDialog* last, Callback callback) {
  const auto rows = ScreenTable();
  // A row is matched by the object's name, so a screen object must be named after its class for
  // its chime to play.
  const bool chimes = std::any_of(rows.begin(), rows.end(), [&screen](const ScreenRow& row) {
    return row.chimes && row.className == screen.Object().Name();
  });
  if (chimes && SoundOn(GetWorld())) PlayAudio("se_blockani");
  screen.Show(playAni, last, std::move(callback));
}

engine::SceneObject* UIControl::FindScreenObject(std::string_view name) const { return ScreenObject(name, true); }

// Gives the screen's object, or null when the scene lacks it, when it is deferred and `build` is
// false, or when building fails. Found objects are remembered by name, even while deferred; a
// missing one is not, so it is searched for and logged again.
engine::SceneObject* UIControl::ScreenObject(std::string_view name, bool build) const {
  engine::SceneObject* object = nullptr;
  if (auto it = screenObjects_.find(name); it != screenObjects_.end()) {
    object = it->second;
  } else {
    object = canvas ? canvas->FindDeep(std::string(name)) : nullptr;
    if (!object) {
      spdlog::error("UIControl: the scene has no screen '{}' under the canvas", name);
      return nullptr;
    }
    screenObjects_.emplace(std::string(name), object);
  }
  auto* layouts = GetWorld().Service<engine::LayoutLoader>();
  // Without a layout loader nothing can be deferred, and the object counts as built.
  if (!layouts || !layouts->IsDeferred(*object)) return object;
  if (!build) return nullptr;
  if (!layouts->Realize(*object)) return nullptr;
  // Built now, it starts as the screens built at start did: closed, if those are closed at start.
  const auto rows = ScreenTable();
  const bool closed = std::any_of(rows.begin(), rows.end(),
                                  [name](const ScreenRow& row) { return row.closedAtStart && row.className == name; });
  // Closing happens once, straight after building, so a later Show starts from a closed screen.
  // Before Start has finished its own closing loop this is left to that loop.
  if (UIDialog* screen = object->GetComponent<UIDialog>(); screen && closed && closedAtStart_) {
    screen->Close(false, false, nullptr);
  }
  return object;
}

// False means there is no gift window: nothing is shown, and the gift's follow-up is not attached
// to anything. The window is shown first and filled right after, in the same call.
bool UIControl::OfferGift(const GiftOffer& gift) {
  if (!uiTipGetGift) return false;
  ShowTipGetGift(true, nullptr, nullptr);
  uiTipGetGift->SetGift(gift.type, gift.amount, gift.message);
  uiTipGetGift->SetClickCallback(gift.then);
  return true;
}

void UIControl::AnnounceChapter(const std::string& chapterName) {
  if (!uiTipTop) return;
  ShowTipTop(true, nullptr, nullptr);
  uiTipTop->SetDesc(chapterName);
}

void UIControl::OfferUnlock(const DataGameModeSave& chapter) {
  if (!uiTipUnlock) return;
  ShowTipUnlock(true, nullptr, nullptr);
  uiTipUnlock->SetGameMode(chapter);
}

bool UIControl::OfferRating(Callback then) {
  RateController* rate = RateController::Instance(GetWorld());
  // On false `then` is dropped without being run, so the caller has to carry on by itself; on true
  // it is handed to the rating window as its click callback.
  if (!uiTipRate || !rate || !rate->IsShowRate()) return false;
  ShowTipRate(true, nullptr, nullptr);
  uiTipRate->SetClickCallback(std::move(then));
  return true;
}

void UIControl::ShowLoginStreak(int days) {
  if (!uiTipDailyLogin) return;
  ShowTipDailyLogin(true, nullptr, nullptr);
  uiTipDailyLogin->ShowDate(days);
}

void UIControl::NoticeIfNotSaving() {
  if (uiTipNoSave) uiTipNoSave->ShowOnceIfNotSaving();
}

void UIControl::PlaySelectedLevel() {
  if (uigame) uigame->ReStartGame();
}

bool UIControl::ContinueKeptLevel() {
  engine::World& world = GetWorld();
  const std::optional<KeptLevel> kept = LevelRun(world).Kept();
  if (!kept || !uigame) return false;
  // The moves are handed over before the level opens, so they are already there while it is being
  // opened. If it cannot open they are cleared, or they would wait for some other level, and the
  // kept run is forgotten so that it is not offered again.
  uigame->pendingMoves = kept->moves;
  if (!OpenLevel(world, kept->mode, kept->chapter, kept->level)) {
    uigame->pendingMoves.clear();
    LevelRun(world).Forget();
    return false;
  }
  return true;
}

bool UIControl::PlayPaintedLevel(const LevelGrid& grid, GameMode mode, UIDialog* returnTo) {
  return OpenPaintedLevel(GetWorld(), grid, mode, returnTo);
}

// The screen itself is known to be active, so for a screen under the canvas a count of one dialog
// can only be that screen.
bool UIControl::ShownAlone(const UIDialog& screen) const {
  if (!canvas || !screen.Object().ActiveInHierarchy()) return false;
  return canvas->GetComponentsInChildren<UIDialog>().size() == 1;
}

// The values go by position, so they must follow the order in which PlaySelection declares its
// members. Select copies the same four back; a new member has to be added to both.
PlaySelection UIControl::Selected() const { return {mPresentMode, mPresentLevelId, gameMode, mDailyLevel}; }

void UIControl::Select(const PlaySelection& selection) {
  mPresentMode = selection.chapter;
  mPresentLevelId = selection.levelId;
  gameMode = selection.gameMode;
  mDailyLevel = selection.dailyLevel;
}

// Makes one Show method per line. #field turns the member's name into the text that ShowNamed logs
// when the scene lacks the screen.
#define TESSERA_SHOW(Operation, field)                                         \
  void UIControl::Operation(bool playAni, UIDialog* last, Callback callback) { \
    ShowNamed(field, #field, playAni, last, std::move(callback));              \
  }
TESSERA_SHOW(ShowMenu, uimenu)
TESSERA_SHOW(ShowMenuRotate, uimenurotate)
TESSERA_SHOW(ShowLevel, uilevel)
TESSERA_SHOW(ShowLevelRotate, uilevelrotate)
TESSERA_SHOW(ShowGame, uigame)
TESSERA_SHOW(ShowOption, uioption)
TESSERA_SHOW(ShowTipQuit, uitipquit)
TESSERA_SHOW(ShowTipScore, uitipscore)
TESSERA_SHOW(ShowTipScoreRotate, uitipscorerotate)
TESSERA_SHOW(ShowTipRate, uiTipRate)
TESSERA_SHOW(ShowTipGetGift, uiTipGetGift)
TESSERA_SHOW(ShowTipTop, uiTipTop)
TESSERA_SHOW(ShowDaily, uiDaily)
TESSERA_SHOW(ShowTipLock, uiTipLock)
TESSERA_SHOW(ShowTipUnlock, uiTipUnlock)
TESSERA_SHOW(ShowTipVideoUnavailable, uiTipVideoUnavailable)
TESSERA_SHOW(ShowTipVideoOpen, uiTipVideoOpen)
TESSERA_SHOW(ShowTipVideoAddHints, uiTipVideoAddHints)
TESSERA_SHOW(ShowTipNoDiamond, uiTipNoDiamond)
TESSERA_SHOW(ShowTipRotateGuide, uiTipRotateGuide)
TESSERA_SHOW(ShowTipDragGuide, uiTipDragGuide)
TESSERA_SHOW(ShowTipDailyLogin, uiTipDailyLogin)
TESSERA_SHOW(ShowTipShareUnlock, uiTipShareUnlock)
#undef TESSERA_SHOW

void UIControl::PlayAudio(const std::string& clipname) {
  // The sound setting is not asked here: a caller that must respect it tests it first, as
  // ShowScreen does.
  if (!showAudio) return;
  // An unknown name keeps the clip the source last held, so that clip plays again.
  auto* assets = GetWorld().Service<engine::AssetStore>();
  if (assets && !clipname.empty() && assets->Resolve("Sound/" + clipname, {".wav", ".ogg"})) {
    showAudio->SetClip(clipname);
  }
  showAudio->Play();
}

void UIControl::SetGameSound(bool isOn) {
  // Reaches the one scene source for sounds; the source PlayAudio uses is not touched.
  if (mAudioSound) mAudioSound->SetEnabled(isOn);
}

void UIControl::SetGameMusic(bool isOn) {
  // Both tracks are switched together. Which of them is heard is decided by the active state of
  // their objects, set in the two methods below, so turning music off and on keeps the current
  // track.
  if (mAudioMusicNormal) mAudioMusicNormal->SetEnabled(isOn);
  if (mAudioMusicPlay) mAudioMusicPlay->SetEnabled(isOn);
}

void UIControl::MusicIsNormal() {
  // Exactly one track's object is left active when both exist; MusicIsPlay does the reverse.
  if (mAudioMusicNormal) mAudioMusicNormal->Object().SetActive(true);
  if (mAudioMusicPlay) mAudioMusicPlay->Object().SetActive(false);
}

void UIControl::MusicIsPlay() {
  if (mAudioMusicNormal) mAudioMusicNormal->Object().SetActive(false);
  if (mAudioMusicPlay) mAudioMusicPlay->Object().SetActive(true);
}

int UIControl::GetPresentStar() {
  const DataGameProgress* progress = DataGameProgress::Instance(GetWorld());
  return progress ? progress->NormalStars() : 0;
}

int UIControl::GetGameModeLevelStar(const std::string& modename) {
  const DataGameProgress* progress = DataGameProgress::Instance(GetWorld());
  return progress ? progress->ChapterStars(modename) : 0;
}

bool UIControl::IsAllRotateModeOpened() {
  const DataGameProgress* progress = DataGameProgress::Instance(GetWorld());
  // Missing progress reads as "all open", while the star counts above read it as 0.
  return !progress || progress->AllRotateChaptersOpen();
}

bool UIControl::NeedGuide() {
  const DataGameProgress* progress = DataGameProgress::Instance(GetWorld());
  // The guide belongs to the rotate mode and is wanted until its first level has been won; missing
  // progress counts as not yet won.
  return gameMode == GameMode::rotate && !(progress && progress->FirstRotateLevelWon());
}

}  // namespace tessera
