#include "game/Editors/TileEditor/TileEditorKeys.h"

#include "engine/Core/SmartPtr.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"

namespace
{
constexpr int32_t TILE_EDITOR_KEY_NONE = 0;
constexpr int32_t TILE_EDITOR_KEY_CTRL = 0x4000;
constexpr int32_t TILE_EDITOR_KEY_SHIFT = 0x8000;
constexpr int32_t TILE_EDITOR_KEY_CTRL_SHIFT = 0xC000;

// The shell's own codes for the editing keys; the rest are virtual-key
// codes.
constexpr int32_t TILE_EDITOR_KEY_LEFT = 265;
constexpr int32_t TILE_EDITOR_KEY_UP = 266;
constexpr int32_t TILE_EDITOR_KEY_RIGHT = 267;
constexpr int32_t TILE_EDITOR_KEY_DOWN = 268;
constexpr int32_t TILE_EDITOR_KEY_DELETE = 270;
constexpr int32_t TILE_EDITOR_KEY_NUMPAD_0 = 0x60;
constexpr int32_t TILE_EDITOR_KEY_ADD = 0x6B;
constexpr int32_t TILE_EDITOR_KEY_SUBTRACT = 0x6D;

constexpr SKeyBinding TileEditorKey(int32_t key, int32_t modifiers, int32_t command)
{
    return SKeyBinding{key, modifiers, command, 1, 0};
}

constexpr SKeyBinding TILE_EDITOR_KEYS[] = {
    TileEditorKey('B', TILE_EDITOR_KEY_CTRL, 0),
    TileEditorKey('T', TILE_EDITOR_KEY_CTRL, 4),
    TileEditorKey('O', TILE_EDITOR_KEY_CTRL, 5),
    TileEditorKey('L', TILE_EDITOR_KEY_CTRL, 6),
    TileEditorKey('G', TILE_EDITOR_KEY_CTRL, 7),
    TileEditorKey('S', TILE_EDITOR_KEY_CTRL, 8),
    TileEditorKey('Z', TILE_EDITOR_KEY_CTRL, 17),
    TileEditorKey('Y', TILE_EDITOR_KEY_CTRL, 18),
    TileEditorKey('C', TILE_EDITOR_KEY_CTRL, 19),
    TileEditorKey('X', TILE_EDITOR_KEY_CTRL, 20),
    TileEditorKey('V', TILE_EDITOR_KEY_CTRL, 21),
    TileEditorKey(TILE_EDITOR_KEY_ADD, TILE_EDITOR_KEY_CTRL, 9),
    TileEditorKey(TILE_EDITOR_KEY_SUBTRACT, TILE_EDITOR_KEY_CTRL, 10),
    TileEditorKey('B', TILE_EDITOR_KEY_SHIFT, 1),
    TileEditorKey('D', TILE_EDITOR_KEY_SHIFT, 2),
    TileEditorKey('D', TILE_EDITOR_KEY_CTRL_SHIFT, 3),
    // The digits give the selected object's level of detail, 1 the finest.
    TileEditorKey('1', TILE_EDITOR_KEY_NONE, 34),
    TileEditorKey('2', TILE_EDITOR_KEY_NONE, 35),
    TileEditorKey('3', TILE_EDITOR_KEY_NONE, 36),
    TileEditorKey('4', TILE_EDITOR_KEY_NONE, 37),
    TileEditorKey('5', TILE_EDITOR_KEY_NONE, 38),
    TileEditorKey('6', TILE_EDITOR_KEY_NONE, 39),
    TileEditorKey('7', TILE_EDITOR_KEY_NONE, 40),
    // Moves of the selected object: A/D down and up, Q/E along x, Z/C
    // along z.
    TileEditorKey('A', TILE_EDITOR_KEY_NONE, 31),
    TileEditorKey('C', TILE_EDITOR_KEY_NONE, 32),
    TileEditorKey('D', TILE_EDITOR_KEY_NONE, 30),
    TileEditorKey('E', TILE_EDITOR_KEY_NONE, 28),
    TileEditorKey('H', TILE_EDITOR_KEY_NONE, 41),
    TileEditorKey('M', TILE_EDITOR_KEY_NONE, 11),
    TileEditorKey('Q', TILE_EDITOR_KEY_NONE, 29),
    TileEditorKey('Z', TILE_EDITOR_KEY_NONE, 33),
    TileEditorKey(TILE_EDITOR_KEY_DELETE, TILE_EDITOR_KEY_NONE, 12),
    TileEditorKey(TILE_EDITOR_KEY_UP, TILE_EDITOR_KEY_NONE, 13),
    TileEditorKey(TILE_EDITOR_KEY_RIGHT, TILE_EDITOR_KEY_NONE, 14),
    TileEditorKey(TILE_EDITOR_KEY_DOWN, TILE_EDITOR_KEY_NONE, 15),
    TileEditorKey(TILE_EDITOR_KEY_LEFT, TILE_EDITOR_KEY_NONE, 16),
    // The keypad turns the selected object: 1/3 about z, 4/6 about y, 7/9
    // about x.
    TileEditorKey(TILE_EDITOR_KEY_NUMPAD_0 + 1, TILE_EDITOR_KEY_NONE, 27),
    TileEditorKey(TILE_EDITOR_KEY_NUMPAD_0 + 3, TILE_EDITOR_KEY_NONE, 26),
    TileEditorKey(TILE_EDITOR_KEY_NUMPAD_0 + 4, TILE_EDITOR_KEY_NONE, 25),
    TileEditorKey(TILE_EDITOR_KEY_NUMPAD_0 + 6, TILE_EDITOR_KEY_NONE, 24),
    TileEditorKey(TILE_EDITOR_KEY_NUMPAD_0 + 7, TILE_EDITOR_KEY_NONE, 23),
    TileEditorKey(TILE_EDITOR_KEY_NUMPAD_0 + 9, TILE_EDITOR_KEY_NONE, 22),
    TileEditorKey('C', TILE_EDITOR_KEY_CTRL_SHIFT, 42),
    SKeyBinding{0, 0, 0, KEY_BINDING_END, 0},
};
static_assert(sizeof(TILE_EDITOR_KEYS) / sizeof(TILE_EDITOR_KEYS[0]) == TILE_EDITOR_KEY_COUNT + 1);

// Every registered design writes its level-of-detail counts.
void ReportAllTileDesignDetails()
{
    const uint32_t count = CTileDesignManager::GetTileDesignCount();
    for (uint32_t i = 0; i < count; ++i) {
        SmartPtr<CTileDesign> design;
        design.Attach(CTileDesignManager::GetTileDesign(i));
        if (design) {
            design->ReportObjectDetail();
        }
    }
}
} // namespace

