// The map editor's screen as a host of its view: the layout's controls, the
// editor world's making (new or from a map file) and its end, the tool
// choice the view and the keys ask for, and the frame's update.

#include "game/Editors/MapEditor/MapEditorWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/PopupWindows.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/World.h"
#include "game/World/WorldGeometry.h"
#include "game/processes/CreateMapEditorWorldProcess.h"

#include <ctime>
#include <new>
#include <string>
#include <strings.h>

CMapEditorWnd* g_pMapEditorWnd = nullptr;

namespace
{
constexpr const char* MAP_EDITOR_WND_CLASS = "CMapEditorWnd";
constexpr const char* MAP_EDITOR_WND_TABLE = "MapEditorWnd";
constexpr const char* MAP_EDITOR_WORLD_NAME = "Map Editor World";
constexpr const char* MAP_EDITOR_CURSOR_FOLDER = "Gfx\\Cursors\\Default";
constexpr const char* MAP_EDITOR_ARROW_CURSOR = "Arrow.png";
// The new world's object options, as the editor always asks them.
constexpr int32_t MAP_EDITOR_OBJECT_OPTION = 2;
constexpr uint32_t MAP_EDITOR_CONTROL_LIST_BOX = 19;
constexpr uint32_t MAP_EDITOR_BUTTON_RESTRICTIONS = 32;

// A tool button of the screen: its kind, the cursor it sets ("" keeps the
// cursor) and whether its list panel hides (the list is made by the list
// panel's owner).
struct SMapEditorToolButton
{
    uint32_t button;
    int32_t kind;
    const char* cursor;
    bool hidesList;
};

constexpr SMapEditorToolButton MAP_EDITOR_TOOL_BUTTONS[] = {
    {22, MapEditorToolKind::POINTER, "Edit_Pointer.png", true},
    {23, MapEditorToolKind::WAND, "Edit_Wand.png", true},
    {38, MapEditorToolKind::LAND, "Edit_FlatHeight.png", false},
    {39, MapEditorToolKind::MOUNTAIN, "Edit_Mountains.png", false},
    {40, MapEditorToolKind::CLIFF, "", false},
    {41, MapEditorToolKind::BEACH, "Edit_Beach.png", false},
    {42, MapEditorToolKind::WATER, "Edit_Water.png", false},
    {43, MapEditorToolKind::FOREST, "Edit_Forest.png", false},
    {44, MapEditorToolKind::RIVER, "Edit_River.png", true},
    {45, MapEditorToolKind::ROAD, "Edit_Road.png", true},
    {46, MapEditorToolKind::STAMP, "Edit_Stamp.png", false},
    {47, MapEditorToolKind::ENVIRONMENT, "", false},
    {48, MapEditorToolKind::WILDLANDS, "", false},
    {53, MapEditorToolKind::SHARD, "", false},
    {54, MapEditorToolKind::GOODIE_HUT, "", false},
    {55, MapEditorToolKind::QUEST, "", false},
    {56, MapEditorToolKind::RESOURCE, "", false},
    {57, MapEditorToolKind::START_POINT, "", false},
    {58, MapEditorToolKind::IMPROVEMENT, "", false},
    {59, MapEditorToolKind::NPC, "", false},
    {60, MapEditorToolKind::PROP, "", false},
    {61, MapEditorToolKind::CREATURE, "", false},
    {62, MapEditorToolKind::DESTROY, "", true},
    {63, MapEditorToolKind::BLOCKED_TILE, "", true},
    {64, MapEditorToolKind::ESCAPE_TILE, "", true},
    {65, MapEditorToolKind::MINOR_FACTION, "", false},
    {66, MapEditorToolKind::TILE_MODIFIER, "", false},
    {30, MapEditorToolKind::TRIGGERS, "", false},
    {MAP_EDITOR_BUTTON_RESTRICTIONS, MapEditorToolKind::RESTRICTIONS, "", false},
};

const SMapEditorToolButton* FindMapEditorToolButton(uint32_t button)
{
    for (const SMapEditorToolButton& entry : MAP_EDITOR_TOOL_BUTTONS) {
        if (entry.button == button) {
            return &entry;
        }
    }
    return nullptr;
}

// The kinds whose spawn options the tool-options panel shows.
bool MapEditorKindShowsOptions(int32_t kind)
{
    return kind == MapEditorToolKind::GOODIE_HUT || kind == MapEditorToolKind::QUEST ||
           kind == MapEditorToolKind::IMPROVEMENT || kind == MapEditorToolKind::NPC ||
           kind == MapEditorToolKind::CREATURE;
}

void SetMapEditorCursor(const char* imageName)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || imageName == nullptr || imageName[0] == '\0' ||
        strcasecmp(drawManager->GetMouseCursorImage().c_str(), imageName) == 0) {
        return;
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    drawManager->CreateMouseCursor(shell != nullptr ? shell->GetWindow() : nullptr,
                                   shell != nullptr && shell->IsFullScreen(), MAP_EDITOR_CURSOR_FOLDER, imageName);
}

