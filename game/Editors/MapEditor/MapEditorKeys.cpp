/*
 * Holds the map editor's key table and carries out the commands it binds. The table pairs a key
 * and its modifiers with a command number; the callback receives that number with a press or
 * release state. It tries the number as a tool choice first, then as a direction or scroll key,
 * then as a single command on the editor window, and passes what is left to the view. Numbers that
 * stand for a range are turned into an index by subtracting the range's first command, so table,
 * ranges and tool list must change together.
 */
#include "game/Editors/MapEditor/MapEditorKeys.h"

#include "engine/Core/PrefsOptionTable.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Shell/MemoryReport.h"

namespace
{
constexpr int32_t MAP_EDITOR_KEY_NONE = 0;
// Modifiers are bits that add up: Ctrl with Shift is 0xC000, which is 0x4000 for Ctrl and 0x8000
// for Shift.
constexpr int32_t MAP_EDITOR_KEY_CTRL = 0x4000;
constexpr int32_t MAP_EDITOR_KEY_CTRL_SHIFT = 0xC000;

// The shell's own codes for the arrows; the rest are virtual-key codes.
constexpr int32_t MAP_EDITOR_KEY_LEFT = 265;
// The arrow codes run left, up, right, down, but the scroll commands run up, down, left, right.
// The table therefore binds each arrow by itself; a command can't be had by adding to the key
// code.
constexpr int32_t MAP_EDITOR_KEY_UP = 266;
constexpr int32_t MAP_EDITOR_KEY_RIGHT = 267;
constexpr int32_t MAP_EDITOR_KEY_DOWN = 268;
constexpr int32_t MAP_EDITOR_KEY_CAPS_LOCK = 0x14;
// The other keypad digits are reached by adding to this one: + 8 is 0x69, the keypad's 9.
constexpr int32_t MAP_EDITOR_KEY_NUMPAD_1 = 0x61;
constexpr int32_t MAP_EDITOR_KEY_ADD = 0x6B;
constexpr int32_t MAP_EDITOR_KEY_SUBTRACT = 0x6D;

// The memory report's key keeps these bits in the map's state while down.
constexpr int32_t MAP_EDITOR_KEY_REPORT_HELD_BITS = 0x45;
// Half of pi, a quarter turn in radians.
constexpr float MAP_EDITOR_KEY_QUARTER_TURN = 1.5707964f;

// Fills in what the bindings share: the event mask 1 for the keyboard, and no held bits unless a
// row asks for them.
constexpr SKeyBinding MapEditorKey(int32_t key, int32_t modifiers, int32_t command, int32_t held = 0)
{
    return SKeyBinding{key, modifiers, command, 1, held};
}

// The same letter may stand in several rows as long as the modifiers differ: N with Ctrl is 70 and
// with Ctrl and Shift 71, while B alone picks a tool and Ctrl+B is 72. The last row, marked
// KEY_BINDING_END, closes the list for a reader that is given only the pointer, so new rows go
// before it.
constexpr SKeyBinding MAP_EDITOR_KEYS[] = {
    MapEditorKey('B', MAP_EDITOR_KEY_CTRL, 72),
    MapEditorKey('C', MAP_EDITOR_KEY_CTRL, 29),
    MapEditorKey('D', MAP_EDITOR_KEY_CTRL, 53),
    MapEditorKey('E', MAP_EDITOR_KEY_CTRL, 28),
    MapEditorKey('G', MAP_EDITOR_KEY_CTRL, 52),
    MapEditorKey('I', MAP_EDITOR_KEY_CTRL, 54),
    MapEditorKey('N', MAP_EDITOR_KEY_CTRL, 70),
    MapEditorKey('R', MAP_EDITOR_KEY_CTRL, 55),
    MapEditorKey('S', MAP_EDITOR_KEY_CTRL, 30),
    MapEditorKey(MAP_EDITOR_KEY_ADD, MAP_EDITOR_KEY_CTRL, 50),
    MapEditorKey(MAP_EDITOR_KEY_SUBTRACT, MAP_EDITOR_KEY_CTRL, 51),
    MapEditorKey('O', MAP_EDITOR_KEY_CTRL, 31),
    MapEditorKey('A', MAP_EDITOR_KEY_CTRL, 32),
    // A player's start: Ctrl+1 is player 1 (slot 0).
    MapEditorKey('1', MAP_EDITOR_KEY_CTRL, 42),
    MapEditorKey('2', MAP_EDITOR_KEY_CTRL, 43),
    MapEditorKey('3', MAP_EDITOR_KEY_CTRL, 44),
    MapEditorKey('4', MAP_EDITOR_KEY_CTRL, 45),
    MapEditorKey('5', MAP_EDITOR_KEY_CTRL, 46),
    MapEditorKey('6', MAP_EDITOR_KEY_CTRL, 47),
    MapEditorKey('7', MAP_EDITOR_KEY_CTRL, 48),
    MapEditorKey('8', MAP_EDITOR_KEY_CTRL, 49),
    MapEditorKey('N', MAP_EDITOR_KEY_CTRL_SHIFT, 71),
    MapEditorKey('A', MAP_EDITOR_KEY_NONE, 13),
    MapEditorKey('B', MAP_EDITOR_KEY_NONE, 5),
    MapEditorKey('C', MAP_EDITOR_KEY_NONE, 4),
    MapEditorKey('D', MAP_EDITOR_KEY_NONE, 1),
    MapEditorKey('F', MAP_EDITOR_KEY_NONE, 7),
    MapEditorKey('G', MAP_EDITOR_KEY_NONE, 16),
    MapEditorKey('H', MAP_EDITOR_KEY_NONE, 17),
    MapEditorKey('I', MAP_EDITOR_KEY_NONE, 9),
    MapEditorKey('J', MAP_EDITOR_KEY_NONE, 18),
    MapEditorKey('K', MAP_EDITOR_KEY_NONE, 19),
    MapEditorKey('L', MAP_EDITOR_KEY_NONE, 2),
    MapEditorKey('M', MAP_EDITOR_KEY_NONE, 3),
    MapEditorKey('O', MAP_EDITOR_KEY_NONE, 10),
    MapEditorKey('P', MAP_EDITOR_KEY_NONE, 11),
    MapEditorKey('Q', MAP_EDITOR_KEY_NONE, 14),
    MapEditorKey('R', MAP_EDITOR_KEY_NONE, 8),
    MapEditorKey('S', MAP_EDITOR_KEY_NONE, 0),
    MapEditorKey('W', MAP_EDITOR_KEY_NONE, 6),
    MapEditorKey('X', MAP_EDITOR_KEY_NONE, 21),
    // The digits as on the compass, 1 north clockwise; 9 "same".
    MapEditorKey('1', MAP_EDITOR_KEY_NONE, 37),
    MapEditorKey('2', MAP_EDITOR_KEY_NONE, 38),
    MapEditorKey('3', MAP_EDITOR_KEY_NONE, 39),
    MapEditorKey('4', MAP_EDITOR_KEY_NONE, 40),
    MapEditorKey('5', MAP_EDITOR_KEY_NONE, 33),
    MapEditorKey('6', MAP_EDITOR_KEY_NONE, 34),
    MapEditorKey('7', MAP_EDITOR_KEY_NONE, 35),
    MapEditorKey('8', MAP_EDITOR_KEY_NONE, 36),
    MapEditorKey('9', MAP_EDITOR_KEY_NONE, 41),
    MapEditorKey(MAP_EDITOR_KEY_ADD, MAP_EDITOR_KEY_NONE, 22),
    MapEditorKey(MAP_EDITOR_KEY_SUBTRACT, MAP_EDITOR_KEY_NONE, 23),
    MapEditorKey(MAP_EDITOR_KEY_UP, MAP_EDITOR_KEY_NONE, 56),
    MapEditorKey(MAP_EDITOR_KEY_DOWN, MAP_EDITOR_KEY_NONE, 57),
    MapEditorKey(MAP_EDITOR_KEY_RIGHT, MAP_EDITOR_KEY_NONE, 59),
    MapEditorKey(MAP_EDITOR_KEY_LEFT, MAP_EDITOR_KEY_NONE, 58),
    // The keypad as a compass around 5 (random): 2 south, 8 north.
    MapEditorKey(MAP_EDITOR_KEY_NUMPAD_1 + 0, MAP_EDITOR_KEY_NONE, 61),
    MapEditorKey(MAP_EDITOR_KEY_NUMPAD_1 + 1, MAP_EDITOR_KEY_NONE, 60),
    MapEditorKey(MAP_EDITOR_KEY_NUMPAD_1 + 2, MAP_EDITOR_KEY_NONE, 67),
    MapEditorKey(MAP_EDITOR_KEY_NUMPAD_1 + 3, MAP_EDITOR_KEY_NONE, 62),
    MapEditorKey(MAP_EDITOR_KEY_NUMPAD_1 + 4, MAP_EDITOR_KEY_NONE, 68),
    MapEditorKey(MAP_EDITOR_KEY_NUMPAD_1 + 5, MAP_EDITOR_KEY_NONE, 66),
    MapEditorKey(MAP_EDITOR_KEY_NUMPAD_1 + 6, MAP_EDITOR_KEY_NONE, 63),
    MapEditorKey(MAP_EDITOR_KEY_NUMPAD_1 + 7, MAP_EDITOR_KEY_NONE, 64),
    MapEditorKey(MAP_EDITOR_KEY_NUMPAD_1 + 8, MAP_EDITOR_KEY_NONE, 65),
    MapEditorKey(MAP_EDITOR_KEY_CAPS_LOCK, MAP_EDITOR_KEY_NONE, 73),
    MapEditorKey('M', MAP_EDITOR_KEY_CTRL_SHIFT, 69, MAP_EDITOR_KEY_REPORT_HELD_BITS),
    SKeyBinding{0, 0, 0, KEY_BINDING_END, 0},
};
// A row added or removed without changing MAP_EDITOR_KEY_COUNT stops the build here; the + 1 is
// the end row.
static_assert(sizeof(MAP_EDITOR_KEYS) / sizeof(MAP_EDITOR_KEYS[0]) == MAP_EDITOR_KEY_COUNT + 1);

// Commands 0..21 as the tool kinds they choose: the letters of the table
// bind only some of them (12, 15 and 20 have no key).
constexpr int32_t MAP_EDITOR_KEY_TOOL_KINDS[] = {
    MapEditorToolKind::POINTER,     MapEditorToolKind::WAND,        MapEditorToolKind::LAND,
    MapEditorToolKind::MOUNTAIN,    MapEditorToolKind::CLIFF,       MapEditorToolKind::BEACH,
    MapEditorToolKind::WATER,       MapEditorToolKind::FOREST,      MapEditorToolKind::RIVER,
    MapEditorToolKind::ROAD,        MapEditorToolKind::STAMP,       MapEditorToolKind::ENVIRONMENT,
    MapEditorToolKind::SHARD,       MapEditorToolKind::GOODIE_HUT,  MapEditorToolKind::QUEST,
    MapEditorToolKind::QUEST,       MapEditorToolKind::RESOURCE,    MapEditorToolKind::START_POINT,
    MapEditorToolKind::IMPROVEMENT, MapEditorToolKind::NPC,         MapEditorToolKind::PROP,
    MapEditorToolKind::DESTROY,
};
// Taken from the list, so it is 22 now and grows with it. Commands from 22 on have meanings of
// their own, so a longer list would take over BRUSH_LARGER.
constexpr int32_t MAP_EDITOR_KEY_TOOL_COMMANDS =
    int32_t(sizeof(MAP_EDITOR_KEY_TOOL_KINDS) / sizeof(MAP_EDITOR_KEY_TOOL_KINDS[0]));

// The commands that act on the view itself rather than through the window.
int MapEditorKeyOnView(CMapEditorViewWindow& view, int32_t command)
{
    using namespace MapEditorKeyCommand;
    // Ctrl+1 arrives as 42 and sets slot 0, Ctrl+8 as 49 and sets slot 7.
    if (command >= FIRST_START_LOCATION && command <= LAST_START_LOCATION) {
        view.SetStartLocationAtCursor(command - FIRST_START_LOCATION);
        return 1;
    }
    // The random command is the end of this range and has to be told apart before the subtraction,
    // or it would pass as rotation 8. Keypad 2 gives 60 and rotation 0, keypad 8 gives 64 and
    // rotation 4.
    if (command >= FIRST_TOOL_ROTATION && command <= RANDOM_TOOL_ROTATION) {
        view.SetToolRotation(command == RANDOM_TOOL_ROTATION ? CMapEditorTool::RANDOM_ROTATION
                                                              : command - FIRST_TOOL_ROTATION);
        return 1;
    }
    switch (command) {
    case MAP_THUMBNAIL:
        view.BeginMapThumbnail(false, nullptr);
        return 1;
    case CLEAR_PLACED_OBJECTS:
        view.ClearPlacedObjects();
        return 1;
    case CLEAR_MAP:
        view.ClearMap(true);
        return 1;
    case TOGGLE_KEEP_LAND:
        // Any value but 0 counts as on, so the flag always ends as 0 or 1.
        view.SetKeepExistingLand(view.GetKeepExistingLand() != 0 ? 0 : 1);
        return 1;
    case TOOL_ON_VARIANT_EDGES:
        // The tool goes on every tile at an edge of a terrain variant; the
        // terrain types of our definitions have no variants and the map
        // keeps no edge marks, so no tile is such an edge.
        return 0;
    default:
        return 0;
    }
}
} // namespace

