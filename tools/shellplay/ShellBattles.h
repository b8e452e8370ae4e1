#pragma once

#include "engine/Core/SmartPtr.h"

#include <string>

class CBasicGameShell;
class CUnit;

// The units a shellplay "battle" command names: "local" and "aiN" (the Nth
// major player other than the local one, by player index, N 1 to 9) stand
// for that player's first unit by object id that is not its sovereign, else
// its sovereign; "local.K" and "aiN.K" for its K-th such unit; a number for
// the unit of that id. Empty when there is none.
//
// Threads: the game thread.
SmartPtr<CUnit> FindScriptUnit(const std::string& word);

// Whether quick battles are still acted out or their end not yet
// announced: a process of the world-animation type anywhere in the shell's
// list, or the world's battle-animation flag set.
bool AreQuickBattlesRunning(CBasicGameShell& shell);