// The editor's own events apply here: nothing of its world goes to peers.
void EnableMapEditorGameEvents()
{
    if (CGameEventCenter* centre = GetGameEventCenter()) {
        centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
    }
}
} // namespace

CMapEditorWnd::CMapEditorWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(MAP_EDITOR_WND_TABLE);
    SetLayoutFile("screens\\MapEditWnd.zudedo");
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    RegisterPopupWindow(MAP_EDITOR_WND_CLASS, this);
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
        m_View->ReleaseMapGfx();
        ReleaseSceneNodeRegistry();
    }
    if (g_pMapEditorWnd == this) {
        g_pMapEditorWnd = nullptr;
    }
}

void CMapEditorWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
    RegisterForUpdates();
    HideControl(CONTROL_LIST_CONTAINER, true, false);
    // Waits for: CMapEditorNewMapWnd
    // (and the other dialogs the editor makes once, with itself as parent.)
}

void CMapEditorWnd::SetupControls()
{
    SetControlName("Map_Edit_Title", CONTROL_TITLE);
    SetControlName("Map_Edit_Close_Button", CONTROL_CLOSE);
    SetControlName("Map_Edit_Info_String", CONTROL_INFO);
    SetControlName("Map_Edit_Loading_Text", CONTROL_LOADING_TEXT);
    SetControlName("Map_Edit_Frame_Top", CONTROL_FRAME_TOP);
    SetControlName("Map_Edit_MainMap", CONTROL_VIEW);
    SetControlName("Map_Edit_UIText_MapInfo", CONTROL_MAP_INFO);
    SetControlName("Map_Edit_List_Container", CONTROL_LIST_CONTAINER);
    SetControlName("Map_Edit_Map_Toolbar_Back", CONTROL_MAP_TOOLBAR);
    SetControlName("Map_Edit_Objects_Toolbar_Back", CONTROL_OBJECT_TOOLBAR);
    SetControlName("Map_Edit_Tools_Options_Back", CONTROL_TOOL_OPTIONS);
    // The view's control type is known before its record is made.
    RegisterMapEditorViewWindowType();
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    m_ControlsMade = true;

    m_View = dynamic_cast<CMapEditorViewWindow*>(GetControl(CONTROL_VIEW));
    if (m_View == nullptr) {
        EchoDebugMessage("ERROR: CMapEditorWnd: the layout made no map editor view (\"Map_Edit_MainMap\")");
    } else {
        m_View->Show();
    }

    SetStaticText(CONTROL_TITLE, GetString("WindowTitle", 0, 0));
    // Our layout records carry no texts: the table's stands in.
    SetButtonText(CONTROL_CLOSE, GetString("Close", 0, 0));
    // The loading text is ours, the table's word an argument.
    const std::string loading = std::string(GetTableString("General", "Loading", 0, 0)) + "...";
    SetStaticText(CONTROL_LOADING_TEXT, loading.c_str());
    if (MWin* text = GetControl(CONTROL_LOADING_TEXT)) {
        text->SetPosition(GetWidth() / 2 - text->GetWidth() / 2, GetHeight() / 2 - text->GetHeight() / 2);
    }
    HideControl(CONTROL_LOADING_TEXT, true, false);
    for (uint32_t hidden :
         {CONTROL_MAP_TOOLBAR, CONTROL_OBJECT_TOOLBAR, CONTROL_LIST_CONTAINER, CONTROL_TOOL_OPTIONS}) {
        HideControl(hidden, true, false);
    }
    // Waits for: CMapEditorListEntryWnd
    // (the list box, control 19, and the tooltips of the tool buttons.)
    (void)MAP_EDITOR_CONTROL_LIST_BOX;
    m_OptionsShown = 0;
    SelectToolButton(0);
    // Waits for: CMapEditorNewMapWnd
    GetShellGameContext().SetEditorRunning(1);
}

void CMapEditorWnd::Hide(bool notifyParent)
{
    if (IsHidden(false)) {
        return;
    }
    classEditFieldWin::Hide(notifyParent);
    ReleaseEditorWorld();
}

void CMapEditorWnd::Show()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    GetShellGameContext().SetEditorRunning(1);
    classEditFieldWin::Show();
}

int CMapEditorWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

intptr_t CMapEditorWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t control = message & 0xFFFFu;
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_TICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        OnButton(control);
        return 1;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

void CMapEditorWnd::OnButton(uint32_t control)
{
    switch (control) {
    case CONTROL_CLOSE:
        Close();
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
    default:
        // Waits for: CMapEditorNewMapWnd
        // (New, Load, Save map, Save stamp and the palettes.)
        break;
    }
}

