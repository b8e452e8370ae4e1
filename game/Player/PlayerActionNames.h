#pragma once

#include <cstdint>

// The numbered actions a player orders for a city or a unit: their display
// names, hotkey texts and icon files, the names under which the player's
// unlocked actions are saved and named by game modifiers, and how the main
// game screen's action list treats them; also the diplomacy-window
// abilities that game modifiers unlock.
//
// Texts come from the string tables: each text function answers null when
// the tables are not loaded or lack the entry. Icon names are file names
// (static texts, never freed).

// --- city actions (1 build mode, 2 train, 3 rush production, 4 details,
// 5 negotiate, 6 visit the shop, 7 computer-player view, 8 rename, 9 raze) ---

// The display name (table "CityActions", "General" for 5); the literal "AI"
// for 7; null for any other number.
const char* GetCityActionName(int32_t action);
// The "CityActions" hotkey text of 1, 2, 4 and 9; null for any other.
const char* GetCityActionHotkey(int32_t action);
// The icon when the action is available; null where it has none.
const char* GetCityActionIcon(int32_t action);
// The icon when it is not; null where it has none.
const char* GetCityActionDisabledIcon(int32_t action);
// The saved name: "RushProduction" for 3, "Raze" for 9, an empty text for
// any other number (never null).
const char* GetCityActionSaveName(int32_t action);
// The number of a saved or unlocked name, any letter case: "Raze" 9,
// "RushProduction" 3; 0 for any other text or null.
int32_t ParseCityActionName(const char* name);
// 1 for 3.
int32_t IsRushProductionAction(int32_t action);

// --- unit actions ---

// The "UnitActions" hotkey text of a listed action; null for one without.
const char* GetUnitActionHotkey(int32_t action);
// The icon when the action is available; for 2 the kingdom's or the
// empire's by the flag. An empty text for an unlisted number.
const char* GetUnitActionIcon(int32_t action, int32_t kingdomFlag);
// The icon when it is not; "Action_BuildCity_Green.png" for an unlisted
// number.
const char* GetUnitActionDisabledIcon(int32_t action, int32_t kingdomFlag);
// The number of a saved or unlocked name, any letter case: "BuildTown" 1,
// "BuildRoad" 3, "BuildImprovement" 12, "LaySiege" 14, "Fortify" 16; 0 for
// any other text or null.
int32_t ParseUnitActionName(const char* name);
// The saved name of those five; null for any other number.
const char* GetUnitActionSaveName(int32_t action);
// 1 for 6, 14, 16 and 18: actions the unit switches on and off.
int32_t UnitActionHasOnState(int32_t action);
// 1 for 14 and 16: offered only when the unit's player allows it too.
int32_t UnitActionNeedsPlayerCheck(int32_t action);
// 1 for 1, 2, 3, 12 and 20: the action list puts these before the others.
int32_t IsUnitActionListedFirst(int32_t action);

// --- diplomacy-window abilities ---

// SeeRelations 0, TradeChampions 1, ArrangeMarriages 2; -1 for any other.
int32_t GetDiplomacyWndAbilityEnumFromModifierString(const char* text);
// 1 and the name for a known ability, else 0 and text untouched.
int32_t GetDiplomacyWndAbilityModifierStringFromEnum(int32_t ability, const char*& text);
