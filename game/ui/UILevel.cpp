/*
 * Shows the levels of the selected chapter as a paged grid and starts the one that is tapped.
 * Awake builds the items once; BeforeShow then refreshes their state from the saved progress and
 * moves the pager to the starting page. A tap comes back through the item's callback to
 * SelectGameLevel, which checks the save and the level catalogue before it closes this screen and
 * opens the game. The chapter and mode are read from the Navigator's selection, so they must be
 * chosen before this screen is shown.
 */
#include "game/ui/UILevel.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/ui/Toggle.h"
#include "engine/uigfx/Text.h"
#include "game/ads/AdSdk.h"
#include "game/level/DataLevelCsv.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/MenuScreens.h"
#include "game/flow/LevelRun.h"
#include "game/flow/Navigator.h"
#include "game/ui/UILevelItem.h"
#include "game/ui/UIScrollControl.h"

namespace tessera {

void UILevel::Awake() {
  UIDialog::Awake();
  uiLevelTitle = menus::TextAt(Object(), "Title");
  mStarNum = menus::TextAt(Object(), "StarNum");
  mDiamondNum = menus::TextAt(Object(), "DiamondNum");
  mLevelItemParentPageOne = Object().Find("Pager/Content/Page1/List");
  mLevelItemParentPageTwo = Object().Find("Pager/Content/Page2/List");
  mLevelItemParentPageThree = Object().Find("Pager/Content/Page3/List");
  if (engine::SceneObject* pager = Object().Find("Pager")) mUIScrollControl = pager->GetComponent<UIScrollControl>();
  if (!mUIScrollControl) spdlog::error("{}: no pager", Object().Name());
  toggleArray = menus::PageToggles(Object(), [this](int page, bool on) { MoveToPage(page, on); });
  menus::Bind(Object(), "BtnOption", [this] { Option(); });
  mNotice = Object().Find("Notice");
  mNoticeText = mNotice ? menus::TextAt(*mNotice, "Text") : nullptr;
  if (!mNotice) spdlog::error("{}: no Notice", Object().Name());
  CreatLevelItem();
}

void UILevel::CreatLevelItem() {
  engine::SceneObject* pages[] = {mLevelItemParentPageOne, mLevelItemParentPageTwo, mLevelItemParentPageThree};
  for (int id = 1; id <= kLevels; ++id) {
    // Ids count from 1, pages and slots from 0. Level 27 gives slot 6 on the second page: column
    // 2, row 1, placed at x = (2 - 1.5) * 160 = 80 and y = -20 - 170 = -190.
    const int slot = (id - 1) % kPerPage;
    engine::SceneObject* parent = pages[(id - 1) / kPerPage];
    if (!parent) {
      spdlog::error("{}: no page for level {}", Object().Name(), id);
      continue;
    }
    UILevelItem* item = UILevelItem::Creat(
        GetWorld(), parent, id, [this](int level) { SelectGameLevel(level); }, ItemTemplate());
    // Items that could not be made are left out, so the list holds no null entries and BeforeShow
    // can call each one unchecked.
    if (!item) continue;
    const float x = (float(slot % kColumns) - (kColumns - 1) / 2.0f) * kColumnStep;
    item->Object().SetAnchoredPosition({x, -kListTop - kRowStep * float(slot / kColumns)});
    uiLevelItemList.push_back(item);
  }
}

// Finished levels are passed over in the search for the first open one, and its position in the
// save gives the level number. Rounding up turns that into a page: level 20 gives 39 / 20 = 1,
// level 21 gives 40 / 20 = 2. With no chapter or no open level the result is page 1.
int UILevel::StartPage() const {
  const Navigator* nav = Navigator::Of(GetWorld());
  const DataGameModeSave* chapter = nav ? nav->Selected().chapter : nullptr;
  int first = 1;
  if (chapter) {
    const auto& levels = chapter->levels;
    auto open = std::find_if(levels.begin(), levels.end(),
                             [](const DataGameLevelSave& l) { return l.levelState == LevelState::unLock; });
    if (open != levels.end()) first = int(open - levels.begin()) + 1;
  }
  const int pages = mUIScrollControl ? mUIScrollControl->pageNum : kPages;
  // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when the
  // upper bound is below the lower one.
  return std::clamp((first + kPerPage - 1) / kPerPage, 1, std::max(1, pages));
}

void UILevel::BeforeShow() {
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  if (nav) nav->MusicIsNormal();
  const DataGameModeSave* chapter = nav ? nav->Selected().chapter : nullptr;
  if (!chapter) spdlog::warn("{}: shown without a chapter", Object().Name());
  // A notice left up when the screen was last hidden must not greet the player on the next show.
  if (mNotice) mNotice->SetActive(false);
  for (UILevelItem* item : uiLevelItemList) item->ShowState();
  if (uiLevelTitle) uiLevelTitle->SetText(chapter ? chapter->gameModeName : std::string());
  UpdateStarAndDiamondNum();
  if (!mUIScrollControl) return;
  // The page count goes to the pager first, since StartPage reads pageNum back from it.
  mUIScrollControl->setPageArray(kPages);
  index = StartPage();
  mUIScrollControl->MoveToPageIndex(index);
}

void UILevel::AfterShow() {
  UIDialog::AfterShow();
  if (AdSdk* ads = AdSdk::Instance(GetWorld())) ads->ShowSwitchMenuVideo();
}

void UILevel::Update() {
  if (BackKeyWentDown()) DoClose();
  if (!mUIScrollControl) return;
  // The pager decides which page is current: the toggles and index are copied from it every frame,
  // so they follow it however the page was changed.
  menus::LightPage(toggleArray, mUIScrollControl->currentPageIndex());
  index = mUIScrollControl->currentPageIndex();
}

void UILevel::DoClose() {
  if (menus::ShownAlone(*this)) Close(true, true, nullptr);
}

void UILevel::ShowNotice(const std::string& text) {
  if (!mNotice) return;
  if (mNoticeText) mNoticeText->SetText(text);
  mNotice->SetActive(true);
  mNotice->SetAsLastSibling();
  // Restarts the countdown for a new message. With a notice at 0 s and another at 2 s, the first
  // routine would otherwise hide the second at 2.5 s instead of 4.5 s.
  if (noticeRoutine_) StopCoroutine(noticeRoutine_);
  noticeRoutine_ = StartCoroutine(HideNotice());
}

engine::Routine UILevel::HideNotice() {
  co_await engine::WaitForSeconds{kNoticeSeconds};
  if (mNotice) mNotice->SetActive(false);
  // Zero means no countdown is running, so the next ShowNotice has nothing to stop.
  noticeRoutine_ = 0;
}

void UILevel::SelectGameLevel(int gamelevelid) {
  engine::World& world = GetWorld();
  Navigator* nav = Navigator::Of(world);
  const DataGameProgress* progress = DataGameProgress::Instance(world);
  const PlaySelection selected = nav ? nav->Selected() : PlaySelection{};
  const DataGameModeSave* chapter = selected.chapter;
  if (!chapter || !progress) return;
  const DataGameLevelSave* level = progress->GetGameLevelData(chapter->gameModeName, gamelevelid);
  // Finished levels pass this test as well as open ones, so they can be replayed; a locked or
  // unknown level ignores the tap without a sound.
  if (!level || level->levelState == LevelState::isLock) return;
  menus::ClickSound(world);
  DataLevelCsv* levels = DataLevelCsv::Instance(world);
  const std::string why = levels ? levels->LevelProblem(LevelRun::ModeName(selected.gameMode), chapter->id, gamelevelid)
                                 : "no level catalogue";
  if (!why.empty()) {
    // Never played: the previous level's board would stand in for it, and a win would credit it.
    spdlog::error("{}: level {} of {} is not played: {}", Object().Name(), gamelevelid, chapter->gameModeName, why);
    ShowNotice("Level " + std::to_string(gamelevelid) + " cannot be opened");
    return;
  }
  // The level is selected inside the callback, after every check has passed, so a refused level
  // leaves the selection untouched. It has to precede Open, because the game screen plays whatever
  // level is selected.
  Close(true, false, [this, nav, gamelevelid] {
    nav->SelectLevel(gamelevelid);
    nav->Open(ScreenId::game, true, this);
  });
}

void UILevel::Option() { menus::ShowOptions(GetWorld()); }

void UILevel::MoveToPage(int page, bool isOn) {
  // A toggle that is switched off reports here too; just the one switched on moves the pager.
  if (!isOn || !mUIScrollControl) return;
  index = page;
  mUIScrollControl->MoveToPageIndex(page);
}

void UILevel::UpdateStarAndDiamondNum() { menus::ShowStarsAndDiamonds(GetWorld(), mStarNum, mDiamondNum); }

}  // namespace tessera
