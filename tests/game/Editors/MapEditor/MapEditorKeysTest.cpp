// The map editor's key set: every binding reaches its command with its
// modifiers exact, the letters choose their tools, the seed keys regenerate,
// and the view's small key actions (directions, scrolling, rotations, brush,
// stamp turns, the land switch) land on the view the layout made.

#include "game/Editors/MapEditor/MapEditorKeys.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/KeyMapManager.h"
#include "engine/ResourceManager.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/GameContext.h"
#include "tests/game/Editors/MapEditor/MapEditorScreenSetUp.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Editors/MapEditor/MapEditorViewTestWorld.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t NONE = 0;
constexpr int32_t CTRL = 0x4000;
constexpr int32_t SHIFT = 0x8000;
constexpr int32_t CTRL_SHIFT = 0xC000;
constexpr int32_t LEFT = 265;
constexpr int32_t UP = 266;
constexpr int32_t RIGHT = 267;
constexpr int32_t DOWN = 268;
constexpr int32_t CAPS = 0x14;
constexpr int32_t ADD = 0x6B;
constexpr int32_t SUBTRACT = 0x6D;
constexpr int32_t NUMPAD = 0x60;   // + n: keypad n

struct SMapEditorKeyRecorder
{
    std::vector<int32_t> commands;
    std::vector<intptr_t> states;
};

int RecordMapEditorKey(void* user, int32_t command, intptr_t state)
{
    if (command < 0) {
        return 0;   // the installation call
    }
    auto* recorder = static_cast<SMapEditorKeyRecorder*>(user);
    recorder->commands.push_back(command);
    recorder->states.push_back(state);
    return 1;
}

// The set in a manager of its own, active, its commands recorded.
class MapEditorKeyMap
{
public:
    MapEditorKeyMap()
    {
        m_Map = m_Keys.CreateKeyMap(CMapEditorViewWindow::KEY_SET_NAME, &RecordMapEditorKey, &m_Recorder,
                                    GetMapEditorKeys(), 0);
        m_Keys.ActivateKeyMap(CMapEditorViewWindow::KEY_SET_NAME, false);
    }
    // The command the key gives, -1 when no binding takes it.
    int32_t Press(int32_t key, int32_t modifiers)
    {
        m_Recorder.commands.clear();
        if (m_Keys.DispatchKey(key, modifiers, 1, 1) != S_OK || m_Recorder.commands.empty()) {
            return -1;
        }
        return m_Recorder.commands.back();
    }
    void Release(int32_t key, int32_t modifiers) { m_Keys.DispatchKey(key, modifiers, 1, 0); }
    int32_t HeldBits() const { return m_Map != nullptr ? m_Map->m_HeldBits : -1; }

private:
    CKeyMapManager m_Keys;
    SMapEditorKeyRecorder m_Recorder;
    SKeyMap* m_Map = nullptr;
};

// A map editor window without a layout (no view) under a plain root.
class MapEditorKeysWndTest : public ::testing::Test
{
protected:
    MapEditorKeysWndTest() : m_Manager(&m_Root)
    {
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Manager);
        m_Editor = new CMapEditorWnd(&m_Root);
        // On screen, as the keys need it, without the layout a Show would
        // initialise it from.
        m_Editor->ClearFlags(MWin::FLAG_HIDDEN);
    }
    ~MapEditorKeysWndTest() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ReleaseMapEditorTool();
        CGameContext& context = GetShellGameContext();
        context.ClearCurrentGame();
        context.SetGameType(IGameContext::GAME_STANDARD);
    }

    static int Key(int32_t command, intptr_t state = 1) { return MapEditorKeyCallback(nullptr, command, state); }

    CTestLog m_Log;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CMapEditorWnd* m_Editor = nullptr;   // the root's tree deletes it
};

