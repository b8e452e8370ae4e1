#pragma once

#include <string>

class CGameRestriction;
class CGameTrigger;

// The whole of a trigger or restriction as one XML text: its trigger file
// element with the tiles the map file holds for it appended ("WorldTile",
// "BlockedTile"). Two objects with the same text read and write the same
// map, which is what map checks and tests compare.
std::string FormatTriggerElement(const CGameTrigger& trigger);
std::string FormatRestrictionElement(const CGameRestriction& restriction);