void CMapEditorWnd::Close()
{
    SetMapEditorCursor(MAP_EDITOR_ARROW_CURSOR);
    GetShellGameContext().SetEditorRunning(0);
    if (GetOrvanePopupManager() != nullptr) {
        SmartPtr<CMessageData> empty(new (std::nothrow) CMessageData());
        QueueGamePopup(POPUP_KIND_WORKSHOP, empty.Get(), false);
    }
    Hide(true);
}

void CMapEditorWnd::InitMap()
{
    if (m_MapReady != 0) {
        return;
    }
    if (COrvaneShell* shell = GetOrvaneShell()) {
        shell->WaitForCoreXMLData();
    }
    HideControl(CONTROL_LOADING_TEXT, true, false);

    const uint32_t now = uint32_t(uint64_t(std::time(nullptr)) & 0xFFFFFFFFu);
    if (m_KeepSeed == 0 || int32_t(m_Seed) <= 0) {
        m_Seed = now;
    }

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
        m_MapTypeIndex = 0;
    }
    SmartPtr<CMapType> mapType;
    mapType.Attach(GetMapTypeByIndex(size_t(m_MapTypeIndex)));
    if (!mapType) {
        EchoDebugMessage("ERROR: CMapEditorWnd::InitMap: map type %d could not be had", m_MapTypeIndex);
        return;
    }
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
    settings->PrepareForGeneration(mapType.Get(), style.Get(), int32_t(m_Seed));
    settings->SetWorldName(MAP_EDITOR_WORLD_NAME);

    const int32_t tactical = mapType->IsTacticalBattle() != 0 ? 1 : 0;
    if (m_MapImage) {
        m_MapImage->SetTactical(tactical);
    }
    if (m_View != nullptr) {
        m_View->SetTacticalMap(tactical);
    }
    m_TacticalMap = tactical;

    const bool fromImage = m_BuildFromImage != 0 && m_MapImage;
    int32_t sectorTiles = WORLD_SECTOR_TILES;
    if (fromImage) {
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
        m_MapImage->SetApplyWindow(m_MapImage->GetTileWidth(), m_MapImage->GetTileHeight(), 0, 0);
    }
    // The last world's mapper went with it: one of this map's size.
    if (GetWorldSectorMapper() == nullptr &&
        CreateWorldSectorMapper(WORLD_TILE_SIZE, sectorTiles, settings->GetSectorWidth(),
                                settings->GetSectorHeight()) == nullptr) {
        EchoDebugMessage("ERROR: CMapEditorWnd::InitMap: no sector mapper for %d x %d sectors",
                         settings->GetSectorWidth(), settings->GetSectorHeight());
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
    CMapEditorViewWindow::ResetLastHoveredTile();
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
        ApplyMapImageMarkers();
    } else if (m_View != nullptr && (m_BlankMap != 0 || m_NoObjects != 0)) {
        // The generator knows neither option: the generated map is emptied
        // as the editor's clearing does, all water for a blank map.
        if (m_BlankMap != 0) {
            world->DestroyAllMountains();
        }
        m_View->ClearMap(m_BlankMap != 0);
    }
    // After the world: the graphics' start reads its map.
    if (m_View != nullptr) {
        m_View->InitMapGfx();
    }
    m_MapImage = nullptr;
    m_MapReady = 1;
    ++m_MapBuildCount;
    m_BuildFromImage = 0;
}

int32_t CMapEditorWnd::LoadRequestedMap()
{
    if (m_LoadRequested == 0) {
        return 0;
    }
    m_LoadRequested = 0;
    m_MapImage = nullptr;
    if (!m_MapName.empty()) {
        m_MapImage.Attach(LoadMapFile(m_MapName.c_str(), m_TacticalMap, nullptr));
    }
    if (!m_MapImage) {
        EchoDebugMessage("WARNING: CMapEditorWnd: the map '%s' could not be loaded; a new map is made instead",
                         m_MapName.c_str());
        return 1;
    }
    m_MapImage->SetEditorFlag(1);
    m_BlankMap = 0;
    m_NoObjects = 0;
    m_BuildFromImage = 1;
    return 1;
}

void CMapEditorWnd::ApplyMapImageMarkers()
{
    CMapEditorViewWindow* view = m_View;
    const CMapSaver* image = m_MapImage.Get();
    if (view == nullptr || image == nullptr) {
        return;
    }
    view->ClearAllPlacedItems();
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
    m_MapReady = 0;
}

void CMapEditorWnd::ReleaseForShutdown()
{
    m_MapImage = nullptr;
    if (m_MapReady != 0 && m_View != nullptr && m_View == CurrentMapEditorView) {
        m_View->ReleaseMapGfx();
    }
    m_MapReady = 0;
    GetShellGameContext().SetEditorRunning(0);
}