// The install's layout on the null device: the editor with its view.
class MapEditorKeysViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetKeyMapManager(&m_Keys);
        m_MadeResources = SetUpMapEditorScreen(m_Shell, m_Root, {"MapEditorWnd", "General"});
        m_Editor = new CMapEditorWnd(&m_Root);
        m_Editor->Initialize();
        m_View = m_Editor->GetView();
        ASSERT_NE(m_View, nullptr) << m_Log.Read();
        ASSERT_NE(m_View->GetTool(), nullptr);
        m_Editor->Show();
        ASSERT_FALSE(m_Editor->IsHidden(false));
    }
    void TearDown() override
    {
        if (m_Editor != nullptr) {
            m_Editor->Hide();
        }
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ReleaseMapEditorTool();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        GetShellGameContext().ClearCurrentGame();
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        if (m_MadeResources) {
            CResourceManager::ReleaseGlobal();
        }
        SetKeyMapManager(nullptr);
        SetBasicGameShell(nullptr);
    }

    static int Key(int32_t command, intptr_t state = 1) { return MapEditorKeyCallback(nullptr, command, state); }

    CTestLog m_Log;
    CEmptyGameShell m_Shell;
    CKeyMapManager m_Keys;   // the game's, while the view registers its set
    MWin m_Root;
    CMapEditorWnd* m_Editor = nullptr;   // the root's tree deletes it
    CMapEditorViewWindow* m_View = nullptr;
    bool m_MadeResources = false;
};
} // namespace

TEST(MapEditorKeys, EveryBindingGivesItsCommandInTheStoredOrder)
{
    struct SCase
    {
        int32_t key;
        int32_t modifiers;
        int32_t command;
    };
    const SCase cases[] = {
        {'B', CTRL, 72},       {'C', CTRL, 29},       {'D', CTRL, 53},       {'E', CTRL, 28},
        {'G', CTRL, 52},       {'I', CTRL, 54},       {'N', CTRL, 70},       {'R', CTRL, 55},
        {'S', CTRL, 30},       {ADD, CTRL, 50},       {SUBTRACT, CTRL, 51},  {'O', CTRL, 31},
        {'A', CTRL, 32},       {'1', CTRL, 42},       {'2', CTRL, 43},       {'3', CTRL, 44},
        {'4', CTRL, 45},       {'5', CTRL, 46},       {'6', CTRL, 47},       {'7', CTRL, 48},
        {'8', CTRL, 49},       {'N', CTRL_SHIFT, 71}, {'A', NONE, 13},       {'B', NONE, 5},
        {'C', NONE, 4},        {'D', NONE, 1},        {'F', NONE, 7},        {'G', NONE, 16},
        {'H', NONE, 17},       {'I', NONE, 9},        {'J', NONE, 18},       {'K', NONE, 19},
        {'L', NONE, 2},        {'M', NONE, 3},        {'O', NONE, 10},       {'P', NONE, 11},
        {'Q', NONE, 14},       {'R', NONE, 8},        {'S', NONE, 0},        {'W', NONE, 6},
        {'X', NONE, 21},       {'1', NONE, 37},       {'2', NONE, 38},       {'3', NONE, 39},
        {'4', NONE, 40},       {'5', NONE, 33},       {'6', NONE, 34},       {'7', NONE, 35},
        {'8', NONE, 36},       {'9', NONE, 41},       {ADD, NONE, 22},       {SUBTRACT, NONE, 23},
        {UP, NONE, 56},        {DOWN, NONE, 57},      {RIGHT, NONE, 59},     {LEFT, NONE, 58},
        {NUMPAD + 1, NONE, 61}, {NUMPAD + 2, NONE, 60}, {NUMPAD + 3, NONE, 67}, {NUMPAD + 4, NONE, 62},
        {NUMPAD + 5, NONE, 68}, {NUMPAD + 6, NONE, 66}, {NUMPAD + 7, NONE, 63}, {NUMPAD + 8, NONE, 64},
        {NUMPAD + 9, NONE, 65}, {CAPS, NONE, 73},      {'M', CTRL_SHIFT, 69},
    };
    static_assert(sizeof(cases) / sizeof(cases[0]) == MAP_EDITOR_KEY_COUNT);
    const SKeyBinding* table = GetMapEditorKeys();
    MapEditorKeyMap keys;
    for (size_t i = 0; i < MAP_EDITOR_KEY_COUNT; ++i) {
        const SCase& c = cases[i];
        SCOPED_TRACE(c.command);
        EXPECT_EQ(table[i].keyCode, c.key);
        EXPECT_EQ(table[i].modifiers, c.modifiers);
        EXPECT_EQ(table[i].command, c.command);
        EXPECT_EQ(table[i].eventMask, 1);
        EXPECT_EQ(table[i].stateBits, c.command == 69 ? 0x45 : 0);
        EXPECT_EQ(keys.Press(c.key, c.modifiers), c.command);
    }
    EXPECT_EQ(table[MAP_EDITOR_KEY_COUNT].eventMask, KEY_BINDING_END);
}

