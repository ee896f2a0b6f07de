#pragma once
// The level model may not know a screen.
#include "game/ui/UIHome.h"
