/*
 * Starts both day fields from one value; other fields keep their defaults.
 */
#include "game/progress/DataGameUserSave.h"

namespace tessera {

DataGameUserSave::DataGameUserSave(int time, int hints, int diamonds)
    : loginTime(time), shareTime(time), Hints(hints), Diamonds(diamonds) {}

}  // namespace tessera
