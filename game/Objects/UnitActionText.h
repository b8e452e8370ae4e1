#pragma once

#include <cstdint>
#include <string>

// The text of a unit action (the codes of the unit actions panel: 1 found a
// town, 2 found the kingdom, 3 build a road, ... 27 disband) as the action
// buttons and their tooltips show it, from the string table "UnitActions"
// ("Negotiate" from "General"). Code 12 (build an improvement) formats its
// text with argument, the improvement's name; code 2 reads "FoundKingdom"
// when kingdom is set, else "FoundEmpire"; code 15 is the literal "AI".
//
// out is left as it was for code 8, for a code outside the panel and while
// the string tables lack the text.
//
// Threads: any, once the string tables are loaded.
void GetUnitActionText(int32_t code, std::string& out, const char* argument, int32_t kingdom);
