#pragma once

#include <cstdint>

class CDataDefObject;

// The shell's operations that open the help window (popup kind 56). Each
// builds a request, queues it (at the end, or with next right behind the
// popup on screen) and drops its own reference; nothing without the popup
// manager or a subject.
//
// Threads: the queue takes requests on the game thread.

// The window on its current tab (the factions tab the first time).
void OpenHelpIndex(int32_t next);
// The article of a definition, on its tab where it has one.
void OpenHelpForDef(CDataDefObject* definition, int32_t next);
// The technology, building or spell tab on the definition (by internal
// name); only while the help window exists.
void OpenHelpOnTech(const CDataDefObject* tech, int32_t next);
void OpenHelpOnImprovement(const CDataDefObject* improvement, int32_t next);
void OpenHelpOnSpell(const CDataDefObject* spell, int32_t next);
// The game-concept lesson of that tutorial's internal name, its movie
// enlarged when it has one.
void OpenHelpOnTutorial(const char* tutorialName, int32_t next);
