// The map editor's screen as a host of its view: the layout's controls and
// texts, its dialogs, the buttons and spinners turned into the view's
// settings, the tool palettes, the editor world's making (new or from a map
// file) and its end, and the frame's update. The tool list lives in
// MapEditorWndToolList.cpp, the keys' pass-throughs in MapEditorWndKeys.cpp.

#include "game/Editors/MapEditor/MapEditorWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinHandle.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/Spinner.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/MapEditor/MapEditorListEntryWnd.h"
#include "game/Editors/MapEditor/MapEditorNewMapWnd.h"
#include "game/Editors/MapEditor/MapEditorNewRestrictionWnd.h"
#include "game/Editors/MapEditor/MapEditorNewResultWnd.h"
#include "game/Editors/MapEditor/MapEditorNewTriggerWnd.h"
#include "game/Editors/MapEditor/MapEditorOptionsWnd.h"
#include "game/Editors/MapEditor/MapEditorSaveMapWnd.h"
#include "game/Editors/MapEditor/MapEditorSaveStampWnd.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorTriggerDetailsWnd.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/RootWindows.h"
#include "game/Triggers/TriggerManager.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "game/World/World.h"
#include "game/World/WorldGeometry.h"
#include "game/processes/CreateMapEditorWorldProcess.h"

#include <ctime>
#include <initializer_list>
#include <new>
#include <string>
#include <strings.h>

// Hosts the map editor: button and spinner messages come in through HandleMessage and end as
// settings on the view held in m_View. A tool choice goes through SelectToolButton, which keeps
// cursor, view, list and palettes in step. A world is made in two stages: a request stores its
// parameters in members and starts a process, and InitMap builds from those members, after
// LoadRequestedMap has turned a map name into m_MapImage. m_MapReady is 1 from a finished InitMap
// until the world is released, and both saving and releasing depend on it. The pointer below holds
// the first window made.
CMapEditorWnd* g_pMapEditorWnd = nullptr;

