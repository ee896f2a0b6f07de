#pragma once

#include "game/flow/UIDialog.h"

namespace engine {
class Text;
}

namespace tessera {

// Tells the player, once a run, that this run's progress will not reach the disk: another copy of the
// game holds the save, or the save can be read but not written, or it cannot be read at all; and, once a
// run as well, that saving has started to fail after the save opened.
class UITipNoSave : public UIDialog {
  ENGINE_COMPONENT(UITipNoSave)

 public:
  engine::Text* mDesc = nullptr;

  void Awake() override;
  void BeforeShow() override;
  // Shows the notice when the save store is not saving and it has not been shown this run; true when
  // it was shown now.
  bool ShowOnceIfNotSaving();
  // Shows, once a run, that the store's writes are failing (disk full, I/O error) while the game keeps the
  // progress and tries again; true when it was shown now. Cheap enough to ask every frame.
  bool ShowOnceIfWritesFail();

 private:
  bool shown_ = false;
  bool failingShown_ = false;
  const char* desc_ = "";
};

}  // namespace tessera
