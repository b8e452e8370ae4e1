#pragma once

#include "engine/SectorMapper.h"

// A world position (x along the map's width, y along its height, z the
// height above the ground) projected to screen pixels through the world
// map view when it is shown, else through the battle's map view when that
// is shown. False, screen untouched, while neither is shown: cards anchored
// to a tile are only shown over a visible map.
//
// Threads: main thread.
bool ProjectWorldToScreen(float screen[2], const SMapPosition& world);