namespace
{
constexpr const char* MAP_EDITOR_WND_CLASS = "CMapEditorWnd";
constexpr const char* MAP_EDITOR_WND_TABLE = "MapEditorWnd";
constexpr const char* MAP_EDITOR_WORLD_NAME = "Map Editor World";
constexpr const char* MAP_EDITOR_CURSOR_FOLDER = "Gfx\\Cursors\\Default";
constexpr const char* MAP_EDITOR_ARROW_CURSOR = "Arrow.png";
constexpr const char* MAP_EDITOR_ICON_FOLDER = "Gfx\\Screens\\MapEditor\\";
constexpr const char* MAP_EDITOR_LIST_ENTRY_LAYOUT = "screens\\MapEditListEntryWnd.zudedo";
// The new world's object options, as the editor always asks them.
constexpr int32_t MAP_EDITOR_OBJECT_OPTION = 2;
// The load dialog as the editor asks it: maps, loading; the buttons Load,
// Delete and Cancel; a double click presses the third.
constexpr int32_t MAP_EDITOR_LOAD_KIND_MAPS = 3;
constexpr int32_t MAP_EDITOR_LOAD_MODE_LOAD = 1;
constexpr int32_t MAP_EDITOR_LOAD_ROLE_LOAD = 3;
constexpr int32_t MAP_EDITOR_LOAD_ROLE_DELETE = 1;
constexpr int32_t MAP_EDITOR_LOAD_ROLE_CANCEL = 2;
constexpr int32_t MAP_EDITOR_LOAD_DEFAULT_BUTTON = 2;

// Which palette a tool button belongs to: its group button shows the
// tool's icon and is checked, and it remembers the tool.
enum EMapEditorPalette
{
    // Marks tools without a group button: the pointer, the wand and wildlands. Choosing one of
    // them leaves the three group icons and the remembered tools as they were.
    MAP_EDITOR_PALETTE_NONE,
    MAP_EDITOR_PALETTE_MAP,
    MAP_EDITOR_PALETTE_OBJECT,
    MAP_EDITOR_PALETTE_TRIGGER,
};

// A tool button of the screen: its kind, the cursor it sets ("" keeps the
// cursor), whether its list panel hides (else the tool's list is made
// anew), its palette and the icon its group button shows.
struct SMapEditorToolButton
{
    // The control id from MAP_EDITOR_CONTROL_NAMES. FindMapEditorToolButton stops at the first
    // match, so an id must stand in the table once.
    uint32_t button;
    // Goes to the view as the tool to run. SelectToolKind also searches by it, from kind back to
    // button, and takes the first row that fits.
    int32_t kind;
    const char* cursor;
    bool hidesList;
    EMapEditorPalette palette;
    // A bare file name; SelectToolButton puts MAP_EDITOR_ICON_FOLDER in front of it.
    const char* icon;
};

// The wildlands button sits in the map palette but leaves its group
// button, icon and remembered tool alone: the group button would open the
// wildlands list where the player expects the terrain tools.
constexpr SMapEditorToolButton MAP_EDITOR_TOOL_BUTTONS[] = {
    {22, MapEditorToolKind::POINTER, "Edit_Pointer.png", true, MAP_EDITOR_PALETTE_NONE, ""},
    {23, MapEditorToolKind::WAND, "Edit_Wand.png", true, MAP_EDITOR_PALETTE_NONE, ""},
    {38, MapEditorToolKind::LAND, "Edit_FlatHeight.png", false, MAP_EDITOR_PALETTE_MAP, "Land_Icon.png"},
    {39, MapEditorToolKind::MOUNTAIN, "Edit_Mountains.png", false, MAP_EDITOR_PALETTE_MAP, "Mountain_Icon.png"},
    {40, MapEditorToolKind::CLIFF, "", false, MAP_EDITOR_PALETTE_MAP, "Cliff_Icon.png"},
    {41, MapEditorToolKind::BEACH, "Edit_Beach.png", false, MAP_EDITOR_PALETTE_MAP, "Beach_Icon.png"},
    {42, MapEditorToolKind::WATER, "Edit_Water.png", false, MAP_EDITOR_PALETTE_MAP, "Water_Icon.png"},
    {43, MapEditorToolKind::FOREST, "Edit_Forest.png", false, MAP_EDITOR_PALETTE_MAP, "Forest_Icon.png"},
    {44, MapEditorToolKind::RIVER, "Edit_River.png", true, MAP_EDITOR_PALETTE_MAP, "River_Icon.png"},
    {45, MapEditorToolKind::ROAD, "Edit_Road.png", true, MAP_EDITOR_PALETTE_MAP, "Road_Icon.png"},
    {46, MapEditorToolKind::STAMP, "Edit_Stamp.png", false, MAP_EDITOR_PALETTE_MAP, "Stamp_Icon.png"},
    {47, MapEditorToolKind::ENVIRONMENT, "", false, MAP_EDITOR_PALETTE_MAP, "Environment_Icon.png"},
    {48, MapEditorToolKind::WILDLANDS, "", false, MAP_EDITOR_PALETTE_NONE, "Wildlands_Icon.png"},
    {53, MapEditorToolKind::SHARD, "", false, MAP_EDITOR_PALETTE_OBJECT, "Shard_Icon.png"},
    {54, MapEditorToolKind::GOODIE_HUT, "", false, MAP_EDITOR_PALETTE_OBJECT, "Artifact_Icon.png"},
    {55, MapEditorToolKind::QUEST, "", false, MAP_EDITOR_PALETTE_OBJECT, "Dungeon_Icon.png"},
    {56, MapEditorToolKind::RESOURCE, "", false, MAP_EDITOR_PALETTE_OBJECT, "Resource_Icon.png"},
    {57, MapEditorToolKind::START_POINT, "", false, MAP_EDITOR_PALETTE_OBJECT, "StartingPoint_Icon.png"},
    {58, MapEditorToolKind::IMPROVEMENT, "", false, MAP_EDITOR_PALETTE_OBJECT, "Building_Icon.png"},
    {59, MapEditorToolKind::NPC, "", false, MAP_EDITOR_PALETTE_OBJECT, "Unit_Icon.png"},
    {60, MapEditorToolKind::PROP, "", false, MAP_EDITOR_PALETTE_OBJECT, "Prop_Icon.png"},
    {61, MapEditorToolKind::CREATURE, "", false, MAP_EDITOR_PALETTE_OBJECT, "Creatures_Icon.png"},
    {62, MapEditorToolKind::DESTROY, "", true, MAP_EDITOR_PALETTE_OBJECT, "Destroy_Icon.png"},
    {63, MapEditorToolKind::BLOCKED_TILE, "", true, MAP_EDITOR_PALETTE_OBJECT, "BlockedTile_Icon.png"},
    {64, MapEditorToolKind::ESCAPE_TILE, "", true, MAP_EDITOR_PALETTE_OBJECT, "EscapeTile_Icon.png"},
    {65, MapEditorToolKind::MINOR_FACTION, "", false, MAP_EDITOR_PALETTE_OBJECT, "MinorRace_Icon.png"},
    {66, MapEditorToolKind::TILE_MODIFIER, "", false, MAP_EDITOR_PALETTE_OBJECT, "TileModifier_Icon.png"},
    {CMapEditorWnd::CONTROL_TRIGGER_LIST, MapEditorToolKind::TRIGGERS, "", false, MAP_EDITOR_PALETTE_TRIGGER,
     "MapEditorIcon_NewTrigger_List.png"},
    {CMapEditorWnd::CONTROL_RESTRICTION_LIST, MapEditorToolKind::RESTRICTIONS, "", false, MAP_EDITOR_PALETTE_TRIGGER,
     "Destroy_Icon.png"},
};

// Null means "not a tool", which SelectToolButton treats as a case of its own rather than an
// error. Id 44 gives the river row, while 0, the title text, gives null.
const SMapEditorToolButton* FindMapEditorToolButton(uint32_t button)
{
    for (const SMapEditorToolButton& entry : MAP_EDITOR_TOOL_BUTTONS) {
        if (entry.button == button) {
            return &entry;
        }
    }
    return nullptr;
}


// Ties the layout's control names to the ids used in the code. Some ids are written as bare
// numbers (the titles 2, 4, 6, 8 and 25, the tool table, the tooltips) and OnButton tests ranges
// of them, so renumbering a row means changing those places too.
constexpr SMapEditorControlName MAP_EDITOR_CONTROL_NAMES[] = {
    {"Map_Edit_Title", 0},
    {"Map_Edit_New_Button", 1},
    {"Map_Edit_New_Button_Title", 2},
    {"Map_Edit_Load_Button", 3},
    {"Map_Edit_Load_Button_Title", 4},
    {"Map_Edit_Save_Map_Button", 5},
    {"Map_Edit_Save_Map_Title", 6},
    {"Map_Edit_Save_Stamp_Button", 7},
    {"Map_Edit_Save_Stamp_Title", 8},
    {"Map_Edit_Close_Button", 9},
    {"Map_Edit_Info_String", 10},
    {"Map_Edit_Loading_Text", 11},
    {"Map_Edit_Frame_Top", 12},
    {"Map_Edit_MainMap", 13},
    {"Map_Edit_Debug_Text_1", 14},
    {"Map_Edit_Debug_Text_2", 15},
    {"Map_Edit_UIText_MapInfo", 16},
    {"Map_Edit_List_Container", 17},
    {"Map_Edit_List_Title", 18},
    {"Map_Edit_List_Back", 19},
    {"Map_Edit_Cancel_Button", 20},
    {"Map_Edit_Select_Button", 21},
    {"Map_Edit_Pointer_Button", 22},
    {"Map_Edit_Wand_Button", 23},
    {"Map_Edit_Render_Button", 24},
    {"Map_Edit_Render_Button_Title", 25},
    {"Map_Edit_Trigger_Tools_Button", 26},
    {"Map_Edit_Trigger_Tools_Button_Image", 27},
    {"Map_Edit_Trigger_Toolbar_Button", 28},
    {"Map_Edit_Trigger_Toolbar_Back", 29},
    {"Map_Edit_Trigger_List_Button", 30},
    {"Map_Edit_Show_All_Triggers_Button", 31},
    {"Map_Edit_Restriction_List_Button", 32},
    {"Map_Edit_Show_All_Restricted_Tiles_Button", 33},
    {"Map_Edit_Map_Tools_Button", 34},
    {"Map_Edit_Map_Toolbar_Button", 35},
    {"Map_Edit_Map_Tools_Button_Image", 36},
    {"Map_Edit_Map_Toolbar_Back", 37},
    {"Map_Edit_Land_Button", 38},
    {"Map_Edit_Mountains_Button", 39},
    {"Map_Edit_Cliff_Button", 40},
    {"Map_Edit_Beach_Button", 41},
    {"Map_Edit_Water_Button", 42},
    {"Map_Edit_Forest_Button", 43},
    {"Map_Edit_River_Button", 44},
    {"Map_Edit_Road_Button", 45},
    {"Map_Edit_Stamp_Button", 46},
    {"Map_Edit_Environment_Button", 47},
    {"Map_Edit_Wildlands_Button", 48},
    {"Map_Edit_Object_Tools_Button", 49},
    {"Map_Edit_Objects_Toolbar_Button", 50},
    {"Map_Edit_Object_Tools_Button_Image", 51},
    {"Map_Edit_Objects_Toolbar_Back", 52},
    {"Map_Edit_Shard_Button", 53},
    {"Map_Edit_Artifact_Button", 54},
    {"Map_Edit_Dungeon_Button", 55},
    {"Map_Edit_Resource_Button", 56},
    {"Map_Edit_Startpoint_Button", 57},
    {"Map_Edit_Building_Button", 58},
    {"Map_Edit_Unit_Button", 59},
    {"Map_Edit_Prop_Button", 60},
    {"Map_Edit_Creatures_Button", 61},
    {"Map_Edit_Destroy_Button", 62},
    {"Map_Edit_Blocked_Tile_Button", 63},
    {"Map_Edit_Escape_Tile_Button", 64},
    {"Map_Edit_Minor_Race_Button", 65},
    {"Map_Edit_Tile_Modifier_Button", 66},
    {"Map_Edit_Tools_Options_Back", 67},
    {"Map_Edit_Tools_Options_Title", 68},
    {"Map_Edit_Tools_Options_Buttons_Container", 69},
    {"Map_Edit_Tools_Options_Spinner_Title", 70},
    {"Map_Edit_Tools_Options_Spinner", 71},
    {"Map_Edit_Tools_Options_Spinner2_Container", 72},
    {"Map_Edit_Tools_Options_Spinner2_Title", 73},
    {"Map_Edit_Tools_Options_Spinner2", 74},
    {"Map_Edit_Tools_Options_Spinner3_Container", 75},
    {"Map_Edit_Tools_Options_Spinner3_Title", 76},
    {"Map_Edit_Tools_Options_Spinner3", 77},
    {"Map_Edit_Tools_Options_Spinner4_Container", 78},
    {"Map_Edit_Tools_Options_Spinner4_Title", 79},
    {"Map_Edit_Tools_Options_Spinner4", 80},
    {"Map_Edit_Tools_Options_Spinner5_Container", 81},
    {"Map_Edit_Tools_Options_Spinner5_Title", 82},
    {"Map_Edit_Tools_Options_Spinner5", 83},
    {"Map_Edit_Tools_Options_Spinner6_Container", 84},
    {"Map_Edit_Tools_Options_Spinner6_Title", 85},
    {"Map_Edit_Tools_Options_Spinner6", 86},
    {"Map_Edit_New_Trigger_Button", CMapEditorWnd::CONTROL_NEW_TRIGGER},
    {"Map_Edit_New_Restriction_Button", CMapEditorWnd::CONTROL_NEW_RESTRICTION},
    {"Map_Edit_Options_Button", CMapEditorWnd::CONTROL_OPTIONS},
};

// The tooltips of table "MapEditorWnd" by control; the wildlands button
// has none.
constexpr SMapEditorControlName MAP_EDITOR_TOOLTIPS[] = {
    {"LandButtonTooltip", 38},
    {"MountainButtonTooltip", 39},
    {"CliffButtonTooltip", 40},
    {"BeachButtonTooltip", 41},
    {"WaterButtonTooltip", 42},
    {"ForestButtonTooltip", 43},
    {"RiverButtonTooltip", 44},
    {"RoadButtonTooltip", 45},
    {"StampButtonTooltip", 46},
    {"EnvironmentButtonTooltip", 47},
    {"ShardButtonTooltip", 53},
    {"GoodieHutButtonTooltip", 54},
    {"QuestButtonTooltip", 55},
    {"ResourceButtonTooltip", 56},
    {"StartingPointButtonTooltip", 57},
    {"BuildingButtonTooltip", 58},
    {"NPCButtonTooltip", 59},
    {"PropButtonTooltip", 60},
    {"CreaturesButtonTooltip", 61},
    {"DestroyButtonTooltip", 62},
    {"BlockedTileButtonTooltip", 63},
    {"EscapeTileButtonTooltip", 64},
    {"MinorRaceButtonTooltip", 65},
    {"TileModifierButtonTooltip", 66},
    {"TriggerListButtonTooltip", 30},
    {"ShowAllTriggersButtonTooltip", 31},
    {"RestrictionListButtonTooltip", 32},
    {"ShowAllRestrictedTilesButtonTooltip", 33},
    {"ScreenshotButtonTooltip", 24},
    {"PointerButtonTooltip", 22},
    {"WandButtonTooltip", 23},
    {"NewMapButtonTooltip", 2},
    {"LoadMapButtonTooltip", 4},
    {"SaveMapButtonTooltip", 6},
    {"SaveStampButtonTooltip", 8},
    {"OptionsButtonTooltip", CMapEditorWnd::CONTROL_OPTIONS},
    {"TerrainToolsButtonTooltip", 34},
    {"ObjectToolsButtonTooltip", 49},
};

// The tool button checked now, one for the program: its handle reads null
// once the button is deleted.
CMWinHandle& MapEditorCheckedToolButton()
{
    // A static local, made at the first call and shared by every editor window of the run. Because
    // it is a handle and not a raw pointer, a window made later does not start from a deleted
    // button.
    static CMWinHandle checked;
    return checked;
}

// The cast gives null for a missing window and for a control that is no push button, and then
// nothing happens. CheckToolButton relies on that when the button checked before has been deleted.
void SetMapEditorButtonChecked(MWin* window, bool on)
{
    if (auto* button = dynamic_cast<PushButton*>(window)) {
        button->SetChecked(on);
        button->SetHighlighted(on);
    }
}

// A dialog that could not be made has no window behind its popup: asking
// for it would queue a request nothing answers.
bool IsMapEditorDialogMade(const void* dialog, const char* className)
{
    // The pointer comes in as void so that dialogs of unrelated classes can share one test; the
    // class name serves the log line.
    if (dialog != nullptr) {
        return true;
    }
    EchoDebugMessage("WARNING: CMapEditorWnd: there is no %s; it is not opened", className);
    return false;
}

// The dialog made once with the window as parent; a failed allocation
// leaves the global null and says so.
template <typename TDialog>
void MakeMapEditorDialog(TDialog*& global, MWin* parent, const char* className)
{
    // A global that is already filled is kept, so a second call makes no second dialog and does
    // not lose the first.
    if (global != nullptr) {
        return;
    }
    TDialog* dialog = new (std::nothrow) TDialog(parent);
    if (dialog == nullptr) {
        EchoDebugMessage("WARNING: CMapEditorWnd: the %s could not be made", className);
        return;
    }
    global = dialog;
}

// The kinds whose spawn options the tool-options panel shows.
bool MapEditorKindShowsOptions(int32_t kind)
{
    // Update asks this on each call and shows or hides the options panel by the answer, so a kind
    // added here gets the panel without further calls.
    return kind == MapEditorToolKind::GOODIE_HUT || kind == MapEditorToolKind::QUEST ||
           kind == MapEditorToolKind::IMPROVEMENT || kind == MapEditorToolKind::NPC ||
           kind == MapEditorToolKind::CREATURE;
}

void SetMapEditorCursor(const char* imageName)
{
    CDrawManager* drawManager = GetDrawManager();
    // The null and empty tests must come before the comparison, which reads the name. An empty
    // name keeps the cursor of the tool before: going from mountain to cliff leaves
    // Edit_Mountains.png in place. A name equal to the current image, letter case aside, is
    // skipped so that the same cursor is not made again.
    if (drawManager == nullptr || imageName == nullptr || imageName[0] == '\0' ||
        strcasecmp(drawManager->GetMouseCursorImage().c_str(), imageName) == 0) {
        return;
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    // Without a shell the cursor is still made, with no window and as if not full screen.
    drawManager->CreateMouseCursor(shell != nullptr ? shell->GetWindow() : nullptr,
                                   shell != nullptr && shell->IsFullScreen(), MAP_EDITOR_CURSOR_FOLDER, imageName);
}

// The editor's own events apply here: nothing of its world goes to peers.
void EnableMapEditorGameEvents()
{
    // InitMap calls this before the world is set up, so that events raised during the set-up
    // already find the local mode.
    if (CGameEventCenter* centre = GetGameEventCenter()) {
        centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
    }
}
} // namespace

// Prepares just the name, layout file and registration. Controls and dialogs need the loaded
// layout and are made in Initialize, which Show, PollResources and SetMessageData call as soon as
// HasLayout says yes.
CMapEditorWnd::CMapEditorWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(MAP_EDITOR_WND_TABLE);
    SetLayoutFile("screens\\MapEditWnd.zudedo");
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    RegisterPopupWindow(MAP_EDITOR_WND_CLASS, this);
    // The first window keeps the global. The destructor clears it only if it still points to the
    // window being deleted, so a second window can come and go without disturbing the first.
    if (g_pMapEditorWnd == nullptr) {
        g_pMapEditorWnd = this;
    }
}

