#pragma once

class CPlayer;
class CUnit;

// Where a dynasty member's unit goes in its player's realm: stationed in
// the capital; else beside the sovereign, stationed in the sovereign's city
// or joining the sovereign's army. Answers false, the unit left where it
// stands, when the player has neither capital nor sovereign.
//
// Threads: the game thread.
bool PlaceDynastyUnitWithPlayer(CPlayer& player, CUnit& unit);
