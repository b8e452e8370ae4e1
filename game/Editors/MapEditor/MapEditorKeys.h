#pragma once

#include "engine/KeyMapManager.h"

#include <cstddef>
#include <cstdint>

// The map editor's keyboard: the key set "MapEditorKeys" its view registers
// and the callback that turns a command into the editor's work. A binding's
// modifiers must equal the keys held (Ctrl+N and Ctrl+Shift+N are two
// commands, Ctrl+B never selects the beach tool). Every binding answers the
// keyboard (event mask 1); only Ctrl+Shift+M holds state bits (0x45).
//
// Threads: main thread (the key-map manager's dispatch).

// The commands the callback knows, by the number the table binds.
namespace MapEditorKeyCommand
{
// 0..21: tool choices (MapEditorKeyToolKind).
constexpr int32_t BRUSH_LARGER = 22;
constexpr int32_t BRUSH_SMALLER = 23;
constexpr int32_t PLACE_FOREST = 28;
constexpr int32_t CAPTURE_STAMP = 29;
constexpr int32_t SAVE_STAMP = 30;
constexpr int32_t CLEAR_PLACED_OBJECTS = 31;
constexpr int32_t CLEAR_MAP = 32;
// 33..41: active direction 0..8.
constexpr int32_t FIRST_DIRECTION = 33;
constexpr int32_t LAST_DIRECTION = 41;
// 42..49: start location of slot 0..7 under the mouse.
constexpr int32_t FIRST_START_LOCATION = 42;
constexpr int32_t LAST_START_LOCATION = 49;
constexpr int32_t ROTATE_STAMP_LEFT = 50;
constexpr int32_t ROTATE_STAMP_RIGHT = 51;
constexpr int32_t TOGGLE_GRID = 52;
constexpr int32_t TOGGLE_TOOL_INFO = 53;
constexpr int32_t MAP_THUMBNAIL = 54;
constexpr int32_t NOTHING = 55;
// 56..59: the scroll keys up, down, left, right (held while down).
constexpr int32_t SCROLL_UP = 56;
constexpr int32_t SCROLL_RIGHT = 59;
// 60..68: tool rotation 0..7, 68 random.
constexpr int32_t FIRST_TOOL_ROTATION = 60;
constexpr int32_t RANDOM_TOOL_ROTATION = 68;
constexpr int32_t MEMORY_REPORT = 69;
constexpr int32_t REGENERATE_NEW_SEED = 70;
constexpr int32_t REGENERATE_SAME_SEED = 71;
constexpr int32_t TOOL_ON_VARIANT_EDGES = 72;
constexpr int32_t TOGGLE_KEEP_LAND = 73;
} // namespace MapEditorKeyCommand

// The view registers the set as CMapEditorViewWindow::KEY_SET_NAME.
constexpr size_t MAP_EDITOR_KEY_COUNT = 67;

// The 67 bindings in their stored order, then the end row; static.
const SKeyBinding* GetMapEditorKeys();

// The tool kind a tool command (0..21) chooses; -1 for any other command.
int32_t MapEditorKeyToolKind(int32_t command);

// The key set's callback (the user data is not used): nothing while no map
// editor window exists or while it is hidden. A press runs the command; a release only clears a
// scroll key's flag (56..59). What acts on the view does nothing without
// one. Answers 1 when the command was acted on, else 0.
int MapEditorKeyCallback(void* userData, int32_t command, intptr_t state);