CMapEditorWnd::~CMapEditorWnd()
{
    UnregisterPopupWindow(MAP_EDITOR_WND_CLASS, this);
    m_MapImage = nullptr;
    GetShellGameContext().SetEditorRunning(0);
    // The view may have gone before its parent: only the current one is
    // asked to let go of its map.
    if (!IsHidden(false) && m_View != nullptr && m_View == CurrentMapEditorView && m_MapReady != 0) {
        // A window hidden through Hide has already passed through ReleaseEditorWorld, which sets
        // m_MapReady to 0; this branch serves a window deleted while it is still showing a map.
        m_View->ReleaseMapGfx();
        ReleaseSceneNodeRegistry();
    }
    // The entries are ours, not the list's; a list deleted before us (its
    // window tree goes deepest first) has let go of them already.
    for (CMapEditorListEntryWnd* entry : m_ListEntries) {
        // The entry leaves the list before it is deleted, or the list would be left with a pointer
        // to freed memory.
        if (CCustomListBox* list = entry->GetOwnerList()) {
            list->RemoveEntry(entry);
        }
        delete entry;
    }
    m_ListEntries.clear();
    if (g_pMapEditorWnd == this) {
        g_pMapEditorWnd = nullptr;
    }
}

// Does its work once; later calls return at the guard, so its callers need not keep track. The
// order inside matters: controls first, since the pictures and panels below are looked up by id,
// then the dialogs, then the first request for a new map.
void CMapEditorWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
    RegisterForUpdates();
    // Gives the three group buttons an icon before any tool has been chosen. From then on
    // SelectToolButton swaps in the icon of the tool last picked from each palette.
    SetPictureFrame(CONTROL_MAP_GROUP_IMAGE, "Gfx\\Screens\\MapEditor\\Mountain_Icon.png", false);
    SetPictureFrame(CONTROL_OBJECT_GROUP_IMAGE, "Gfx\\Screens\\MapEditor\\Shard_Icon.png", false);
    SetPictureFrame(CONTROL_TRIGGER_GROUP_IMAGE, "Gfx\\Screens\\MapEditor\\MapEditorIcon_NewTrigger_List.png",
                    false);
    HideControl(CONTROL_LIST_CONTAINER, true, false);
    CreateDialogs();
    // After the dialogs: the first opening asks for a new map, and a dialog
    // asked for before it exists would not be opened.
    if (IsMapEditorDialogMade(g_pMapEditorNewMapWnd, "CMapEditorNewMapWnd")) {
        OpenNewMapDialog();
    }
}

// The dialogs get this window as parent and are reached through their globals. One that fails
// leaves its global null and does not stop the others; the code here that opens a dialog asks
// IsMapEditorDialogMade first.
void CMapEditorWnd::CreateDialogs()
{
    MakeMapEditorDialog(g_pMapEditorNewMapWnd, this, "CMapEditorNewMapWnd");
    MakeMapEditorDialog(g_pMapEditorNewTriggerWnd, this, "CMapEditorNewTriggerWnd");
    MakeMapEditorDialog(g_pMapEditorNewResultWnd, this, "CMapEditorNewResultWnd");
    MakeMapEditorDialog(g_pMapEditorNewRestrictionWnd, this, "CMapEditorNewRestrictionWnd");
    MakeMapEditorDialog(g_pMapEditorSaveMapWnd, this, "CMapEditorSaveMapWnd");
    MakeMapEditorDialog(g_pMapEditorOptionsWnd, this, "CMapEditorOptionsWnd");
    MakeMapEditorDialog(g_pMapEditorTriggerDetailsWnd, this, "CMapEditorTriggerDetailsWnd");
    MakeMapEditorDialog(g_pMapEditorSaveStampWnd, this, "CMapEditorSaveStampWnd");
}

