/*
 * Warns about progress that is not being saved, in two independent cases: the store is not saving
 * at all, or it is saving but its writes fail. Each ShowOnce method checks its own flag and the
 * store's state, picks a text into desc_ and shows the dialog, whose BeforeShow copies desc_ to
 * the label.
 */
#include "game/ui/UITipNoSave.h"

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/uigfx/Text.h"
#include "game/progress/GameSaveData.h"

namespace tessera {

namespace {

const char* Description(engine::KeyValueStore::Reason reason) {
  using Reason = engine::KeyValueStore::Reason;
  switch (reason) {
    case Reason::HeldByAnotherProcess:
      return "Tessera is already running. You can play here, but nothing you do here will be saved.";
    case Reason::NotWritable:
      return "Your progress is here, but it cannot be saved on this device. New progress will be lost when "
             "the game closes.";
    // These reasons leave the switch for the general text below it, so a message is returned for
    // every value.
    case Reason::NotReadable:
    case Reason::CannotCreate:
    case Reason::None:
      break;
  }
  return "Your saved progress cannot be read right now and is left untouched. Nothing from this game will be "
         "saved.";
}

constexpr const char* kWritesFailing =
    "Your progress cannot be saved right now. The game keeps it and saves it as soon as it can; closing the "
    "game before then loses it.";

}  // namespace

void UITipNoSave::Awake() {
  UIDialog::Awake();
  if (engine::SceneObject* o = Object().FindDeep("Desc")) mDesc = o->GetComponent<engine::Text>();
  if (engine::SceneObject* o = Object().FindDeep("BtnOK")) {
    if (auto* button = o->GetComponent<engine::Button>())
      button->onClick.push_back([this] { Close(true, false, nullptr); });
  }
}

void UITipNoSave::BeforeShow() {
  if (mDesc) mDesc->SetText(desc_);
}

bool UITipNoSave::ShowOnceIfNotSaving() {
  // The flag is set only when the notice is really shown, so a call that finds nothing wrong
  // leaves a later one free to show it.
  if (shown_) return false;
  GameSaveData* save = GameSaveData::Instance(GetWorld());
  if (save == nullptr || save->IsSaving()) return false;
  shown_ = true;
  // Has to be set before Show, since BeforeShow reads it. It points at a string literal, so
  // nothing needs to own or free it.
  desc_ = Description(save->NotSavingReason());
  Show(true, nullptr, nullptr);
  return true;
}

bool UITipNoSave::ShowOnceIfWritesFail() {
  if (failingShown_) return false;
  GameSaveData* save = GameSaveData::Instance(GetWorld());
  // A store that is not saving at all belongs to ShowOnceIfNotSaving, so this one stays silent for
  // it.
  if (save == nullptr || !save->IsSaving() || !save->WritesFailing()) return false;
  failingShown_ = true;
  desc_ = kWritesFailing;
  Show(true, nullptr, nullptr);
  return true;
}

}  // namespace tessera
