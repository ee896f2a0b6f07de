#pragma once
// Not even the program reads a tool.
#include "tools/levelkit/LevelCheck.h"
