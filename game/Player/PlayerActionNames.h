#pragma once

#include <cstdint>

// The names under which the player's unlocked unit actions, city actions
// and diplomacy-window abilities are saved and named by game modifiers.

// Names compare without regard to case. Unit actions: 1 "BuildTown",
// 3 "BuildRoad", 12 "BuildImprovement", 14 "LaySiege", 16 "Fortify"; 0 for
// any other name or null.
int32_t GetUnitActionFromName(const char* name);
// Null for an action without a name.
const char* GetUnitActionName(int32_t action);

// City actions: 3 "RushProduction", 9 "Raze"; 0 for any other name.
int32_t GetCityActionFromName(const char* name);
const char* GetCityActionName(int32_t action);

// SeeRelations 0, TradeChampions 1, ArrangeMarriages 2; -1 for any other.
int32_t GetDiplomacyWndAbilityEnumFromModifierString(const char* text);
// 1 and the name for a known ability, else 0 and text untouched.
int32_t GetDiplomacyWndAbilityModifierStringFromEnum(int32_t ability, const char*& text);