void CMapEditorWnd::SetupControls()
{
    // The view's control type is known before its record is made.
    RegisterMapEditorViewWindowType();
    MakeMapEditorControls(*this, MAP_EDITOR_CONTROL_NAMES, nullptr);
    m_ControlsMade = true;

    // The cast is null when the layout lacks the control and also when the control has another
    // type. Either way the window goes on without a view, which is why the methods below test
    // m_View before using it.
    m_View = dynamic_cast<CMapEditorViewWindow*>(GetControl(CONTROL_VIEW));
    if (m_View == nullptr) {
        EchoDebugMessage("ERROR: CMapEditorWnd: the layout made no map editor view (\"Map_Edit_MainMap\")");
    } else {
        m_View->Show();
    }

    SetStaticText(CONTROL_TITLE, GetString("WindowTitle", 0, 0));
    // Ids 2, 4, 6, 8 and 25 are the title texts that belong to the New, Load, Save, Save Stamp and
    // screenshot buttons. They are separate controls from the buttons themselves.
    SetStaticText(2, GetTableString("General", "New", 0, 0));
    SetStaticText(4, GetTableString("General", "Load", 0, 0));
    SetStaticText(6, GetTableString("General", "Save", 0, 0));
    SetStaticText(8, GetString("SaveStamp", 0, 0));
    SetStaticText(25, GetString("Screenshot", 0, 0));
    // Our layout records carry no texts: the table's stands in.
    SetButtonText(CONTROL_CLOSE, GetString("Close", 0, 0));
    SetButtonText(CONTROL_OPTIONS, GetTableString("General", "Options", 0, 0));
    // The loading text is ours, the table's word an argument.
    const std::string loading = std::string(GetTableString("General", "Loading", 0, 0)) + "...";
    SetStaticText(CONTROL_LOADING_TEXT, loading.c_str());
    if (MWin* text = GetControl(CONTROL_LOADING_TEXT)) {
        // Centres the text in the window: in a window 1000 wide a text 200 wide starts at 500 -
        // 100 = 400. This has to follow the setting of the text if the control's size depends on
        // it.
        text->SetPosition(GetWidth() / 2 - text->GetWidth() / 2, GetHeight() / 2 - text->GetHeight() / 2);
    }
    HideControl(CONTROL_LOADING_TEXT, true, false);
    for (uint32_t hidden : {CONTROL_MAP_TOOLBAR, CONTROL_OBJECT_TOOLBAR, CONTROL_TRIGGER_TOOLBAR,
                            CONTROL_LIST_CONTAINER, CONTROL_TOOL_OPTIONS}) {
        HideControl(hidden, true, false);
    }
    // The entries are the window's: the list only shows them.
    m_ListBox = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST_BOX));
    if (m_ListBox != nullptr) {
        // Ownership stays here because the destructor deletes what m_ListEntries holds; a list
        // that also owned the entries would free them a second time.
        m_ListBox->SetOwnsEntries(false);
    }
    m_ListEntries.clear();
    for (const SMapEditorControlName& tip : MAP_EDITOR_TOOLTIPS) {
        // A control that the layout lacks is passed over, so a trimmed layout costs its tooltip
        // and nothing more.
        if (GetControl(tip.id) != nullptr) {
            SetControlToolTipText(tip.id, GetString(tip.name, 0, 0), TOOLTIP_WINDOW_BASIC);
        }
    }
    m_OptionsShown = 0;
    HideControl(CONTROL_TOOL_OPTIONS, true, false);
    // Checked by hand, because the SelectToolButton(0) that follows finds no row in the tool table
    // and returns before it would check a button.
    CheckToolButton(CONTROL_POINTER);
    // No tool button: the view starts without a tool, the palettes closed.
    SelectToolButton(0);
    GetShellGameContext().SetEditorRunning(1);
    // The button titles lie over their buttons: the clicks go through.
    for (uint32_t title : {2u, 4u, 6u, 8u}) {
        SetControlMouseTransparent(title, true, false);
    }
}

void CMapEditorWnd::Hide(bool notifyParent)
{
    // A window that is already hidden has let go of its keys and its world, so a repeated call
    // ends here.
    if (IsHidden(false)) {
        return;
    }
    // The base class hides the window first, so that ReleaseEditorWorld at the end finds it hidden
    // and does not set the game type back to the editor's.
    classEditFieldWin::Hide(notifyParent);
    // The editor's keys would swallow theirs on the screens that follow.
    if (m_View != nullptr) {
        m_View->UnregisterKeyMap();
    }
    ReleaseEditorWorld();
}

void CMapEditorWnd::Show()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    // Set again on each showing: Close sets it to 0 but keeps the window, which can be shown once
    // more without passing through SetupControls.
    GetShellGameContext().SetEditorRunning(1);
    if (m_View != nullptr) {
        // Taken off before it is put on, so that calling Show on a window already visible does not
        // register the keys twice.
        m_View->UnregisterKeyMap();
        m_View->RegisterKeyMap();
    }
    classEditFieldWin::Show();
}

void CMapEditorWnd::LoadResources()
{
    // The list entries have a layout file of their own, which the window's layout does not bring
    // in. The flag passed here tells PollResources that there is something to wait for.
    QueueExtraLayouts(m_ExtraLayoutsQueued, {MAP_EDITOR_LIST_ENTRY_LAYOUT});
    classEditFieldWin::LoadResources();
}

int CMapEditorWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    // Returns 0, not ready, until the entries' layout is there; after that the base class decides.
    // When nothing was queued the wait is skipped, or the poll could stay at 0 without end.
    if (m_ExtraLayoutsQueued && !AreExtraLayoutsReady({MAP_EDITOR_LIST_ENTRY_LAYOUT})) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

// Takes the load dialog's answer. Another kind of message, or an action other than loading, is
// dropped without touching the current map. Otherwise the map's name and kind are stored and the
// world process is started; the file itself is read later, in LoadRequestedMap.
void CMapEditorWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    const auto* answer = dynamic_cast<const CLoadWndReturnMessage*>(data);
    if (answer == nullptr || answer->GetAction() != CLoadWndReturnMessage::ACTION_LOAD) {
        return;
    }
    // The value for an answer that carries no map object: the name is then the dialog's text and
    // the map is taken as not tactical.
    m_TacticalMap = 0;
    m_MapName = answer->GetText();
    // A listed map names its file by its internal name and knows its kind.
    if (const auto* map = dynamic_cast<const CMultiplayerMapData*>(answer->GetEntryObject())) {
        m_MapName = map->GetInternalName();
        m_TacticalMap = map->IsTactical() ? 1 : 0;
        m_CampaignMap = map->IsCampaign() ? 1 : 0;
    }
    if (m_MapName.empty()) {
        return;
    }
    // Set before the process starts, since LoadRequestedMap does nothing while the flag is 0.
    m_LoadRequested = 1;
    StartCreateMapEditorWorldProcess();
}

void CMapEditorWnd::OnFirstShow()
{
    if (m_View != nullptr) {
        m_View->OnFirstShow();
    }
    classEditFieldWin::OnFirstShow();
}

void CMapEditorWnd::ReleaseResources()
{
    ClearToolList();
    if (m_View != nullptr) {
        m_View->ReleaseResources();
    }
    classEditFieldWin::ReleaseResources();
    // The next LoadResources queues the entries' layout again.
    m_ExtraLayoutsQueued = false;
}

intptr_t CMapEditorWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The low 16 bits of a message carry the control id: a low half of 0x0016 is 22, the pointer
    // button. The notification code is taken out separately by GetMWinCode.
    const uint32_t control = message & 0xFFFFu;
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_TICK:
        // Mouse moves, plain clicks and ticks are reported as handled and do not reach the base
        // class.
        return 1;
    case MWIN_BUTTON_CLICKED:
        PlayButtonClickSound();
        OnButton(control);
        return 1;
    case CSpinner::MSG_CHANGED:
        // 1: the program chose the entry, not the player.
        if (data != 1) {
            PlaySmallButtonSound();
        }
        OnSpinnerChanged(control, int32_t(param));
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED:
        OnListSelection(int32_t(param));
        return 1;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

// Turns a control id into its action. Buttons with a special action have their own case; the
// ordinary tools of the map and object palettes fall to the ranges in the default branch.
void CMapEditorWnd::OnButton(uint32_t control)
{
    switch (control) {
    case CONTROL_NEW:
        if (IsMapEditorDialogMade(g_pMapEditorNewMapWnd, "CMapEditorNewMapWnd")) {
            OpenNewMapDialog();
        }
        break;
    case CONTROL_LOAD:
        // Opening the dialog loads nothing yet: the choice comes back to this window as a
        // CLoadWndReturnMessage in SetMessageData.
        OpenLoadWnd(this, MAP_EDITOR_LOAD_KIND_MAPS, MAP_EDITOR_LOAD_MODE_LOAD, MAP_EDITOR_LOAD_ROLE_LOAD,
                    MAP_EDITOR_LOAD_ROLE_DELETE, MAP_EDITOR_LOAD_ROLE_CANCEL, MAP_EDITOR_LOAD_DEFAULT_BUTTON,
                    "");
        break;
    case CONTROL_SAVE_MAP:
        OpenSaveMap();
        break;
    case CONTROL_SAVE_STAMP:
        OpenSaveStamp();
        break;
    case CONTROL_CLOSE:
        Close();
        break;
    case CONTROL_LIST_LEFT:
        OnListLeftButton();
        break;
    case CONTROL_LIST_RIGHT:
        // The right button just puts the list away; the tool and whatever was picked for it stay,
        // unlike with the left button.
        HideControl(CONTROL_LIST_CONTAINER, true, false);
        break;
    case CONTROL_POINTER:
    case CONTROL_WAND:
        SelectToolButton(control);
        break;
    case CONTROL_SCREENSHOT:
        if (m_View != nullptr) {
            m_View->BeginMapThumbnail(false, nullptr);
        }
        break;
    case CONTROL_TRIGGER_GROUP:
        // After the trigger or restriction list the group button has no
        // dialog to repeat.
        if (m_LastTriggerTool == CONTROL_NEW_TRIGGER) {
            OpenNewTriggerDialog();
        } else if (m_LastTriggerTool == CONTROL_NEW_RESTRICTION) {
            OpenNewRestrictionDialog();
        }
        break;
    case CONTROL_TRIGGER_TOOLBAR_TOGGLE:
        ToggleControl(CONTROL_TRIGGER_TOOLBAR);
        break;
    case CONTROL_TRIGGER_LIST:
    case CONTROL_RESTRICTION_LIST:
        m_LastTriggerTool = control;
        SelectToolButton(control);
        // SelectToolButton closes the map and object toolbars but not this one, so the trigger
        // buttons switch it themselves.
        ToggleControl(CONTROL_TRIGGER_TOOLBAR);
        break;
    case CONTROL_SHOW_ALL_TRIGGERS:
        if (m_View != nullptr) {
            m_View->ToggleShowAllTriggers();
        }
        break;
    case CONTROL_SHOW_ALL_RESTRICTIONS:
        if (m_View != nullptr) {
            m_View->ToggleShowAllRestrictions();
        }
        break;
    case CONTROL_MAP_GROUP:
        // The group button takes up the map tool used last. Wildlands is not remembered there
        // because its row has no palette.
        SelectToolButton(m_LastMapTool);
        break;
    case CONTROL_MAP_TOOLBAR_TOGGLE:
        ToggleControl(CONTROL_MAP_TOOLBAR);
        break;
    case CONTROL_OBJECT_GROUP:
        SelectToolButton(m_LastObjectTool);
        break;
    case CONTROL_OBJECT_TOOLBAR_TOGGLE:
        ToggleControl(CONTROL_OBJECT_TOOLBAR);
        break;
    case CONTROL_NEW_TRIGGER:
        OpenNewTriggerDialog();
        break;
    case CONTROL_NEW_RESTRICTION:
        OpenNewRestrictionDialog();
        break;
    case CONTROL_OPTIONS:
        if (IsMapEditorDialogMade(g_pMapEditorOptionsWnd, "CMapEditorOptionsWnd")) {
            OpenMapEditorOptionsDialog();
        }
        break;
    default:
        // Depends on the tool ids of each palette being consecutive between the first and last
        // named here. A tool placed outside both ranges needs a case of its own, or its click is
        // ignored.
        if ((control >= CONTROL_LAND && control <= CONTROL_WILDLANDS) ||
            (control >= CONTROL_SHARD && control <= CONTROL_TILE_MODIFIER)) {
            SelectToolButton(control);
        }
        break;
    }
}