TEST(MapEditorKeys, ModifiersMustMatchExactly)
{
    MapEditorKeyMap keys;
    EXPECT_EQ(keys.Press('N', CTRL), 70);
    EXPECT_EQ(keys.Press('N', CTRL_SHIFT), 71);
    EXPECT_EQ(keys.Press('N', SHIFT), -1);
    EXPECT_EQ(keys.Press('N', NONE), -1);
    // Ctrl+B is the variant-edge command, never the beach tool.
    EXPECT_EQ(keys.Press('B', CTRL), 72);
    EXPECT_EQ(keys.Press('B', SHIFT), -1);
    EXPECT_EQ(keys.Press('E', CTRL), 28);
    EXPECT_EQ(keys.Press('E', NONE), -1) << "no plain E";
    EXPECT_EQ(keys.Press('9', CTRL), -1) << "eight players only";
    EXPECT_EQ(keys.Press(UP, CTRL), -1);
    EXPECT_EQ(keys.Press('M', CTRL), -1);
    // Only the memory report holds state bits, and only while down.
    EXPECT_EQ(keys.Press('M', CTRL_SHIFT), 69);
    EXPECT_EQ(keys.HeldBits(), 0x45);
    keys.Release('M', CTRL_SHIFT);
    EXPECT_EQ(keys.HeldBits(), 0);
    keys.Press(UP, NONE);
    EXPECT_EQ(keys.HeldBits(), 0);
}

TEST(MapEditorKeys, ToolCommandsPassTheirKinds)
{
    // Commands 0..13 are their own kinds; the rest as the editor numbers
    // them (12, 15 and 20 have no key).
    const int32_t kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 15, 21, 16, 17, 19, 20};
    for (int32_t command = 0; command < 22; ++command) {
        EXPECT_EQ(MapEditorKeyToolKind(command), kinds[command]) << command;
    }
    for (int32_t other : {-1, 22, 33, 73}) {
        EXPECT_EQ(MapEditorKeyToolKind(other), -1) << other;
    }
}

TEST(MapEditorKeys, NothingHappensWithoutTheEditorWindow)
{
    ASSERT_EQ(g_pMapEditorWnd, nullptr);
    for (int32_t command : {0, 2, 33, 56, 70, 71}) {
        EXPECT_EQ(MapEditorKeyCallback(nullptr, command, 1), 0) << command;
        EXPECT_EQ(MapEditorKeyCallback(nullptr, command, 0), 0) << command;
    }
}

