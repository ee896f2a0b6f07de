#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "game/flow/Callback.h"
#include "game/flow/Navigator.h"
#include "game/flow/UIDialog.h"
#include "game/progress/DataGameLevelSave.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/Define.h"

namespace engine {
class AudioSource;
}

namespace tessera {

class UILogin;
class UIHome;
class UIMenu;
class UIMenu_Rotate;
class UILevel;
class UILevel_Rotate;
class UIGame;
class UIOption;
class UITipQuit;
class UITipScore;
class UITipScore_Rotate;
class UITipRate;
class UITipGetGift;
class UITipTop;
class UIDaily;
class UIQuitWindow;
class SelfAdInterstitial;
class SelfAdQuitDialog;
class UITipLock;
class UITipUnlock;
class UITipVideoUnavailable;
class UITipNoSave;
class UITipVideoOpen;
class UITipVideoAddHints;
class UITipNoDiamond;
class UITipRotateGuide;
class UITipDragGuide;
class UITipDailyLogin;
class UITipShareUnlock;
class AdBase;

class UIControl;

// A screen of the scene, found (and built, when its layout defers it) the first time it is asked for.
// Reads like the pointer it holds: null when the scene lacks the screen, which is logged then.
class ScreenFieldBase {
 public:
  explicit ScreenFieldBase(const char* name) : name_(name) {}
  // A copy of the controller finds its own screens: nothing found is copied.
  ScreenFieldBase(const ScreenFieldBase& other) : name_(other.name_) {}
  ScreenFieldBase& operator=(const ScreenFieldBase&) = delete;
  const char* Name() const { return name_; }

 protected:
  friend class UIControl;
  engine::SceneObject* Resolve() const;
  engine::SceneObject* ResolveIfBuilt() const;
  const UIControl* owner_ = nullptr;  // set by the controller's Awake
  const char* name_;
  mutable engine::SceneObject* object_ = nullptr;
  mutable bool resolved_ = false;
};

template <class T>
class ScreenField : public ScreenFieldBase {
 public:
  using ScreenFieldBase::ScreenFieldBase;
  ScreenField(const ScreenField& other) : ScreenFieldBase(other) {}
  T* get() const;
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  // The screen when it has been built already; never builds it.
  T* IfBuilt() const;

 private:
  mutable T* screen_ = nullptr;
};

// The screen controller: starts the game, owns every screen and dialog of the scene, plays sounds and
// music, keeps the present selection and runs the hint pulse. Its object sits under the object named
// "Canvas", which holds one instance of every screen, each named after its class. Screens reach it only
// as their navigator; the fields and show operations below are for the program, the tools and tests.
class UIControl : public engine::Component, public Navigator {
  ENGINE_COMPONENT(UIControl)

 public:
  // The single instance of this world; set at start-up.
  static UIControl* gUIControl(engine::World& world);

  engine::SceneObject* canvas = nullptr;
  engine::AudioSource* mAudioSound = nullptr;
  engine::AudioSource* mAudioMusicNormal = nullptr;
  engine::AudioSource* mAudioMusicPlay = nullptr;
  ScreenField<UILogin> uiLogin{"UILogin"};
  ScreenField<UIHome> uihome{"UIHome"};
  ScreenField<UIMenu> uimenu{"UIMenu"};
  ScreenField<UIMenu_Rotate> uimenurotate{"UIMenu_Rotate"};
  ScreenField<UILevel> uilevel{"UILevel"};
  ScreenField<UILevel_Rotate> uilevelrotate{"UILevel_Rotate"};
  ScreenField<UIGame> uigame{"UIGame"};
  ScreenField<UIOption> uioption{"UIOption"};
  ScreenField<UITipQuit> uitipquit{"UITipQuit"};
  ScreenField<UITipScore> uitipscore{"UITipScore"};
  ScreenField<UITipScore_Rotate> uitipscorerotate{"UITipScore_Rotate"};
  ScreenField<UITipRate> uiTipRate{"UITipRate"};
  ScreenField<UITipGetGift> uiTipGetGift{"UITipGetGift"};
  ScreenField<UITipTop> uiTipTop{"UITipTop"};
  ScreenField<UIDaily> uiDaily{"UIDaily"};
  ScreenField<UIQuitWindow> uiQuitWindow{"UIQuitWindow"};
  ScreenField<SelfAdInterstitial> uiAdInterstitial{"SelfAdInterstitial"};
  ScreenField<SelfAdQuitDialog> uiAdQuit{"SelfAdQuitDialog"};
  ScreenField<UITipLock> uiTipLock{"UITipLock"};
  ScreenField<UITipUnlock> uiTipUnlock{"UITipUnlock"};
  ScreenField<UITipVideoUnavailable> uiTipVideoUnavailable{"UITipVideoUnavailable"};
  ScreenField<UITipVideoOpen> uiTipVideoOpen{"UITipVideoOpen"};
  ScreenField<UITipVideoAddHints> uiTipVideoAddHints{"UITipVideoAddHints"};
  ScreenField<UITipNoDiamond> uiTipNoDiamond{"UITipNoDiamond"};
  ScreenField<UITipRotateGuide> uiTipRotateGuide{"UITipRotateGuide"};
  ScreenField<UITipDragGuide> uiTipDragGuide{"UITipDragGuide"};
  ScreenField<UITipDailyLogin> uiTipDailyLogin{"UITipDailyLogin"};
  ScreenField<UITipShareUnlock> uiTipShareUnlock{"UITipShareUnlock"};
  ScreenField<UITipNoSave> uiTipNoSave{"UITipNoSave"};  // held hidden by the scene
  bool mAlphaRise = true;
  engine::AudioSource* showAudio = nullptr;
  // The mediator's current rewarded video, refreshed by the reward check every frame.
  AdBase* currentVideo = nullptr;

