/*
 * Holds the fixed tables that tie keys and modifiers to command numbers, one table for each key
 * set, and hands them out by pointer. Bind builds the usual row, and END closes each table, since
 * the getters give no length. Command numbers belong to their table: X without modifiers is 8 for
 * units, 3 for cities and 0 for improvements. Whoever changes a number here must change the
 * handler of that set with it.
 */
#include "game/Shell/MapKeyTables.h"

#include "engine/KeyMapManager.h"

namespace
{
constexpr int32_t NONE = 0;
constexpr int32_t CTRL = 0x4000;
constexpr int32_t SHIFT = 0x8000;
// Both modifier bits together: 0x4000 + 0x8000 = 0xC000. A row for Ctrl and Shift is separate from
// the rows for either one alone.
constexpr int32_t CTRL_SHIFT = 0xC000;

constexpr int32_t K_ESCAPE = 0x100;
constexpr int32_t K_BACKSPACE = 0x101;
constexpr int32_t K_TAB = 0x102;
constexpr int32_t K_PAUSE = 0x104;
constexpr int32_t K_PAGE_UP = 0x105;
constexpr int32_t K_PAGE_DOWN = 0x106;
constexpr int32_t K_END = 0x107;
constexpr int32_t K_HOME = 0x108;
constexpr int32_t K_LEFT = 0x109;
constexpr int32_t K_UP = 0x10A;
constexpr int32_t K_RIGHT = 0x10B;
constexpr int32_t K_DOWN = 0x10C;
constexpr int32_t K_DELETE = 0x10E;
constexpr int32_t K_RETURN = 0x10F;
constexpr int32_t K_SPACE = 0x20;
// Letter rows must use capitals: 'K' is 0x4B, while a lower-case 'k' would be 0x6B, the same value
// as this key.
constexpr int32_t K_KEYPAD_PLUS = 0x6B;
constexpr int32_t K_KEYPAD_MINUS = 0x6D;
constexpr int32_t K_PLUS = 0xBB;
constexpr int32_t K_MINUS = 0xBD;
constexpr int32_t K_LEFT_WINDOWS = 0x5B;
constexpr int32_t K_APPLICATIONS = 0x5D;

// Every row answers the keyboard (event mask 1) and holds its command in
// the map's state bits while the key is down.
constexpr SKeyBinding Bind(int32_t key, int32_t modifiers, int32_t command)
{
    // The command is written twice, as the command sent and as the state held: Bind('G', CTRL, 20)
    // gives {'G', 0x4000, 20, 1, 20}.
    return SKeyBinding{key, modifiers, command, 1, command};
}
// The end is marked in the event mask field, not by a zero command, because 0 is a real command in
// the city, improvement and sovereign tables.
constexpr SKeyBinding END = SKeyBinding{0, 0, 0, KEY_BINDING_END, 0};

// One key may stand in several rows with different modifiers: S alone is 39 and Ctrl+S is 21. One
// command may also have several keys, as 43 has both plus keys and 16 has Page Up and the left
// Windows key.
constexpr SKeyBinding MAIN_3D_MAP_KEYS[] = {
    Bind('G', CTRL, 20),           Bind('N', CTRL, 55),
    Bind(K_PAUSE, NONE, 56),       Bind('S', CTRL, 21),
    Bind('Z', CTRL, 22),           Bind(K_UP, CTRL, 23),
    Bind(K_DOWN, CTRL, 24),        Bind(K_LEFT, CTRL, 25),
    Bind(K_RIGHT, CTRL, 26),       Bind(K_HOME, CTRL, 52),
    Bind('C', SHIFT, 4),           Bind(K_KEYPAD_PLUS, CTRL_SHIFT, 31),
    Bind(K_KEYPAD_MINUS, CTRL_SHIFT, 32), Bind(K_UP, CTRL_SHIFT, 33),
    Bind(K_DOWN, CTRL_SHIFT, 34),  Bind(K_LEFT, CTRL_SHIFT, 35),
    Bind(K_RIGHT, CTRL_SHIFT, 36), Bind('R', CTRL_SHIFT, 37),
    Bind('C', NONE, 41),           Bind('H', NONE, 6),
    Bind('M', NONE, 8),            Bind('K', NONE, 53),
    Bind('S', NONE, 39),           Bind('U', NONE, 40),
    Bind('V', NONE, 18),           Bind('1', NONE, 47),
    Bind('2', NONE, 48),           Bind('3', NONE, 49),
    Bind('4', NONE, 50),           Bind('5', NONE, 51),
    Bind(K_UP, NONE, 27),          Bind(K_DOWN, NONE, 28),
    Bind(K_LEFT, NONE, 29),        Bind(K_RIGHT, NONE, 30),
    Bind(K_DELETE, NONE, 12),      Bind(K_TAB, NONE, 13),
    Bind(K_HOME, NONE, 14),        Bind(K_END, NONE, 15),
    Bind(K_PAGE_UP, NONE, 16),     Bind(K_PAGE_DOWN, NONE, 17),
    Bind(K_LEFT_WINDOWS, NONE, 16), Bind(K_APPLICATIONS, NONE, 17),
    Bind(K_BACKSPACE, NONE, 42),   Bind(K_PLUS, NONE, 43),
    Bind(K_MINUS, NONE, 44),       Bind(K_KEYPAD_PLUS, NONE, 43),
    Bind(K_KEYPAD_MINUS, NONE, 44), Bind(K_ESCAPE, NONE, 1),
    Bind(K_RETURN, NONE, 2),       Bind('M', CTRL_SHIFT, 54),
    END,
};
// 50 bindings and END. Adding or removing a row stops the build until this number is changed as
// well.
static_assert(sizeof(MAIN_3D_MAP_KEYS) / sizeof(MAIN_3D_MAP_KEYS[0]) == 51);

// These numbers are separate from those of the map's own table: 20 is Ctrl+Shift+D here and Ctrl+G
// there. The Ctrl rows leave out G, N, S and Z, which the map's table binds with Ctrl.
constexpr SKeyBinding MAIN_3D_MAP_CHEAT_KEYS[] = {
    Bind('A', CTRL, 40),       Bind('B', CTRL, 3),        Bind('C', CTRL, 18),       Bind('D', CTRL, 19),
    Bind('E', CTRL, 31),       Bind('F', CTRL, 32),       Bind('H', CTRL, 21),       Bind('I', CTRL, 14),
    Bind('J', CTRL, 2),        Bind('K', CTRL, 27),       Bind('L', CTRL, 17),       Bind('M', CTRL, 9),
    Bind('O', CTRL, 12),       Bind('P', CTRL, 6),        Bind('R', CTRL, 30),       Bind('T', CTRL, 1),
    Bind('U', CTRL, 5),        Bind('V', CTRL, 13),       Bind('W', CTRL, 28),       Bind('X', CTRL, 29),
    Bind('Y', CTRL, 24),       Bind('Q', SHIFT, 8),       Bind('W', SHIFT, 7),       Bind('B', CTRL_SHIFT, 35),
    Bind('C', CTRL_SHIFT, 34), Bind('D', CTRL_SHIFT, 20), Bind('E', CTRL_SHIFT, 42), Bind('G', CTRL_SHIFT, 33),
    Bind('H', CTRL_SHIFT, 41), Bind('I', CTRL_SHIFT, 15), Bind('J', CTRL_SHIFT, 43), Bind('K', CTRL_SHIFT, 11),
    Bind('L', CTRL_SHIFT, 37), Bind('N', CTRL_SHIFT, 10), Bind('R', CTRL_SHIFT, 23), Bind('S', CTRL_SHIFT, 22),
    Bind('T', CTRL_SHIFT, 38), Bind('U', CTRL_SHIFT, 39), Bind('V', CTRL_SHIFT, 36), Bind('X', CTRL_SHIFT, 25),
    Bind('Z', CTRL_SHIFT, 26), END,
};
// 41 bindings and END.
static_assert(sizeof(MAIN_3D_MAP_CHEAT_KEYS) / sizeof(MAIN_3D_MAP_CHEAT_KEYS[0]) == 42);

// Some keys are bound in the map's table too, with another number: Delete is 19 here and 12 there.
// No count is asserted for this table or the ones below, so END alone bounds them and must stay
// last.
constexpr SKeyBinding UNIT_KEYS[] = {
    Bind(K_DELETE, NONE, 19), Bind('B', NONE, 9),  Bind('X', NONE, 8),      Bind('D', NONE, 11),
    Bind('F', NONE, 17),      Bind('A', NONE, 18), Bind('E', NONE, 12),     Bind('R', NONE, 13),
    Bind('P', NONE, 14),      Bind('T', NONE, 15), Bind('L', NONE, 16),     Bind('G', NONE, 21),
    Bind(K_SPACE, NONE, 20),  Bind('W', NONE, 22), END,
};

// Commands start at 0 here, so the row for B also holds a state of 0, which sets no bit while the
// key is down.
constexpr SKeyBinding CITY_KEYS[] = {
    Bind('B', NONE, 0), Bind('T', NONE, 1), Bind('D', NONE, 2), Bind('X', NONE, 3), END,
};

constexpr SKeyBinding IMPROVEMENT_KEYS[] = {Bind('X', NONE, 0), END};

constexpr SKeyBinding CITY_BUILD_MODE_KEYS[] = {Bind(K_ESCAPE, NONE, 1), END};

// The creator's switches are plain commands: nothing is held while down.
constexpr SKeyBinding CREATE_SOVEREIGN_WND_KEYS[] = {
    SKeyBinding{'I', CTRL, 1, 1, 0},
    SKeyBinding{'U', CTRL, 0, 1, 0},
    SKeyBinding{'P', CTRL, 2, 1, 0},
    END,
};
} // namespace

// The pointer is to a constant table that lives as long as the program, so callers neither free
// nor change it. They must read rows until the one marked KEY_BINDING_END; this holds for each
// getter below.
const SKeyBinding* GetMain3DMapKeys()
{
    return MAIN_3D_MAP_KEYS;
}

const SKeyBinding* GetMain3DMapCheatKeys()
{
    return MAIN_3D_MAP_CHEAT_KEYS;
}

const SKeyBinding* GetUnitKeys()
{
    return UNIT_KEYS;
}

const SKeyBinding* GetCityKeys()
{
    return CITY_KEYS;
}

const SKeyBinding* GetImprovementKeys()
{
    return IMPROVEMENT_KEYS;
}

const SKeyBinding* GetCityBuildModeKeys()
{
    return CITY_BUILD_MODE_KEYS;
}

const SKeyBinding* GetCreateSovereignWndKeys()
{
    return CREATE_SOVEREIGN_WND_KEYS;
}
