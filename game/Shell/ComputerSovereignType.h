#pragma once

#include <string>

class CFactionConfig;

// The unit type a computer player's sovereign is made of, so that no
// computer player leads with the sovereign the local player picked: the
// faction's own sovereign type unless its name is (in any letter case) the
// local player's choice in the current game settings; then a new
// randomised design of that type under a generated name ("WorldNameRuleset"),
// registered so that the player's creation finds it by its internal name.
// Two factions of the player's sovereign thus get two designs.
//
// Threads: the game thread (world creation).

// The internal name of the type to use; the faction's own name when no
// design can be made (its type is unknown or the copy fails).
std::string GetComputerPlayerSovereignType(const CFactionConfig& faction);