const SKeyBinding* GetTileEditorKeys()
{
    return TILE_EDITOR_KEYS;
}

int32_t TileEditorKeyViewCommand(int32_t command)
{
    using namespace TileEditorKeyCommand;
    if (command >= GROUND_LOOK && command <= DESIGN_DETAILS) {
        return command;
    }
    if (command >= FIRST_SHIFTED && command <= LAST_ROTATION) {
        return command - 1;
    }
    if (command >= FIRST_MOVE && command <= LAST_MOVE) {
        return command + 6;
    }
    return -1;
}

int TileEditorKeyCallback(void* /*userData*/, int32_t command, intptr_t state)
{
    using namespace TileEditorKeyCommand;
    CTileEditorWnd* editor = g_pTileEditorWnd;
    // A hidden editor has no design on show: another screen's keys must not
    // edit it.
    if (state != 1 || editor == nullptr || editor->IsHidden(false)) {
        return 0;
    }
    const int32_t viewCommand = TileEditorKeyViewCommand(command);
    if (viewCommand >= 0) {
        editor->OnViewCommand(viewCommand);
        return 1;
    }
    if (command >= FIRST_LOD && command <= LAST_LOD) {
        editor->SetSelectedObjectLOD(FIRST_LOD + 7 - command);
        return 1;
    }
    switch (command) {
    case ALL_DESIGN_DETAILS:
        ReportAllTileDesignDetails();
        return 1;
    case IGNORE_TERRAIN:
        editor->ToggleSelectedIgnoreTerrain();
        return 1;
    case FREE_PITCH:
        editor->ToggleFreePitch();
        return 1;
    default:
        return 0;
    }
}