// Translates a spinner's zero-based entry into the value the view expects. The shift differs from
// spinner to spinner, so an entry added at the front of a list has to be matched here.
void CMapEditorWnd::OnSpinnerChanged(uint32_t control, int32_t index)
{
    CMapEditorViewWindow* view = m_View;
    if (view == nullptr) {
        return;
    }
    switch (control) {
    case CONTROL_SPAWN_ON:
        view->SetSpawnTime(index);
        break;
    // Entry 0 becomes -1, which stands for no override; the others pass unchanged, so entry 3 is
    // rating 3.
    case CONTROL_SPAWN_RATING:
        // The first entry is the default (or, for huts, random) rating.
        view->SetRatingOverride(index == 0 ? -1 : index);
        break;
    // One less than the entry: 0 gives -1, 1 gives a radius of 0 and 5 gives 4.
    case CONTROL_WANDER_RADIUS:
        // The first entry leaves the wandering to the computer players.
        view->SetWanderRadius(index - 1);
        break;
    // For an improvement entry 2 is owner 2; for the other kinds entry 2 is owner 1 and entry 0 is
    // -1. The result therefore depends on m_ToolKind being that of the list the spinner shows.
    case CONTROL_OWNER:
        // A building has no "default owner" entry in front of the players.
        view->SetSpawnOwner(m_ToolKind == MapEditorToolKind::IMPROVEMENT ? index : index - 1);
        break;
    case CONTROL_SPAWN_COUNT:
        // Entries count from 0 but spawns from 1: the first entry means one, the fifth means five.
        // The level below is shifted the same way.
        view->SetSpawnCount(index + 1);
        break;
    case CONTROL_LEVEL:
        view->SetSpawnLevel(index + 1);
        break;
    default:
        break;
    }
}

void CMapEditorWnd::OpenSaveMap()
{
    CMapEditorViewWindow* view = m_View;
    // Without a finished map there is nothing to save, and the button does nothing, with no
    // message.
    if (m_MapReady == 0 || view == nullptr) {
        return;
    }
    if (!IsMapEditorDialogMade(g_pMapEditorSaveMapWnd, "CMapEditorSaveMapWnd")) {
        return;
    }
    // A campaign map saved over the core data keeps its name; any other
    // map is named in the dialog.
    const bool campaignFolder = m_CampaignMap != 0 && GetBasicGameShell() != nullptr &&
                                IsMapEditorCampaignOverride() != 0;
    // Kept in a local string so that the pointer from c_str stays valid during the call below. A
    // null last argument tells the dialog that the name is not fixed.
    const std::string folder = view->GetMapFolder();
    OpenSaveMapDialog(folder.c_str(), view->GetMapNoObjects(), view->GetMapRandomStart(),
                      campaignFolder ? m_MapName.c_str() : nullptr);
}

void CMapEditorWnd::OpenSaveStamp()
{
    CMapEditorViewWindow* view = m_View;
    if (m_MapReady == 0 || view == nullptr) {
        return;
    }
    if (!IsMapEditorDialogMade(g_pMapEditorSaveStampWnd, "CMapEditorSaveStampWnd")) {
        return;
    }
    // The capture has to come before GetWorkingStamp, or the dialog would be given the stamp as it
    // was before the present selection.
    view->CaptureStampFromSelection();
    SmartPtr<CMapStamp> stamp;
    stamp.Attach(view->GetWorkingStamp());
    OpenSaveStampDialog(stamp.Get());
    RebuildToolList(-1);
}

// The list's left button means different things by tool. For triggers it opens the details of the
// selected entry, if there is one, and then closes the list; for restrictions it does nothing
// here; for other tools it closes the list and drops the picked definition.
void CMapEditorWnd::OnListLeftButton()
{
    CMapEditorViewWindow* view = m_View;
    if (view == nullptr) {
        return;
    }
    const CCustomListBoxEntry* selected = m_ListBox != nullptr ? m_ListBox->GetSelectedEntry() : nullptr;
    if (m_ToolKind == MapEditorToolKind::TRIGGERS && selected != nullptr) {
        const int32_t id = selected->GetEntryId();
        const CTriggerManager* triggers = GetTriggerManager();
        // Without a trigger manager the kind is -1, and the details dialog is still asked for with
        // the entry's id.
        const int32_t kind = triggers != nullptr ? triggers->GetTriggerKind(id) : -1;
        if (IsMapEditorDialogMade(g_pMapEditorTriggerDetailsWnd, "CMapEditorTriggerDetailsWnd")) {
            OpenTriggerDetails(id, kind);
        }
    }
    // The restriction list stays open: its button is Details only.
    if (m_ToolKind != MapEditorToolKind::RESTRICTIONS) {
        HideControl(CONTROL_LIST_CONTAINER, true, false);
        // Drops what was picked from the list but not the tool: m_ToolKind and the view's tool
        // kind are unchanged.
        view->ClearToolDefinition();
    }
}

void CMapEditorWnd::ToggleControl(uint32_t control)
{
    if (const MWin* window = GetControl(control)) {
        // The second argument is whether to hide, so a visible control passes true and goes away,
        // a hidden one passes false and comes back. A control missing from the layout is left out
        // by the test above.
        HideControl(control, !window->IsHidden(false), false);
    }
}

void CMapEditorWnd::OpenNewTriggerDialog()
{
    // The leading :: in the call below is needed: the global function has the same name as this
    // method, and without it the method would call itself without end.
    if (IsMapEditorDialogMade(g_pMapEditorNewTriggerWnd, "CMapEditorNewTriggerWnd")) {
        ::OpenNewTriggerDialog();
    }
    // Remembered even when the dialog could not be made, so the group button tries the same dialog
    // again.
    m_LastTriggerTool = CONTROL_NEW_TRIGGER;
    ToggleControl(CONTROL_TRIGGER_TOOLBAR);
}

void CMapEditorWnd::OpenNewRestrictionDialog()
{
    // As with the trigger dialog, the :: below picks the global function instead of this method.
    if (IsMapEditorDialogMade(g_pMapEditorNewRestrictionWnd, "CMapEditorNewRestrictionWnd")) {
        ::OpenNewRestrictionDialog();
    }
    m_LastTriggerTool = CONTROL_NEW_RESTRICTION;
    ToggleControl(CONTROL_TRIGGER_TOOLBAR);
}

CSceneNode* CMapEditorWnd::GetEditorTile(int32_t row, int32_t column) const
{
    // The arguments change places: callers give row then column, the view takes column then row.
    // Row 3, column 7 is asked for as (7, 3).
    return m_View != nullptr ? m_View->GetSectorNode(column, row) : nullptr;
}

void CMapEditorWnd::Close()
{
    // The tool's cursor would otherwise stay on the screens that follow the editor.
    SetMapEditorCursor(MAP_EDITOR_ARROW_CURSOR);
    GetShellGameContext().SetEditorRunning(0);
    if (GetOrvanePopupManager() != nullptr) {
        SmartPtr<CMessageData> empty(new (std::nothrow) CMessageData());
        QueueGamePopup(POPUP_KIND_WORKSHOP, empty.Get(), false);
    }
    // Ends the editing itself: Hide unregisters the view's keys and releases the world, so unsaved
    // work on the map is gone after this.
    Hide(true);
}

