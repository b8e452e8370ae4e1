#pragma once

#include "engine/KeyMapManager.h"

#include <cstddef>
#include <cstdint>

// The tile editor's keyboard: the key set "TileEditorKeys" its view
// registers and the callback that hands a command to the tile editor
// window. A binding's modifiers must equal the keys held (D, Shift+D and
// Ctrl+Shift+D are three commands). Every binding answers the keyboard
// (event mask 1) and holds no state bits.
//
// Threads: main thread (the key-map manager's dispatch).

// The key commands, by the number the table binds; the view's own command
// numbers (CTileEditorViewWindow::ExecuteCommand) differ from 3 on.
namespace TileEditorKeyCommand
{
constexpr int32_t GROUND_LOOK = 0;
constexpr int32_t BOUNDING_BOXES = 1;
constexpr int32_t DESIGN_DETAILS = 2;
// Every registered design's details.
constexpr int32_t ALL_DESIGN_DETAILS = 3;
// 4..24: view commands 3..23 (3 and 4 are the window's own: thumbnail
// guide and outline).
constexpr int32_t FIRST_SHIFTED = 4;
constexpr int32_t LAST_SHIFTED = 24;
// 25..27: view commands 24..26 (rotation about z and y).
constexpr int32_t FIRST_ROTATION = 25;
constexpr int32_t LAST_ROTATION = 27;
// 28..33: view commands 34..39 (moves).
constexpr int32_t FIRST_MOVE = 28;
constexpr int32_t LAST_MOVE = 33;
// 34..40: the selected object's level 7 down to 1.
constexpr int32_t FIRST_LOD = 34;
constexpr int32_t LAST_LOD = 40;
constexpr int32_t IGNORE_TERRAIN = 41;
constexpr int32_t FREE_PITCH = 42;
} // namespace TileEditorKeyCommand

// The view registers the set under this name.
constexpr const char* TILE_EDITOR_KEY_SET_NAME = "TileEditorKeys";
constexpr size_t TILE_EDITOR_KEY_COUNT = 43;

// The 43 bindings in their stored order, then the end row; static.
const SKeyBinding* GetTileEditorKeys();

// The view command a key command issues through the window; -1 for the
// commands that are no view command (3 and 34..42) and for unknown ones.
int32_t TileEditorKeyViewCommand(int32_t command);

// The key set's callback (the user data is not used): acts only for a
// press (state 1) while the tile editor window exists. Answers 1 when the
// command was acted on, else 0.
int TileEditorKeyCallback(void* userData, int32_t command, intptr_t state);
