#pragma once

// The game's shared enumerations. Their numeric values are written into save records, so a value once
// shipped never changes meaning.

#include "game/rules/GameMode.h"

namespace tessera {

// Where input comes from: touches on a phone, the mouse in the editor.
enum class DeviceType : int { phone = 0, editor = 1 };

enum class BlockType : int { board = 0, container = 1 };

// halfFilled exists for the stored values' sake; nothing assigns it.
enum class BlockState : int { unFilled = 0, halfFilled = 1, isFilled = 2 };

enum class LevelState : int { isLock = 0, unLock = 1, isFinish = 2 };

enum class ScrollType : int { vertical = 0, horizontal = 1, both = 2 };

enum class GiftType : int { hint = 0, diamond = 1 };

// Stored text can hold any integer where a LevelState belongs.
constexpr bool IsKnownLevelState(LevelState state) {
  return state == LevelState::isLock || state == LevelState::unLock || state == LevelState::isFinish;
}

}  // namespace tessera