// Builds the editor's world from the stored parameters or from m_MapImage. It returns at once
// while a map is ready, so a replacement needs ReleaseEditorWorld first. The order is type and
// style, settings, sector mapper, world, then markers or clearing, and graphics last. m_MapReady
// is set only at the end, so an early return leaves the window without a map and saving stays off.
void CMapEditorWnd::InitMap()
{
    if (m_MapReady != 0) {
        return;
    }
    if (COrvaneShell* shell = GetOrvaneShell()) {
        // The wait stands before the map types are counted below, as an unfinished load could
        // leave the list short or empty.
        shell->WaitForCoreXMLData();
    }
    HideControl(CONTROL_LOADING_TEXT, true, false);

    const uint32_t now = uint32_t(uint64_t(std::time(nullptr)) & 0xFFFFFFFFu);
    // The old seed is used again only if it is to be kept and is positive when read as signed. A
    // kept 3000000000 reads as -1294967296 and is replaced by the time.
    if (m_KeepSeed == 0 || int32_t(m_Seed) <= 0) {
        m_Seed = now;
    }

    // With no types at all even the fallback to index 0 has nothing to point at, so this case is
    // settled before the range check.
    const size_t typeCount = GetNumMapTypes();
    if (typeCount == 0) {
        EchoDebugMessage("ERROR: CMapEditorWnd::InitMap: there are no map types; no editor world is made");
        m_BuildFromImage = 0;
        m_MapImage = nullptr;
        return;
    }
    // An index from an old dialog or a script may be off the lists: the
    // first type, the first style.
    if (m_MapTypeIndex < 0 || size_t(m_MapTypeIndex) >= typeCount) {
        EchoDebugMessage("WARNING: CMapEditorWnd::InitMap: map type index %d is off the %zu types; the first is "
                         "taken",
                         m_MapTypeIndex, typeCount);
        // With 4 types, both -1 and 4 end up as 0. The member itself is corrected, so
        // GetMapTypeName then names the type really built.
        m_MapTypeIndex = 0;
    }
    SmartPtr<CMapType> mapType;
    mapType.Attach(GetMapTypeByIndex(size_t(m_MapTypeIndex)));
    if (!mapType) {
        EchoDebugMessage("ERROR: CMapEditorWnd::InitMap: map type %d could not be had", m_MapTypeIndex);
        return;
    }
    // Checked against the type just chosen, since the number of styles differs between types; an
    // index valid for one may be off the list of another.
    if (m_MapStyleIndex < 0 || size_t(m_MapStyleIndex) >= mapType->GetStyleCount()) {
        m_MapStyleIndex = 0;
    }
    SmartPtr<CMapTypeStyleData> style;
    style.Attach(mapType->GetStyleByIndex(size_t(m_MapStyleIndex)));

    SmartPtr<CMapSettings> settings(new (std::nothrow) CMapSettings());
    if (!settings) {
        EchoDebugMessage("ERROR: Failed to create pMapSettings in CMapEditorWnd::InitMap( )");
        return;
    }
    // Comes before the setters below, so that the editor's own name, size, frequencies and
    // quantities have the last word over what the type and style bring.
    settings->PrepareForGeneration(mapType.Get(), style.Get(), int32_t(m_Seed));
    settings->SetWorldName(MAP_EDITOR_WORLD_NAME);

    const int32_t tactical = mapType->IsTacticalBattle() != 0 ? 1 : 0;
    if (m_MapImage) {
        m_MapImage->SetTactical(tactical);
    }
    if (m_View != nullptr) {
        m_View->SetTacticalMap(tactical);
    }
    // From here the map type decides. The value that came with a load request has served its
    // purpose in LoadRequestedMap, where it was passed on to find the file.
    m_TacticalMap = tactical;

    // Both are tested because the flag can be set without an image: after a failed load the
    // pointer is null and the map must be generated.
    const bool fromImage = m_BuildFromImage != 0 && m_MapImage;
    int32_t sectorTiles = WORLD_SECTOR_TILES;
    if (fromImage) {
        // The file's own sector size counts if it has one; otherwise WORLD_SECTOR_TILES stands.
        // The same number goes to the sector mapper below, so that settings and mapper agree on
        // the size.
        if (m_MapImage->GetSectorTileWidth() > 0) {
            sectorTiles = m_MapImage->GetSectorTileWidth();
        }
        settings->SetSectorSize(SectorsFor(m_MapImage->GetTileWidth(), sectorTiles),
                                SectorsFor(m_MapImage->GetTileHeight(), sectorTiles));
        // The world reads the image it is handed only for a map file.
        settings->SetMapFile(m_MapName.c_str(), 1);
        if (m_View != nullptr) {
            m_View->SetMapFlags(m_MapImage->GetSpecialMap(), m_MapImage->GetRandomizeStartLocations());
        }
        m_MapImage->SetEditorFlag(1);
        // The window covers the whole image, its full width and height from offset 0, 0.
        m_MapImage->SetApplyWindow(m_MapImage->GetTileWidth(), m_MapImage->GetTileHeight(), 0, 0);
    }
    // The last world's mapper went with it: one of this map's size.
    if (GetWorldSectorMapper() == nullptr &&
        CreateWorldSectorMapper(WORLD_TILE_SIZE, sectorTiles, settings->GetSectorWidth(),
                                settings->GetSectorHeight()) == nullptr) {
        EchoDebugMessage("ERROR: CMapEditorWnd::InitMap: no sector mapper for %d x %d sectors",
                         settings->GetSectorWidth(), settings->GetSectorHeight());
        // Image and flag are dropped together, so that a later InitMap does not take up the file
        // of this failed attempt.
        m_MapImage = nullptr;
        m_BuildFromImage = 0;
        return;
    }
    settings->SetGoodieHutFrequency(MAP_EDITOR_OBJECT_OPTION);
    settings->SetDungeonFrequency(MAP_EDITOR_OBJECT_OPTION);
    settings->SetQuestFrequency(MAP_EDITOR_OBJECT_OPTION);
    settings->SetSpawnDensityOption(MAP_EDITOR_OBJECT_OPTION);
    settings->SetForestQuantity(m_ForestQuantity);
    settings->SetMountainQuantity(m_MountainQuantity);

    ::InitializeWorld();
    CWorld* world = GetWorld();
    if (world == nullptr) {
        EchoDebugMessage("ERROR: CMapEditorWnd::InitMap: there is no world to build the map in");
        m_MapImage = nullptr;
        m_BuildFromImage = 0;
        return;
    }
    EnableMapEditorGameEvents();
    // The hovered tile is kept for the class, not the map, and would otherwise carry over from the
    // world before.
    CMapEditorViewWindow::ResetLastHoveredTile();
    // A null image makes the world generate its map from the settings; an image makes it take the
    // map from the file.
    world->InitializeWorld(settings.Get(), fromImage ? m_MapImage.Get() : nullptr);
    if (world->MapData == nullptr || !world->MapData->HasTiles()) {
        // The world's set-up logged why.
        EchoDebugMessage("ERROR: CMapEditorWnd::InitMap: the editor world has no map");
        m_MapImage = nullptr;
        m_BuildFromImage = 0;
        return;
    }
    world->InitializeGame(GetShellGameContext().GetGameSettings());
    world->UpdateAfterSetUp();
    if (fromImage) {
        // A game founds the map's cities and improvements at its turn zero,
        // which the editor's world never reaches: without them here a map
        // saved again would lose them.
        world->PlaceMapStartImprovements();
        // Reads m_MapImage, so it has to run before the image is dropped near the end of this
        // method.
        ApplyMapImageMarkers();
    } else if (m_View != nullptr && (m_BlankMap != 0 || m_NoObjects != 0)) {
        // The generator knows neither option: the generated map is emptied
        // as the editor's clearing does, all water for a blank map.
        if (m_BlankMap != 0) {
            // Mountains go before the clearing, and just for a blank map. With m_BlankMap 0 and
            // m_NoObjects 1 this step is skipped and ClearMap gets false, so the land stays and is
            // not turned to water.
            world->DestroyAllMountains();
        }
        m_View->ClearMap(m_BlankMap != 0);
    }
    // After the world: the graphics' start reads its map.
    if (m_View != nullptr) {
        m_View->InitMapGfx();
    }
    // By now the world has the tiles and the view the markers, so the image is no longer needed.
    m_MapImage = nullptr;
    m_MapReady = 1;
    // Counts finished builds; the early returns above leave it alone.
    ++m_MapBuildCount;
    m_BuildFromImage = 0;
}

// Returns 1 when a request was pending, even if its file could not be read, and 0 when there was
// none. It has to run before InitMap, which looks at the image and flag left here.
int32_t CMapEditorWnd::LoadRequestedMap()
{
    if (m_LoadRequested == 0) {
        return 0;
    }
    // Cleared before the attempt, so that a file that fails is not tried again on the next call.
    m_LoadRequested = 0;
    m_MapImage = nullptr;
    if (!m_MapName.empty()) {
        m_MapImage.Attach(LoadMapFile(m_MapName.c_str(), m_TacticalMap, nullptr));
    }
    if (!m_MapImage) {
        EchoDebugMessage("WARNING: CMapEditorWnd: the map '%s' could not be loaded; a new map is made instead",
                         m_MapName.c_str());
        // The image stays null here, which sends InitMap down the path of a generated map.
        return 1;
    }
    m_MapImage->SetEditorFlag(1);
    // Blank map and no objects are choices for a new map; left set, they would outlast the loaded
    // one.
    m_BlankMap = 0;
    m_NoObjects = 0;
    m_BuildFromImage = 1;
    return 1;
}

