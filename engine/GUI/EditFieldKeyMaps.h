#pragma once

#include <cstdint>

struct SKeyBinding;

// The two key maps every dialog-style window (classEditFieldWin) registers
// while shown: Escape and Enter, and for popups also Y and N. Their commands
// are the KEY_COMMAND_ values; the callbacks act on a pressed key only.

constexpr int32_t KEY_COMMAND_CANCEL = 1;
constexpr int32_t KEY_COMMAND_ACCEPT = 2;
constexpr int32_t KEY_COMMAND_RESULT3 = 3;
constexpr int32_t KEY_COMMAND_RESULT4 = 4;

extern const char* const DEFAULT_EDIT_FIELD_KEY_MAP;   // "DefaultEditFieldKeyMap"
extern const char* const POPUP_KEY_MAP;                // "PopupKeyMap"

// Escape 1, Enter 2; ended by the end row.
const SKeyBinding* GetDefaultEditFieldKeyTable();
// Escape 1, Enter 2, Y 3, N 4; ended by the end row.
const SKeyBinding* GetPopupKeyTable();

// window is the classEditFieldWin the map was registered for. Phase 1 is a
// press; any other phase, and any other command, does nothing (answer 0).
// Commands 1 to 4 call OnCancel, OnAccept, OnResult3, OnResult4 and answer
// what it answers.
int PopupKeyMapCallback(void* window, int32_t command, intptr_t phase);
// Commands 1 and 2 as above; any other command answers command - 2 and
// calls nothing.
int DefaultEditFieldKeyMapCallback(void* window, int32_t command, intptr_t phase);
