#pragma once

#include "tools/worldcheck/WorldCheckOptions.h"

// The local player's fog of war as the run asks: turn zero's sight as the
// world's start left it, every tile explored and in sight for everyone
// (the grid's reveal-all), or none explored (the grid emptied, its sight
// sources with it: the rules are not played on after it). Before the map's
// graphics are built, so their first scan shows it. False, with an
// "ERROR: " line, without a world sector mapper or its grid.
bool ApplyWorldCheckExplore(EWorldCheckExplore explore);
