#pragma once

#include <vector>

class CFactionConfig;
class CUnitType;

// The sovereigns a new game may set against the player, as the opponent
// set-up offers them to the choose opponents screen.
//
// Threads: the game thread (the definitions and the preferences are read).

// Appends, in the unit type registry's order and with one reference each,
// every sovereign unit type not hidden from the set-up lists that has a
// faction (FindOpponentCandidateFaction), leaving out the player's own. The
// player's own sovereign is returned with a reference for the caller: the
// current game settings' local player's sovereign, else the preference
// "RaceSetup"/"LastSovereign"; null when neither names a unit type.
CUnitType* CollectOpponentCandidates(std::vector<CUnitType*>& out);

// The faction a sovereign leads: the one its "FactionToLead" names when that
// exists, else the first major faction not hidden from the set-up lists
// whose sovereign unit type it is (any letter case). One reference for the
// caller; null when there is none.
CFactionConfig* FindOpponentCandidateFaction(const CUnitType& type);
