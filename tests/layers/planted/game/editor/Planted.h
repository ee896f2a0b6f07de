#pragma once
// The editor plays a level through the navigator, not the game screen.
#include "game/ui/UIGame.h"
