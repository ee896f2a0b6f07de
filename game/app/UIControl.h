#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "game/progress/DataGameLevelSave.h"
#include "game/progress/DataGameModeSave.h"
#include "game/progress/Define.h"
#include "game/flow/Callback.h"
#include "game/flow/Navigator.h"
#include "game/flow/UIDialog.h"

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
  UILogin* uiLogin = nullptr;
  UIHome* uihome = nullptr;
  UIMenu* uimenu = nullptr;
  UIMenu_Rotate* uimenurotate = nullptr;
  UILevel* uilevel = nullptr;
  UILevel_Rotate* uilevelrotate = nullptr;
  UIGame* uigame = nullptr;
  UIOption* uioption = nullptr;
  UITipQuit* uitipquit = nullptr;
  UITipScore* uitipscore = nullptr;
  UITipScore_Rotate* uitipscorerotate = nullptr;
  UITipRate* uiTipRate = nullptr;
  UITipGetGift* uiTipGetGift = nullptr;
  UITipTop* uiTipTop = nullptr;
  UIDaily* uiDaily = nullptr;
  UIQuitWindow* uiQuitWindow = nullptr;
  SelfAdInterstitial* uiAdInterstitial = nullptr;
  SelfAdQuitDialog* uiAdQuit = nullptr;
  UITipLock* uiTipLock = nullptr;
  UITipUnlock* uiTipUnlock = nullptr;
  UITipVideoUnavailable* uiTipVideoUnavailable = nullptr;
  UITipVideoOpen* uiTipVideoOpen = nullptr;
  UITipVideoAddHints* uiTipVideoAddHints = nullptr;
  UITipNoDiamond* uiTipNoDiamond = nullptr;
  UITipRotateGuide* uiTipRotateGuide = nullptr;
  UITipDragGuide* uiTipDragGuide = nullptr;
  UITipDailyLogin* uiTipDailyLogin = nullptr;
  UITipShareUnlock* uiTipShareUnlock = nullptr;
  UITipNoSave* uiTipNoSave = nullptr;  // held hidden by the scene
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
  template <class T>
  T* FindScreen(const char* name);
  std::uint64_t pauseListener_ = 0;
  // Screens are placed once and never destroyed, so a lookup by name is remembered.
  mutable std::map<std::string, engine::SceneObject*, std::less<>> screenObjects_;
};

}  // namespace tessera
