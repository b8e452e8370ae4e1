#pragma once

class MWin;

// The in-game screens the shell makes once for the run: hidden under the
// root window, which deletes them with its tree at the shell's end.
//
// Threads: main thread.

// The layouts' control types of the game's own windows, registered with the
// control factory before any layout that uses them is read.
void RegisterGameControls();
// The main game screen (popup kind 59) and the tactical battle screen
// (kind 70, the program-wide GetTacticalScreen), the lighting window
// (kind 52), the army unit list (kind 36), the caster selection (60), the
// multiple-choice list (49) and the decree popup (46).
void CreateInGameScreens(MWin* root);
// The screens' globals forgotten before the root deletes its children: no
// code reaches a screen being deleted through them.
void ClearScreenPointers();
