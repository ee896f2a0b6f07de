#pragma once
// Share and rating may not know the screens.
#include "game/ui/UITipGetGift.h"
