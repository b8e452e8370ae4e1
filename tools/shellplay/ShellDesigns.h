#pragma once

#include <string>
#include <vector>

class CWorld;

// shellplay's "report designs": the local player's unit designs as the
// registry holds them, for a transcript that two runs (and a save and its
// load) must print alike.
//
// One line a design the player made (user-designed, of the player's faction
// or of none), sorted by internal name:
//   design 0: NAME "DISPLAY", items [A, B], rules [RULE; RULE], perks [P],
//     look scale 1.00 card BACKGROUND pose 1 flip 0, file Units/NAME.xml
// (on one line), a rule as its slots with "+" between them, its weapon kind,
// its criterion and the stats it compares ("Weapon OneHanded MaximizeSum
// UnitStat_Attack", "upgrade-only" for the upgrade actions' rules), the file
// relative to the user folder or "no file", and the marks ", hidden" (the
// player keeps it out of his list) and ", retired" (marked for the
// registry's purge). The unique suffix the design page gives a saved
// design's internal name (and so its file's), "_" with the performance
// counter, "-" and a running count, reads "_N-N". Then one line for each
// other type the player hid:
//   hidden 0: NAME
// and a first line "designs 0: N made, M hidden". Without a local player
// one line "designs: no local player".
//
// Threads: the game thread.
std::vector<std::string> FormatDesignLines(const CWorld& world, const std::string& userFolder);