void CMapEditorWnd::SetNewMapParameters(int32_t typeIndex, int32_t styleIndex, int32_t blankMap, int32_t noObjects)
{
    const int32_t typeCount = int32_t(GetNumMapTypes());
    m_MapTypeIndex = typeIndex >= 0 && typeIndex < typeCount ? typeIndex : 0;
    m_MapStyleIndex = 0;
    SmartPtr<CMapType> type;
    type.Attach(GetMapTypeByIndex(size_t(m_MapTypeIndex)));
    if (type && styleIndex >= 0 && size_t(styleIndex) < type->GetStyleCount()) {
        m_MapStyleIndex = styleIndex;
    }
    m_BlankMap = blankMap;
    m_NoObjects = noObjects;
}

void CMapEditorWnd::RequestMapLoad(const char* mapName)
{
    m_MapName = mapName != nullptr ? mapName : "";
    m_TacticalMap = 0;
    if (m_MapName.empty()) {
        return;
    }
    m_LoadRequested = 1;
    StartCreateMapEditorWorldProcess();
}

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
    const bool options = MapEditorKindShowsOptions(m_ToolKind);
    HideControl(CONTROL_TOOL_OPTIONS, !options, false);
    m_OptionsShown = options ? 1 : 0;
    view->UpdateObjectGraphics(seconds);
    SetStaticText(CONTROL_MAP_INFO, view->GetMapInfoLine().c_str());
    // Waits for: CMapEditorListEntryWnd
    // (the editable stamp's entry takes the stamp's name again.)
}

void CMapEditorWnd::SetInfoText(const char* text)
{
    if (GetControl(CONTROL_INFO) != nullptr) {
        SetStaticText(CONTROL_INFO, text != nullptr ? text : "");
    }
}

void CMapEditorWnd::ShowLoadingText()
{
    HideControl(CONTROL_LOADING_TEXT, false, false);
}

void CMapEditorWnd::HidePanelsForScreenshot(bool hide)
{
    static constexpr uint32_t PANELS[PANEL_COUNT] = {CONTROL_LIST_CONTAINER, CONTROL_TOOL_OPTIONS,
                                                     CONTROL_OBJECT_TOOLBAR, CONTROL_MAP_TOOLBAR};
    if (hide) {
        HideControl(CONTROL_FRAME_TOP, true, false);
        for (size_t i = 0; i < PANEL_COUNT; ++i) {
            const MWin* panel = GetControl(PANELS[i]);
            m_PanelShown[i] = panel != nullptr && !panel->IsHidden(false);
            HideControl(PANELS[i], true, false);
        }
        return;
    }
    HideControl(CONTROL_FRAME_TOP, false, false);
    for (size_t i = 0; i < PANEL_COUNT; ++i) {
        if (m_PanelShown[i]) {
            HideControl(PANELS[i], false, false);
        }
    }
}

void CMapEditorWnd::SelectToolKind(int32_t kind)
{
    uint32_t button = CONTROL_POINTER;
    if (kind == MapEditorToolKind::RESTRICTIONS) {
        button = MAP_EDITOR_BUTTON_RESTRICTIONS;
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
    if (m_View != nullptr) {
        if (m_ToolKind != before) {
            m_View->ClearToolDefinition();
        }
        m_View->SetToolKind(m_ToolKind);
        if (m_ToolKind != before && before == MapEditorToolKind::TRIGGERS) {
            m_View->RedrawTriggerTiles();
        }
        if (m_ToolKind != before && before == MapEditorToolKind::RESTRICTIONS) {
            m_View->RedrawRestrictionTiles();
        }
    }
    // Waits for: CMapEditorListEntryWnd
    // (the list of a list tool made anew, the palettes' group buttons.)
    HideControl(CONTROL_MAP_TOOLBAR, true, false);
    HideControl(CONTROL_OBJECT_TOOLBAR, true, false);
}

std::string CMapEditorWnd::GetMapTypeName() const
{
    SmartPtr<CMapType> type;
    type.Attach(GetMapTypeByIndex(size_t(m_MapTypeIndex < 0 ? 0 : m_MapTypeIndex)));
    return type ? std::string(type->GetInternalName()) : std::string();
}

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
    type.Attach(typeIndex >= 0 ? GetMapTypeByIndex(size_t(typeIndex)) : nullptr);
    if (!type || name == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < type->GetStyleCount(); ++i) {
        SmartPtr<CMapTypeStyleData> style;
        style.Attach(type->GetStyleByIndex(i));
        if (style && (strcasecmp(style->GetInternalName(), name) == 0 ||
                      strcasecmp(style->GetDisplayName().c_str(), name) == 0)) {
            return int32_t(i);
        }
    }
    return -1;
}