TEST_F(MapEditorKeysWndTest, LettersChooseTheirToolsAndSAndDThePointer)
{
    struct SCase
    {
        int32_t command;
        int32_t kind;
    };
    const SCase cases[] = {
        {13, MapEditorToolKind::GOODIE_HUT}, {5, MapEditorToolKind::BEACH},
        {4, MapEditorToolKind::CLIFF},       {7, MapEditorToolKind::FOREST},
        {16, MapEditorToolKind::RESOURCE},   {17, MapEditorToolKind::START_POINT},
        {9, MapEditorToolKind::ROAD},        {18, MapEditorToolKind::IMPROVEMENT},
        {19, MapEditorToolKind::NPC},        {2, MapEditorToolKind::LAND},
        {3, MapEditorToolKind::MOUNTAIN},    {10, MapEditorToolKind::STAMP},
        {11, MapEditorToolKind::ENVIRONMENT}, {14, MapEditorToolKind::QUEST},
        {8, MapEditorToolKind::RIVER},       {6, MapEditorToolKind::WATER},
        {21, MapEditorToolKind::DESTROY},
        // S is the pointer; D hands the wand's kind, which the window
        // answers with the pointer too.
        {0, MapEditorToolKind::POINTER},     {1, MapEditorToolKind::POINTER},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.command);
        m_Editor->SelectToolKind(MapEditorToolKind::WATER == c.kind ? MapEditorToolKind::LAND
                                                                     : MapEditorToolKind::WATER);
        EXPECT_EQ(Key(c.command), 1);
        EXPECT_EQ(m_Editor->GetToolKind(), c.kind);
    }
    // A tool key let go chooses nothing.
    m_Editor->SelectToolKind(MapEditorToolKind::WATER);
    EXPECT_EQ(Key(2, 0), 0);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::WATER);
}

// The regeneration keys: Ctrl+N always a new seed, Ctrl+Shift+N the stored
// one, unless none was stored yet (0): then the time, stored for the next.
TEST_F(MapEditorKeysWndTest, RegenerationKeysChooseTheSeed)
{
    struct SCase
    {
        const char* name;
        int32_t command;
        uint32_t stored;
        bool keepsStored;
    };
    const SCase cases[] = {
        {"Ctrl+Shift+N keeps a stored seed", 71, 12345u, true},
        {"Ctrl+Shift+N with none stored takes the time", 71, 0u, false},
        {"Ctrl+N takes the time", 70, 12345u, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Editor->SetSeed(c.stored);
        const uint32_t before = uint32_t(uint64_t(std::time(nullptr)) & 0xFFFFFFFFu);
        EXPECT_EQ(Key(c.command), 1);
        // No map types here: the world is not made, but the seed is chosen
        // first, as for any world.
        m_Editor->InitMap();
        const uint32_t after = uint32_t(uint64_t(std::time(nullptr)) & 0xFFFFFFFFu);
        if (c.keepsStored) {
            EXPECT_EQ(m_Editor->GetSeed(), c.stored);
        } else {
            EXPECT_GE(m_Editor->GetSeed(), before);
            EXPECT_LE(m_Editor->GetSeed(), after);
        }
    }
}

TEST_F(MapEditorKeysWndTest, ViewKeysDoNothingWithoutAView)
{
    ASSERT_EQ(m_Editor->GetView(), nullptr);
    EXPECT_EQ(m_Editor->SetActiveDirection(4), 0);
    EXPECT_EQ(m_Editor->ToggleToolInfo(), 0);
    // Neither a press nor a release of the view's keys needs one.
    for (int32_t command : {22, 23, 28, 29, 30, 31, 32, 37, 42, 50, 53, 54, 56, 60, 68, 72, 73}) {
        Key(command, 1);
        Key(command, 0);
    }
    EXPECT_EQ(m_Log.Count("ERROR: "), 0u) << m_Log.Read();
}

TEST_F(MapEditorKeysWndTest, TheGridKeyWritesTheOption)
{
    CScratchFolder folder;
    SetPrefs(std::make_unique<CPrefs>(folder.Write("Prefs.ini", "[Display]\nDrawGrid=0\n"), 0));
    auto options = std::make_unique<CPrefsOptionTable>(20);
    options->RegisterBoolOption("Display", "DrawGrid", 1, 0);
    CPrefsOptionTable* table = options.get();
    SetPrefsOptionTable(std::move(options));
    EXPECT_EQ(Key(52), 1);
    EXPECT_EQ(table->GetBoolOption(1), 1);
    EXPECT_EQ(GetPrefs()->GetInt("Display", "DrawGrid", -1), 1);
    EXPECT_EQ(Key(52), 1);
    EXPECT_EQ(GetPrefs()->GetInt("Display", "DrawGrid", -1), 0);
    SetPrefsOptionTable(nullptr);
    SetPrefs(nullptr);
}

TEST_F(MapEditorKeysViewTest, DigitsSetTheActiveDirectionClockwiseFromNorth)
{
    // Keys 1..9 give commands 37..40, 33..36, 41.
    const int32_t commands[] = {37, 38, 39, 40, 33, 34, 35, 36, 41};
    const int32_t directions[] = {4, 5, 6, 7, 0, 1, 2, 3, 8};
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(commands[i]);
        EXPECT_EQ(Key(commands[i]), 1);
        EXPECT_EQ(m_View->GetActiveDirection(), directions[i]);
    }
    EXPECT_EQ(m_Editor->SetActiveDirection(2), 2);
}