// Copies the file's placed items into the view. In each loop the getter fills the variables and
// returns 0 once the index is past the last item, which ends the loop. The markers are drawn
// together by RedrawAllMarkers at the end instead of one by one.
void CMapEditorWnd::ApplyMapImageMarkers()
{
    CMapEditorViewWindow* view = m_View;
    const CMapSaver* image = m_MapImage.Get();
    if (view == nullptr || image == nullptr) {
        return;
    }
    // Items of the map before have to go first, or they would mix with those of the file and be
    // saved with it.
    view->ClearAllPlacedItems();
    // Shared by the loops and overwritten by each getter, so a value must not be carried from one
    // loop to the next. What value stands for changes too: a player for start locations, another
    // number for quests, huts and tiles.
    int32_t x = 0;
    int32_t y = 0;
    int32_t value = 0;
    int32_t level = 0;
    std::string name;
    for (size_t i = 0; image->GetStartLocation(i, x, y, value) != 0; ++i) {
        view->SetPlayerStart(value, x, y, false);
    }
    for (size_t i = 0; image->GetRandomStartLocation(i, x, y) != 0; ++i) {
        view->AddRandomStart(x, y, false);
    }
    for (size_t i = 0; image->GetAttackerStart(i, x, y) != 0; ++i) {
        // Attackers and defenders go into the same call; the third argument tells them apart, true
        // here and false in the next loop.
        view->AddTacticalStart(x, y, true, false);
    }
    for (size_t i = 0; image->GetDefenderStart(i, x, y) != 0; ++i) {
        view->AddTacticalStart(x, y, false, false);
    }
    for (size_t i = 0;; ++i) {
        int32_t spawnTime = 0;
        int32_t rating = 0;
        int32_t wander = 0;
        int32_t owner = 0;
        if (image->GetNPCSpawn(i, x, y, name, spawnTime, rating, wander, owner, level) == 0) {
            // Leaves before the add, so the variables of the failed read do not become one spawn
            // too many.
            break;
        }
        view->AddNPCSpawn(x, y, name.c_str(), false, spawnTime, rating, wander, owner, level);
    }
    for (size_t i = 0; image->GetQuestSpawn(i, x, y, name, value, level) != 0; ++i) {
        view->AddQuestSpawn(x, y, name.c_str(), false, value, level);
    }
    for (size_t i = 0;; ++i) {
        int32_t spawnTime = 0;
        int32_t rating = 0;
        int32_t wander = 0;
        int32_t owner = 0;
        int32_t count = 0;
        std::string extra;
        // Reads the same fields as an NPC spawn plus a count and an extra string; the order of the
        // arguments has to match that of AddCreatureSpawn below.
        if (image->GetCreatureSpawn(i, x, y, name, spawnTime, rating, wander, owner, count, level, extra) == 0) {
            break;
        }
        view->AddCreatureSpawn(x, y, name.c_str(), false, spawnTime, rating, wander, owner, count, level,
                               extra.c_str());
    }
    for (size_t i = 0; image->GetRandomResource(i, x, y) != 0; ++i) {
        view->AddRandomResource(x, y, false);
    }
    for (size_t i = 0; image->GetRandomGoodieHut(i, x, y, value, level) != 0; ++i) {
        view->AddRandomGoodieHut(x, y, value, level, false);
    }
    for (size_t i = 0; image->GetBlockedTile(i, x, y, value) != 0; ++i) {
        view->AddBlockedTile(x, y, value, false);
    }
    for (size_t i = 0; image->GetEscapeTile(i, x, y) != 0; ++i) {
        view->AddEscapeTile(x, y, false);
    }
    for (size_t i = 0; image->GetMinorFaction(i, x, y, name) != 0; ++i) {
        view->AddMinorFaction(x, y, name.c_str(), false);
    }
    for (size_t i = 0; image->GetTileMod(i, x, y, value) != 0; ++i) {
        view->AddTileModifier(x, y, value, false);
    }
    for (size_t i = 0; image->GetWildlandsPlacement(i, x, y, name, value) != 0; ++i) {
        view->AddWildlands(x, y, name.c_str(), value);
    }
    view->RedrawAllMarkers();
}

// Takes the world apart in the reverse sense of InitMap: the view's graphics first, while the
// world they show still exists, then the scene nodes, the game context and the sector mapper. With
// no map ready it does nothing, so calling it twice is harmless.
void CMapEditorWnd::ReleaseEditorWorld()
{
    if (m_MapReady == 0) {
        return;
    }
    m_MapImage = nullptr;
    if (m_View != nullptr) {
        m_View->ReleaseMapGfx();
    }
    ReleaseSceneNodeRegistry();
    CGameContext& context = GetShellGameContext();
    if (!IsHidden(false)) {
        // Still editing: the next world is the editor's again.
        context.SetGameType(IGameContext::GAME_EDITOR);
    }
    context.Reset(0, 1);
    // The mapper has the old map's size; the next map makes its own.
    DestroySectorMapper();
    // Opens the way for the next InitMap, which returns at once while this is 1.
    m_MapReady = 0;
}

// A shorter release than ReleaseEditorWorld: it leaves the game context, the node registry and the
// mapper alone. With m_MapReady at 0 afterwards, the destructor does not release the graphics
// again.
void CMapEditorWnd::ReleaseForShutdown()
{
    m_MapImage = nullptr;
    // The list's entries hold the definitions they stand for, which unload
    // before the window tree goes.
    ClearToolList();
    if (m_MapReady != 0 && m_View != nullptr && m_View == CurrentMapEditorView) {
        m_View->ReleaseMapGfx();
    }
    m_MapReady = 0;
    GetShellGameContext().SetEditorRunning(0);
}

// Stores the choices for a new map and builds nothing; they take effect at the next InitMap. Bad
// indices are replaced at once, so the members hold values from the lists as they are now.
void CMapEditorWnd::SetNewMapParameters(int32_t typeIndex, int32_t styleIndex, int32_t blankMap, int32_t noObjects)
{
    const int32_t typeCount = int32_t(GetNumMapTypes());
    m_MapTypeIndex = typeIndex >= 0 && typeIndex < typeCount ? typeIndex : 0;
    m_MapStyleIndex = 0;
    SmartPtr<CMapType> type;
    type.Attach(GetMapTypeByIndex(size_t(m_MapTypeIndex)));
    // The style is checked against the type accepted above. For a type with 3 styles, 0 to 2 are
    // kept and 3 becomes 0.
    if (type && styleIndex >= 0 && size_t(styleIndex) < type->GetStyleCount()) {
        m_MapStyleIndex = styleIndex;
    }
    m_BlankMap = blankMap;
    m_NoObjects = noObjects;
}

// Loads a map by name without the dialog. A null name counts as empty, and an empty one starts
// nothing, so the current map stays.
void CMapEditorWnd::RequestMapLoad(const char* mapName)
{
    m_MapName = mapName != nullptr ? mapName : "";
    // A bare name does not tell the map's kind, so the file is looked for as a map that is not
    // tactical.
    m_TacticalMap = 0;
    if (m_MapName.empty()) {
        return;
    }
    m_LoadRequested = 1;
    StartCreateMapEditorWorldProcess();
}

// More than a setter: it starts the making of a new world straight away. With keep other than 0
// that world is built from the seed in m_Seed, provided it is positive.
void CMapEditorWnd::SetKeepSeed(int32_t keep)
{
    m_KeepSeed = keep;
    StartCreateMapEditorWorldProcess();
}

void CMapEditorWnd::Update(float seconds)
{
    CMapEditorViewWindow* view = m_View;
    if (view == nullptr) {
        return;
    }
    // Follows m_ToolKind at each update, so SelectToolButton need not show or hide the options
    // panel itself.
    const bool options = MapEditorKindShowsOptions(m_ToolKind);
    HideControl(CONTROL_TOOL_OPTIONS, !options, false);
    m_OptionsShown = options ? 1 : 0;
    view->UpdateObjectGraphics(seconds);
    SetStaticText(CONTROL_MAP_INFO, view->GetMapInfoLine().c_str());
    // The stamp being captured may have been renamed in the save dialog:
    // its entry follows.
    if (m_ToolKind != MapEditorToolKind::STAMP || m_ListBox == nullptr || m_EditableStampEntry < 0) {
        // The rest concerns just the stamp list, and a negative m_EditableStampEntry means that it
        // has no such entry.
        return;
    }
    // The same number serves as the entry's id in the list and as the stamp's index, so the list
    // has to give stamp entries their index as id. Either lookup may fail, and the title is then
    // left as it is.
    auto* entry = dynamic_cast<CMapEditorListEntryWnd*>(m_ListBox->FindEntryById(m_EditableStampEntry));
    SmartPtr<CMapStamp> stamp;
    stamp.Attach(GetMapStampByIndex(size_t(m_EditableStampEntry)));
    if (entry != nullptr && stamp) {
        entry->SetTitle(stamp->GetDisplayName().c_str());
    }
}