const SKeyBinding* GetMapEditorKeys()
{
    // The table is a constant of the program, so the pointer stays good and the caller has nothing
    // to free.
    return MAP_EDITOR_KEYS;
}

int32_t MapEditorKeyToolKind(int32_t command)
{
    // The range test comes before the lookup, so a negative command or one from 22 on gives -1
    // instead of reading outside the list. Commands 14 and 15 both give QUEST.
    return command >= 0 && command < MAP_EDITOR_KEY_TOOL_COMMANDS ? MAP_EDITOR_KEY_TOOL_KINDS[command] : -1;
}

// The order of the tests matters: the editor must exist and be shown, releases are sorted out
// next, and only presses reach the commands. The 1 or 0 returned says whether the key was used.
int MapEditorKeyCallback(void* /*userData*/, int32_t command, intptr_t state)
{
    using namespace MapEditorKeyCommand;
    CMapEditorWnd* editor = g_pMapEditorWnd;
    // Hidden, the editor has no world to work on: a key from another screen
    // must not start one (Ctrl+N) or change its tools.
    if (editor == nullptr || editor->IsHidden(false)) {
        return 0;
    }
    if (state == 0) {
        // A scroll key let go stops scrolling whenever it went down.
        if (command >= SCROLL_UP && command <= SCROLL_RIGHT) {
            // The offset is the scroll direction: 0 up, 1 down, 2 left, 3 right.
            editor->SetScrollKeyHeld(command - SCROLL_UP, 0);
            return 1;
        }
        // The other commands act once, on the press, so their release has nothing to undo.
        return 0;
    }
    const int32_t kind = MapEditorKeyToolKind(command);
    // Relies on every tool kind being 0 or more, since -1 means that the command is no tool
    // choice.
    if (kind >= 0) {
        editor->SelectToolKind(kind);
        return 1;
    }
    // The digit row starts in the middle of this range: key 1 gives 37 and direction 4, key 5
    // gives 33 and direction 0, key 9 gives 41 and direction 8.
    if (command >= FIRST_DIRECTION && command <= LAST_DIRECTION) {
        editor->SetActiveDirection(command - FIRST_DIRECTION);
        return 1;
    }
    if (command >= SCROLL_UP && command <= SCROLL_RIGHT) {
        // Only sets a flag; it stays set until the release above clears it, so a repeated press
        // changes nothing.
        editor->SetScrollKeyHeld(command - SCROLL_UP, 1);
        return 1;
    }
    switch (command) {
    case BRUSH_LARGER:
    case BRUSH_SMALLER:
        // 1 asks for a larger brush, 0 for a smaller one.
        editor->ChangeBrushSize(command == BRUSH_LARGER ? 1 : 0);
        return 1;
    case PLACE_FOREST:
        editor->PlaceForestOnBrushedTiles();
        return 1;
    case CAPTURE_STAMP:
        editor->CaptureStampFromSelection();
        return 1;
    case SAVE_STAMP:
        editor->SaveStampFromSelection();
        return 1;
    case ROTATE_STAMP_LEFT:
    case ROTATE_STAMP_RIGHT:
        // Left is the positive turn, right the negative one.
        editor->RotateStampPlacement(command == ROTATE_STAMP_LEFT ? MAP_EDITOR_KEY_QUARTER_TURN
                                                                  : -MAP_EDITOR_KEY_QUARTER_TURN);
        return 1;
    case TOGGLE_TOOL_INFO:
        editor->ToggleToolInfo();
        return 1;
    case REGENERATE_NEW_SEED:
    case REGENERATE_SAME_SEED:
        // One call serves both keys: Ctrl+Shift+N passes 1 to keep the seed, Ctrl+N passes 0.
        editor->SetKeepSeed(command == REGENERATE_SAME_SEED ? 1 : 0);
        return 1;
    case TOGGLE_GRID:
        // The grid is an option in the preferences table, not state of the editor; without the
        // table the key counts as not used.
        if (CPrefsOptionTable* options = GetPrefsOptionTable()) {
            options->ToggleBoolOption(MAP_OPTION_DRAW_GRID, true);
            return 1;
        }
        return 0;
    case MEMORY_REPORT:
        WriteMemoryReport();
        return 1;
    // Bound to Ctrl+R and answered here, so it never gets as far as the view.
    case NOTHING:
        return 0;
    default:
        break;
    }
    // Reached only by commands the switch doesn't know. They need the view, so without one the key
    // counts as not used.
    CMapEditorViewWindow* view = editor->GetView();
    return view != nullptr ? MapEditorKeyOnView(*view, command) : 0;
}