// A scroll key let go stops its scrolling, however it went down (a press
// the view never saw included); other keys let go change nothing.
TEST_F(MapEditorKeysViewTest, ArrowReleasesClearTheirFlagsOnly)
{
    const int32_t commands[] = {56, 57, 58, 59};   // up, down, left, right
    for (int32_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Key(commands[index], 1), 1);
        EXPECT_EQ(m_View->IsScrollKeyHeld(index), 1);
        EXPECT_EQ(Key(commands[index], 0), 1);
        EXPECT_EQ(m_View->IsScrollKeyHeld(index), 0);
    }
    // Held before the key set saw the press (the view came with the flag set).
    m_View->SetScrollKeyHeld(2, 1);
    EXPECT_EQ(Key(58, 0), 1);
    EXPECT_EQ(m_View->IsScrollKeyHeld(2), 0);
    // Releases of anything else are ignored.
    Key(56, 1);
    m_View->SetActiveDirection(3);
    for (int32_t command : {33, 22, 53, 60, 73}) {
        EXPECT_EQ(Key(command, 0), 0) << command;
    }
    EXPECT_EQ(m_View->IsScrollKeyHeld(0), 1);
    EXPECT_EQ(m_View->GetActiveDirection(), 3);
    EXPECT_EQ(m_View->IsToolInfoShown(), 0);
}

TEST_F(MapEditorKeysViewTest, SmallViewActionsFollowTheirKeys)
{
    // Tool info: Ctrl+D toggles.
    const int32_t shown = m_View->IsToolInfoShown();
    EXPECT_EQ(Key(53), 1);
    EXPECT_EQ(m_View->IsToolInfoShown(), shown != 0 ? 0 : 1);
    EXPECT_EQ(m_Editor->ToggleToolInfo(), shown);

    // Stamp turns: a quarter each way.
    const float rotation = m_View->GetStampRotation();
    Key(50);
    EXPECT_FLOAT_EQ(m_View->GetStampRotation(), rotation + 1.5707964f);
    Key(51);
    Key(51);
    EXPECT_FLOAT_EQ(m_View->GetStampRotation(), rotation - 1.5707964f);

    // Brush: keypad + and -, within the brush's limits.
    m_View->SetBrushSize(3);
    Key(22);
    EXPECT_EQ(m_View->GetBrushSize(), 4);
    Key(23);
    Key(23);
    EXPECT_EQ(m_View->GetBrushSize(), 2);

    // Caps Lock toggles keeping the land.
    const int32_t keep = m_View->GetKeepExistingLand();
    Key(73);
    EXPECT_EQ(m_View->GetKeepExistingLand(), keep != 0 ? 0 : 1);
    Key(73);
    EXPECT_EQ(m_View->GetKeepExistingLand(), keep);

    // Ctrl+R does nothing.
    EXPECT_EQ(Key(55), 0);
}

TEST_F(MapEditorKeysViewTest, KeypadTurnsTheToolAsACompass)
{
    struct SCase
    {
        int32_t command;
        int32_t rotation;
    };
    // Keypad 2 south (0), 1 southwest, 4 west ... 3 southeast (7).
    const SCase cases[] = {{60, 0}, {61, 1}, {62, 2}, {63, 3}, {64, 4}, {65, 5}, {66, 6}, {67, 7}};
    CMapEditorTool* tool = m_View->GetTool();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Key(c.command), 1);
        EXPECT_EQ(m_View->GetPlacementDirection(), c.rotation);
        EXPECT_EQ(tool->GetRotation(), c.rotation);
    }
    // Keypad 5: random, kept as such for every placement; the tool takes
    // one of the eight now.
    EXPECT_EQ(Key(68), 1);
    EXPECT_EQ(m_View->GetPlacementDirection(), CMapEditorTool::RANDOM_ROTATION);
    EXPECT_GE(tool->GetRotation(), 0);
    EXPECT_LE(tool->GetRotation(), 7);
    m_View->SetToolRotation(8);
    EXPECT_EQ(m_View->GetPlacementDirection(), CMapEditorTool::RANDOM_ROTATION) << "8 is no rotation";
}

