#pragma once

#include <cstdint>

class CBattleEntry;
struct SCombatTextRecord;

// The shell's side of a battle fought on a tactical map: the effects switch
// to the battle's own set while it is prepared, the battle map is read (the
// entry's named map, else one chosen for the battle), the one tactical
// battle controller takes the entry, and the battle's combat texts go to
// the battle screen.
//
// Threads: the game thread.

// The effect sets of the two maps; a set's effects stand still while the
// other is current.
constexpr const char* TACTICAL_MAP_EFFECT_SET = "TacticalMapEffectSet";
constexpr const char* MAIN_MAP_EFFECT_SET = "MainMapEffectSet";

// 0 without an entry or for an entry that is not fought on a tactical map.
// Otherwise the effect set "TacticalMapEffectSet" becomes current (the
// effect renderer lets go of what it drew) and the tactical-effects flag is
// set; when no battle could be set up (no map, no sector mapper, no sides)
// the set goes back to "MainMapEffectSet" and the flag is cleared. 1 when
// the battle is set up.
int32_t StartTacticalBattleView(CBattleEntry* entry);

// The tactical-effects flag: set from a battle's start until its map view
// lets go of the battlefield (ClearTacticalEffects).
bool AreTacticalEffectsActive();
// "MainMapEffectSet" current again and the flag cleared; nothing while the
// flag is not set.
void ClearTacticalEffects();

// The record goes to the battle screen's combat texts (CTacticalWnd::
// AddCombatText); without a battle screen (the developer programs) to the
// battle's combat text manager. 1 when taken.
int32_t ForwardTacticalCombatText(const SCombatTextRecord& record);
