#pragma once

#include <cstdint>

class CTacticalBattle;
struct STacticalBattleEntry;

// The one tactical battle controller of the program: made by the first
// battle fought on a tactical map and kept for every later one. Null before
// that. It resets itself whenever the world empties between games. Spell
// casting and the unit listener take it only while it is set up.
//
// Threads: game thread only.
CTacticalBattle* GetTacticalBattle();

// Opens a battle on a tactical map: the entry's named map, else one the
// world chooses for the defender's tile. A battle whose map cannot be read
// is not opened (logged): there would be nothing to fight on. 1 when the
// battle is set up; 0 for an entry without attacker or defender, no map, no
// sector mapper for the map, or a battle already running. The tactical
// sector mapper is made for the map before any unit is; the battle takes it
// down when it ends.
int32_t StartTacticalBattle(const STacticalBattleEntry& entry);
