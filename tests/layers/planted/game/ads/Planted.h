#pragma once
// The ad services may not know the screens or the share.
#include "game/social/FBSdk.h"