// The view's first Initialize registers the set with the game's key-map
// manager; shown, its keys reach the editor.
TEST_F(MapEditorKeysViewTest, TheViewRegistersTheSetAndItsKeysReachTheEditor)
{
    EXPECT_TRUE(m_View->IsKeyMapEnabled());
    EXPECT_EQ(m_View->GetKeyMapName(), CMapEditorViewWindow::KEY_SET_NAME);
    const SKeyMap* map = m_Keys.FindKeyMap(CMapEditorViewWindow::KEY_SET_NAME);
    ASSERT_NE(map, nullptr);
    size_t count = 0;
    for (const IMKey* key = map->GetFirstKey(); key != nullptr; key = static_cast<const IMKey*>(key->GetNext())) {
        ++count;
    }
    EXPECT_EQ(count, MAP_EDITOR_KEY_COUNT);
    ASSERT_TRUE(map->IsActive()) << "the editor is shown";
    m_Editor->SelectToolKind(MapEditorToolKind::WATER);
    EXPECT_EQ(m_Keys.DispatchKey('L', NONE, 1, 1), S_OK);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::LAND);
    EXPECT_EQ(m_Keys.DispatchKey(UP, NONE, 1, 1), S_OK);
    EXPECT_EQ(m_View->IsScrollKeyHeld(0), 1);
    EXPECT_EQ(m_Keys.DispatchKey(UP, NONE, 1, 0), S_OK);
    EXPECT_EQ(m_View->IsScrollKeyHeld(0), 0);
    // A hidden editor answers no key, whichever screen is shown instead.
    m_Editor->Hide();
    m_Editor->SelectToolKind(MapEditorToolKind::WATER);
    m_Keys.DispatchKey('L', NONE, 1, 1);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::WATER);
    EXPECT_EQ(Key(MapEditorKeyCommand::REGENERATE_SAME_SEED), 0);
}

using MapEditorKeysWorld = MapEditorViewTestWorld;

// Ctrl+1..8: the player's start on the tile under the mouse (no mouse
// message yet: the view's corner); one start a tile, so the player that had
// the tile gives it up; no ninth player.
TEST_F(MapEditorKeysWorld, StartKeysPutThePlayerOnTheTileUnderTheMouse)
{
    int32_t column = -1;
    int32_t row = -1;
    ASSERT_TRUE(m_View->PickTile(0, 0, &column, &row));
    ASSERT_TRUE(column >= 0 && row >= 0 && (column != 3 || row != 4));
    m_View->SetPlayerStart(5, column, row, false);
    m_View->SetPlayerStart(1, 3, 4, false);
    m_View->SetStartLocationAtCursor(2);
    EXPECT_FLOAT_EQ(m_View->GetPlayerStart(2).x, float(column));
    EXPECT_FLOAT_EQ(m_View->GetPlayerStart(2).y, float(row));
    EXPECT_FLOAT_EQ(m_View->GetPlayerStart(5).x, -1.0f) << "the tile's earlier player gives it up";
    EXPECT_FLOAT_EQ(m_View->GetPlayerStart(1).x, 3.0f);
    for (int32_t slot : {-1, 8}) {
        m_View->SetStartLocationAtCursor(slot);
    }
    for (int32_t slot = 0; slot < CMapEditorViewWindow::START_SLOTS; ++slot) {
        const bool placed = slot == 1 || slot == 2;
        EXPECT_EQ(m_View->GetPlayerStart(slot).x >= 0.0f, placed) << slot;
    }
}