void CMapEditorWnd::SetInfoText(const char* text)
{
    // Can be called with a null text, which empties the line, and with a layout that has no info
    // control.
    if (GetControl(CONTROL_INFO) != nullptr) {
        SetStaticText(CONTROL_INFO, text != nullptr ? text : "");
    }
}

void CMapEditorWnd::ShowLoadingText()
{
    // The text stays up until InitMap hides it, once the wait for the core data is over.
    HideControl(CONTROL_LOADING_TEXT, false, false);
}

void CMapEditorWnd::HidePanelsForScreenshot(bool hide)
{
    // The map's pictures are the view alone: the tool buttons down the left
    // and the trigger toolbar go with the panels.
    static constexpr uint32_t PANELS[PANEL_COUNT] = {
        CONTROL_LIST_CONTAINER,     CONTROL_TOOL_OPTIONS,       CONTROL_OBJECT_TOOLBAR,
        CONTROL_MAP_TOOLBAR,        CONTROL_TRIGGER_TOOLBAR,    CONTROL_POINTER,
        CONTROL_WAND,               CONTROL_MAP_GROUP,          CONTROL_MAP_TOOLBAR_TOGGLE,
        CONTROL_OBJECT_GROUP,       CONTROL_OBJECT_TOOLBAR_TOGGLE, CONTROL_TRIGGER_GROUP,
        CONTROL_TRIGGER_TOOLBAR_TOGGLE};
    if (hide) {
        // The top frame is not among the remembered panels: it is hidden here and shown again
        // below whatever its state was.
        HideControl(CONTROL_FRAME_TOP, true, false);
        for (size_t i = 0; i < PANEL_COUNT; ++i) {
            // The state is read before the panel is hidden. Calls have to come in pairs, hide then
            // show: a second hide in a row would note every panel as hidden, and none would come
            // back.
            const MWin* panel = GetControl(PANELS[i]);
            m_PanelShown[i] = panel != nullptr && !panel->IsHidden(false);
            HideControl(PANELS[i], true, false);
        }
        return;
    }
    HideControl(CONTROL_FRAME_TOP, false, false);
    for (size_t i = 0; i < PANEL_COUNT; ++i) {
        // Brings back just what was visible before. If the list was open and the map toolbar
        // closed, the list returns and the toolbar stays closed.
        if (m_PanelShown[i]) {
            HideControl(PANELS[i], false, false);
        }
    }
}

// Chooses a tool by its kind, for callers that do not know the button. A kind without a row, and
// the wand as well, ends at the pointer button.
void CMapEditorWnd::SelectToolKind(int32_t kind)
{
    uint32_t button = CONTROL_POINTER;
    if (kind == MapEditorToolKind::RESTRICTIONS) {
        button = CONTROL_RESTRICTION_LIST;
    } else if (kind != MapEditorToolKind::WAND) {
        for (const SMapEditorToolButton& entry : MAP_EDITOR_TOOL_BUTTONS) {
            if (entry.kind == kind) {
                button = entry.button;
                break;
            }
        }
    }
    SelectToolButton(button);
}

void CMapEditorWnd::SelectToolButton(uint32_t button)
{
    const SMapEditorToolButton* entry = FindMapEditorToolButton(button);
    // Kept because m_ToolKind is overwritten below, while the later steps need to know which tool
    // is being left.
    const int32_t before = m_ToolKind;
    if (entry == nullptr) {
        // Not a tool: the view stops any tool, the screen keeps its choice.
        if (m_View != nullptr) {
            m_View->SetToolKind(MapEditorToolKind::POINTER);
        }
        HideControl(CONTROL_MAP_TOOLBAR, true, false);
        HideControl(CONTROL_OBJECT_TOOLBAR, true, false);
        return;
    }
    m_ToolKind = entry->kind;
    SetMapEditorCursor(entry->cursor);
    if (entry->hidesList) {
        HideControl(CONTROL_LIST_CONTAINER, true, false);
    }
    // These two have no group button to stand for them, so they are checked themselves; tools of a
    // palette check their group button further down.
    if (button == CONTROL_POINTER || button == CONTROL_WAND) {
        CheckToolButton(button);
    }
    if (m_View != nullptr) {
        if (m_ToolKind != before) {
            // A definition picked for one kind, such as a resource, means nothing to another.
            // Choosing the same tool again keeps it.
            m_View->ClearToolDefinition();
        }
        m_View->SetToolKind(m_ToolKind);
        if (m_ToolKind != before && before == MapEditorToolKind::TRIGGERS) {
            // Runs after SetToolKind, so that the tiles are redrawn with the new tool already in
            // force and the marks of the trigger tool can go. The restriction tiles below follow
            // the same rule.
            m_View->RedrawTriggerTiles();
        }
        if (m_ToolKind != before && before == MapEditorToolKind::RESTRICTIONS) {
            m_View->RedrawRestrictionTiles();
        }
    }
    if (!entry->hidesList) {
        // Comes after the view has its new kind and m_ToolKind is set, since the list is made for
        // the tool now chosen.
        RebuildToolList(-1);
    }
    const std::string icon = std::string(MAP_EDITOR_ICON_FOLDER) + entry->icon;
    switch (entry->palette) {
    case MAP_EDITOR_PALETTE_MAP:
        // This is what the group button picks up when it is next pressed.
        m_LastMapTool = button;
        SetPictureFrame(CONTROL_MAP_GROUP_IMAGE, icon.c_str(), false);
        CheckToolButton(CONTROL_MAP_GROUP);
        break;
    case MAP_EDITOR_PALETTE_OBJECT:
        m_LastObjectTool = button;
        SetPictureFrame(CONTROL_OBJECT_GROUP_IMAGE, icon.c_str(), false);
        CheckToolButton(CONTROL_OBJECT_GROUP);
        break;
    case MAP_EDITOR_PALETTE_TRIGGER:
        m_LastTriggerTool = button;
        SetPictureFrame(CONTROL_TRIGGER_GROUP_IMAGE, icon.c_str(), false);
        CheckToolButton(CONTROL_TRIGGER_GROUP);
        break;
    case MAP_EDITOR_PALETTE_NONE:
        break;
    }
    // A choice closes both toolbars, also when it came from a group button. The trigger toolbar is
    // left to OnButton.
    HideControl(CONTROL_MAP_TOOLBAR, true, false);
    HideControl(CONTROL_OBJECT_TOOLBAR, true, false);
}

void CMapEditorWnd::CheckToolButton(uint32_t button)
{
    CMWinHandle& checked = MapEditorCheckedToolButton();
    // The old button is unchecked before the new one is checked. The other way round, choosing the
    // same button twice would leave it unchecked.
    SetMapEditorButtonChecked(checked.Get(), false);
    MWin* control = GetControl(button);
    SetMapEditorButtonChecked(control, true);
    // If the layout lacks the control, the handle becomes null and no button counts as checked.
    checked.Reset(control);
}

std::string CMapEditorWnd::GetMapTypeName() const
{
    SmartPtr<CMapType> type;
    // A negative index is read as the first type, so that the cast to size_t does not turn -1 into
    // a huge number.
    type.Attach(GetMapTypeByIndex(size_t(m_MapTypeIndex < 0 ? 0 : m_MapTypeIndex)));
    return type ? std::string(type->GetInternalName()) : std::string();
}

// Compares with the internal name and the shown name, ignoring letter case, and gives the first
// type that fits either. A null or unknown name gives -1, which SetNewMapParameters would turn
// into the first type.
int32_t CMapEditorWnd::FindMapTypeIndex(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    const size_t count = GetNumMapTypes();
    for (size_t i = 0; i < count; ++i) {
        SmartPtr<CMapType> type;
        type.Attach(GetMapTypeByIndex(i));
        if (type && (strcasecmp(type->GetInternalName(), name) == 0 ||
                     strcasecmp(type->GetDisplayName().c_str(), name) == 0)) {
            return int32_t(i);
        }
    }
    return -1;
}

int32_t CMapEditorWnd::FindMapStyleIndex(int32_t typeIndex, const char* name)
{
    SmartPtr<CMapType> type;
    // A negative index is not cast but leaves the type null, so the -1 of a failed
    // FindMapTypeIndex can be passed straight in and comes out as -1 again.
    type.Attach(typeIndex >= 0 ? GetMapTypeByIndex(size_t(typeIndex)) : nullptr);
    if (!type || name == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < type->GetStyleCount(); ++i) {
        SmartPtr<CMapTypeStyleData> style;
        style.Attach(type->GetStyleByIndex(i));
        // Matches as the type search does, by internal or shown name. The index returned is valid
        // just for this type's list of styles.
        if (style && (strcasecmp(style->GetInternalName(), name) == 0 ||
                      strcasecmp(style->GetDisplayName().c_str(), name) == 0)) {
            return int32_t(i);
        }
    }
    return -1;
}
