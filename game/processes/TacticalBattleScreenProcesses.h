#pragma once

class CTacticalGUIUpdater;

// The processes the tactical battle screen holds, and its two operations
// that start them, kept here for the screen: the shell's presentation calls
// them when the battle screen is to show the battle anew
// (RefreshTacticalScreen), and lets them go when the battle is taken down
// (ClearTacticalScreen).
// Waits for: CTacticalWnd (the screen that is to hold them)
//
// Threads: the game thread.

// Adds one combat text manager (held as the battle's, SetBattleCombatTextManager
// in CombatTextManagerProcess.h) and one GUI updater to the shell's
// processes, each only while none is held (a held process the battle's end
// killed counts as none). Nothing without a shell process manager.
void StartTacticalBattleProcesses();

// The turn-order list shows a new order: every call but the first of a
// battle (the first after StartTacticalBattleProcesses started new
// processes) removes the processes of type 209 and adds a new slide of the
// screen's list window by its entry height, for the running battle's
// current unit and entry.
void RebuildTacticalInitiativeList();

// Borrowed; the updater the battle screen holds, null when none is held or
// the battle's end has killed it.
CTacticalGUIUpdater* GetTacticalGUIUpdater();

// Lets go of the held processes, the combat text manager included (they
// stay in the process list until killed), and forgets the battle's first
// rebuild.
void ReleaseTacticalBattleProcesses();
