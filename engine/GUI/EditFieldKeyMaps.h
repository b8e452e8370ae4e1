#pragma once

#include "engine/KeyMapManager.h"

#include <cstdint>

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

class classEditFieldWin;

// Dialogs share a key map by name: every plain dialog the default map,
// every popup the popup map, a screen with keys of its own its own name.
// The manager's map of a name therefore calls no dialog directly: each
// dialog registers on it while shown, the map is moved to the front of the
// active maps when one does, calls the dialog registered last (the one
// on top), and goes off only when the last registered dialog leaves it.
// A dialog hidden or deleted under another one hands the keys back to it.
//
// Threads: main thread (window messages), like the key-map manager.

// Makes the map of the name when the manager has none (owner tag: the
// window's id complemented) and gives it the table, unless another dialog
// registered on it is on top; the window's callback then hears the
// install (command -1, the map). Nothing without a manager or a name.
void PrepareDialogKeyMap(classEditFieldWin* window, const char* name, const SKeyBinding* table,
                         KeyMapCallback callback);
// The window goes on top of the map's dialogs (once), its table becomes the
// map's and the map goes to the front of the active maps.
void RegisterDialogKeyMap(classEditFieldWin* window, const char* name, const SKeyBinding* table,
                          KeyMapCallback callback);
// The window leaves the map's dialogs; the map goes off when it was the
// last, else the new top's table is the map's. False (and nothing done)
// for a window not registered on it.
bool UnregisterDialogKeyMap(classEditFieldWin* window, const char* name);
// For a window being deleted: it leaves every map it registered on.
void ForgetDialogKeyMaps(classEditFieldWin* window);
