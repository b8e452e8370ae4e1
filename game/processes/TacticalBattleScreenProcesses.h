#pragma once

class CTacticalGUIUpdater;

// The processes of a tactical battle's screen, kept here: the battle screen
// (CTacticalWnd::StartProcesses) starts them and holds them as it shows, and
// the shell's presentation starts them for a battle without a screen when
// the battle is to be shown anew (RefreshTacticalScreen); both let them go
// when the battle is taken down (ClearTacticalScreen).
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