  // --- the present selection (records are owned by the stores) ---
  const DataGameModeSave* mPresentMode = nullptr;
  int mPresentLevelId = 0;
  GameMode gameMode = GameMode::normal;
  const DataGameLevelSave* mDailyLevel = nullptr;
  float mAlpha = 0;
  DeviceType deviceType = DeviceType::phone;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // --- one show operation per screen ---
  void ShowMenu(bool playAni, UIDialog* last, Callback callback);
  void ShowMenuRotate(bool playAni, UIDialog* last, Callback callback);
  void ShowLevel(bool playAni, UIDialog* last, Callback callback);
  void ShowLevelRotate(bool playAni, UIDialog* last, Callback callback);
  void ShowGame(bool playAni, UIDialog* last, Callback callback);
  void ShowOption(bool playAni, UIDialog* last, Callback callback);
  void ShowTipQuit(bool playAni, UIDialog* last, Callback callback);
  void ShowTipScore(bool playAni, UIDialog* last, Callback callback);
  void ShowTipScoreRotate(bool playAni, UIDialog* last, Callback callback);
  void ShowTipRate(bool playAni, UIDialog* last, Callback callback);
  void ShowTipGetGift(bool playAni, UIDialog* last, Callback callback);
  void ShowTipTop(bool playAni, UIDialog* last, Callback callback);
  void ShowDaily(bool playAni, UIDialog* last, Callback callback);
  void ShowTipLock(bool playAni, UIDialog* last, Callback callback);
  void ShowTipUnlock(bool playAni, UIDialog* last, Callback callback);
  void ShowTipVideoUnavailable(bool playAni, UIDialog* last, Callback callback);
  void ShowTipVideoOpen(bool playAni, UIDialog* last, Callback callback);
  void ShowTipVideoAddHints(bool playAni, UIDialog* last, Callback callback);
  void ShowTipNoDiamond(bool playAni, UIDialog* last, Callback callback);
  void ShowTipRotateGuide(bool playAni, UIDialog* last, Callback callback);
  void ShowTipDragGuide(bool playAni, UIDialog* last, Callback callback);
  void ShowTipDailyLogin(bool playAni, UIDialog* last, Callback callback);
  void ShowTipShareUnlock(bool playAni, UIDialog* last, Callback callback);

  // Plays a clip of "Sound" by exact name; callers check the sound switch first. An unknown name
  // plays the clip the source last held.
  void PlayAudio(const std::string& clipname) override;
  void SetGameSound(bool isOn) override;
  void SetGameMusic(bool isOn) override;
  void MusicIsNormal() override;
  void MusicIsPlay() override;

  int GetPresentStar();
  int GetGameModeLevelStar(const std::string& modename);
  bool IsAllRotateModeOpened();
  bool NeedGuide();

  // App pause and resume, forwarded to the ad mediator.
  void OnApplicationPause(bool paused);

  // Turns a finished rewarded video into a hint and the day's first successful share into diamonds,
  // through the gift dialog; run every frame.
  void CheckRewards();

  // --- the navigator the screens see ---
  bool OfferGift(const GiftOffer& gift) override;
  void AnnounceChapter(const std::string& chapterName) override;
  void OfferUnlock(const DataGameModeSave& chapter) override;
  bool OfferRating(Callback then) override;
  void ShowLoginStreak(int days) override;
  void NoticeIfNotSaving() override;
  void PlaySelectedLevel() override;
  bool ContinueKeptLevel() override;
  bool PlayPaintedLevel(const LevelGrid& grid, GameMode mode, UIDialog* returnTo) override;
  bool ShownAlone(const UIDialog& screen) const override;
  PlaySelection Selected() const override;
  void SelectGameMode(GameMode mode) override { gameMode = mode; }
  void SelectChapter(const DataGameModeSave* chapter) override { mPresentMode = chapter; }
  void SelectLevel(int levelId) override { mPresentLevelId = levelId; }
  void Select(const PlaySelection& selection) override;
  DeviceType InputDevice() const override { return deviceType; }
  float HintPulse() const override { return mAlpha; }

 protected:
  engine::SceneObject* FindScreenObject(std::string_view name) const override;
  void ShowScreen(UIDialog& screen, bool playAni, UIDialog* last, Callback callback) override;

 private:
  // Shows a screen (the result, rating and gift dialogs play "se_blockani" first when sound is on);
  // `field` names it in the log line when the scene lacks it.
  void ShowNamed(UIDialog* screen, const char* field, bool playAni, UIDialog* last, Callback callback);
  std::uint64_t pauseListener_ = 0;
  bool closedAtStart_ = false;  // the screens built at start have been closed
  friend class ScreenFieldBase;
  // The screen object of that name, built if it was deferred (and closed, when it is closed at start).
  engine::SceneObject* ScreenObject(std::string_view name, bool build) const;
  // Screens are placed once and never destroyed, so a lookup by name is remembered.
  mutable std::map<std::string, engine::SceneObject*, std::less<>> screenObjects_;
};

}  // namespace tessera
