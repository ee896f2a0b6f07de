#pragma once
// The game reads no tool.
#include "tools/levelkit/Chapters.h"
