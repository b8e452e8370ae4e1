/*
 * Runs the main game screen: the map view, the HUD around it and the panels for the current
 * selection. The constructor makes the sub-windows, LoadResources queues their layouts, and
 * PollResources holds the screen back until a game is loaded, the controls are made and the map
 * graphics are set up. SetupControls attaches the context panels to their hosts. Show and
 * OnFirstShow fill the screen for the game, Refresh and PerFrameUpdate keep it current, and
 * ClearPanels drops what belongs to the game. Many sub-windows are reached through global getters,
 * so they are tested for null before use and for their parent before they are deleted.
 */
#include "game/Screens/MainGameWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TimeBlock.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/SlideShowFrame.h"
#include "engine/GUI/Spinner.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Screens/EmpireTreeEntries.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FactionPowerWnd.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MPPlayerStatusWnd.h"
#include "game/Screens/BuildListWnd.h"
#include "game/Screens/MainActionsContextWnd.h"
#include "game/Screens/MainImageScrollSubWnd.h"
#include "game/Screens/MainResourcesSubWnd.h"
#include "game/Screens/MainUnitVitalsSubWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/MiniMapWnd.h"
#include "game/Screens/Popups/QuestPopupWnd.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/TerrainWndEntry.h"
#include "game/Screens/TrainUnitWnd.h"
#include "game/Shell/AIMessageOpeners.h"
#include "game/Shell/DeferredPanelUpdates.h"
#include "game/Shell/DisplayOptions.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InterfaceFlags.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/OrvanePopupManager.h"
#include "game/World/IGameEndShell.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"
#include "game/processes/ForceTurnButtonProcess.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
constexpr const char* MAIN_GAME_CLASS_NAME = "CMainGameWnd";
constexpr const char* NOTICE_ROW_LAYOUT = "screens/NoticeEntryWnd.zudedo";
constexpr const char* NOTICE_CATEGORY_LAYOUT = "screens/NoticeCatagoryEntryWnd.zudedo";
constexpr const char* RESOURCE_ROW_LAYOUT = "screens/GlobalResourceStatEntryWnd.zudedo";
// The empire tree's rows (control 23).
constexpr const char* TREE_ROW_LAYOUTS[] = {CEmpireTreeCategoryHeaderEntryWnd::LAYOUT_FILE,
                                            CEmpireTreeLargeEntryWnd::LAYOUT_FILE,
                                            CEmpireTreeSmallEntryWnd::LAYOUT_FILE, CEmpireTreeDotEntryWnd::LAYOUT_FILE};
constexpr const char* TURN_GLOW_IMAGE = "GFX/UI3_Turn_Glow_Green.png";
constexpr const char* TUTORIAL_SETTLE_IMAGE = "Gfx\\Screens\\SMTutorial_Settle.png";
// The notice list ends this far above the window's bottom edge.
constexpr int32_t NOTICE_LIST_BOTTOM_MARGIN = 123;
// The research dock's and the top tray's shadows overlap what follows.
constexpr int32_t DOCK_OVERLAP = 5;
constexpr float TURN_GLOW_FRAME_SECONDS = 0.8f;
constexpr float TURN_GLOW_FADE = 0.9f;
constexpr uint32_t FIRST_SHOW_REFRESH_MS = 3000;

CMainGameWnd* g_MainGameWnd = nullptr;

// The layout's names by control index.
constexpr const char* MAIN_GAME_CONTROL_NAMES[CMainGameWnd::CONTROL_COUNT] = {
    "MainUI_MiniMap_Show_Back2",
    "MainUI_Pop_Turn_Gridlist",
    "MainUI_Tech_Button2",
    "MainUI_Resource_Pool_Back",
    "MainUI_Resource_Pool_Gridlist",
    "MainUI_Resource_Pool_Back2",
    "MainUI_Resource_Pool_Back3",
    "MainUI_Shard_Grid_Back",
    "MainUI_Shard_Grid_Gridlist",
    "MainUI_Help_Button",
    "MainUI_Research_Dock_Frame",
    "Research_Dock_Title",
    "MainUI_Tech_Button",
    "MainUI_Tech_Status",
    "MainUI_Tech_Status_Title",
    "Tax_Dock_Title",
    "MainUI_Tax_Spinner_Entry_Spinner",
    "MainUI_Tax_Entry_Spinner_Down",
    "MainUI_Tax_Entry_Spinner_Up",
    "Terrain_Wnd_Back",
    "Terrain_Wnd_Title",
    "Terrain_Overlay_Gridlist",
    "Terrain_Overlay_Gridlist2",
    "MainUI_Kingdom_List_Back",
    "MainUI_MainMap",
    "MainUI_Notification_Back",
    "MainUI_Left_Container_Back",
    "MainUI_Left_Tint_Back",
    "MainUI_Left_Tint_Back2",
    "MainUI_Container_Back",
    "Main_Medallion_Status_Image",
    "MainUI_Madallion_Button",
    "MainUI_Context_Right",
    "MainUI_Context_Left",
    "MainUI_Units_Listscrool_Back",
    "MainUI_Units_Listscrool_Back_Small",
    "MainUI_Units_Listscrool_Back_Large",
    "MainUI_Units_Listscrool",
    "MainUI_Units_Listscrool_Back_Button",
    "MainUI_Units_Listscrool_Next_Button",
    "MainUI_Units_Slot_1",
    "MainUI_Units_Slot_2",
    "MainUI_Units_Slot_3",
    "MainUI_Units_Slot_4",
    "MainUI_Units_Slot_5",
    "MainUI_Units_Slot_6",
    "MainUI_Units_Slot_7",
    "MainUI_Units_Slot_8",
    "MainUI_Units_Slot_9",
    "MainUI_Units_Stack_Spinner",
    "MainUI_MiniMap_Container",
    "MainUI_World_Controls_Back",
    "MainUI_Spell_Button",
    "MainUI_Spell_Button_Title",
    "MainUI_Kingdom_Button",
    "MainUI_Timer_Title4",
    "MainUI_Turn_Button",
    "MainUI_Timer_Title2",
    "MainUI_Turn_Glow",
    "MainUI_Timer_Title",
    "MainUI_Debug_Text",
    "MainUI_Orvane_Logo",
    "MainUI_Tutorial_Notice",
    "MainUI_Tutorial_Notice_Title",
    "MainUI_Top_Tray_Back",
    "MainUI_Bottom_Container",
};

// Lets the shell handle a waiting message between the long steps of Show and AreResourcesReady;
// without a shell it does nothing.
void PumpShellMessage()
{
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->PumpOneMessage();
    }
}

// Null without a world as well as without a local player, so one test is enough for the callers.
CPlayer* GetMainScreenLocalPlayer()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

// A missing control counts as 0 high, which lets the layout sums go on without it.
int32_t ControlHeight(const MWin* control)
{
    return control != nullptr ? int32_t(control->GetHeight()) : 0;
}

bool IsTutorialGame()
{
    return GetShellGameContext().IsTutorialCampaign();
}
} // namespace

CMainGameWnd* GetMainGameWnd()
{
    return g_MainGameWnd;
}

CMainGameWnd::CMainGameWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MainGameWnd");
    SetLayoutFile("screens/MainGameWnd.zudedo");
    // The build list is this window's child from the start; its controls
    // are made with this window's.
    new (std::nothrow) CBuildListWnd(this);
    // The train unit window too.
    new (std::nothrow) CTrainUnitWnd(this);
    // The quest popup, over the map beside the HUD it hides.
    m_QuestPopup.Reset(new (std::nothrow) CQuestPopupWnd(this));
    // The stack strip and the vitals panel, like the actions grid, go on
    // their host (control 32) when the controls are made.
    new (std::nothrow) CMainImageScrollSubWnd(nullptr);
    // The city panel shares that host.
    new (std::nothrow) CMainResourcesSubWnd(nullptr);
    // The actions grid is made without a parent and goes on its host when
    // the controls are made; it is the grid's global from here on.
    new (std::nothrow) CMainActionsContextWnd(nullptr);
    new (std::nothrow) CMainUnitVitalsSubWnd(nullptr);
    // The mini-map: hidden until the display option shows it.
    SetMiniMapWnd(new CMiniMapWnd(this));
    // The faction power and player status panels: children from the start,
    // hidden until the game shows them.
    new (std::nothrow) CFactionPowerWnd(this);
    new (std::nothrow) CMPPlayerStatusWnd(this);
    // Set after the sub-windows are made, so GetMainGameWnd does not return this window while they
    // are being built.
    g_MainGameWnd = this;
    RegisterPopupWindow(MAIN_GAME_CLASS_NAME, this);
}

CMainGameWnd::~CMainGameWnd()
{
    // Unregistered first, so the popup manager cannot find a window that is being taken apart.
    UnregisterPopupWindow(MAIN_GAME_CLASS_NAME, this);
    ClearNotices();
    // The notice, resource and shard lists are set not to own their rows, so this window has to
    // delete them itself.
    DeleteNoticeRows();
    DeleteResourceRows();
    HoldSelected(nullptr);
    // On its host the tree deletes the grid; a grid never attached goes here.
    if (CMainActionsContextWnd* actions = GetMainActionsContextWnd(); actions != nullptr &&
                                                                      actions->GetParent() == nullptr) {
        delete actions;
    }
    if (CMainImageScrollSubWnd* strip = GetMainImageScrollSubWnd(); strip != nullptr && strip->GetParent() == nullptr) {
        delete strip;
    }
    if (CMainUnitVitalsSubWnd* vitals = GetMainUnitVitalsSubWnd(); vitals != nullptr && vitals->GetParent() == nullptr) {
        delete vitals;
    }
    if (CMainResourcesSubWnd* city = GetMainResourcesSubWnd(); city != nullptr && city->GetParent() == nullptr) {
        delete city;
    }
    // The tree's shut-down deletes the children first; a window deleted
    // alone (a test's, a failed start's) takes its mini-map with it. Nothing
    // reaches the mini-map through the global from here on.
    if (CMiniMapWnd* miniMap = GetMiniMapWnd(); miniMap != nullptr && miniMap->GetParent() == this) {
        delete miniMap;
    }
    // So do the build list and the train window, made as its children.
    if (CBuildListWnd* buildList = GetBuildListWnd(); buildList != nullptr && buildList->GetParent() == this) {
        // The children are deleted while the window is still whole, before its own destructor
        // runs.
        buildList->DeleteAllChildren();
        delete buildList;
    }
    if (CTrainUnitWnd* train = GetTrainUnitWnd(); train != nullptr && train->GetParent() == this) {
        train->DeleteAllChildren();
        delete train;
    }
    if (MWin* quest = m_QuestPopup.Get(); quest != nullptr && quest->GetParent() == this) {
        quest->DeleteAllChildren();
        delete quest;
    }
    DeleteSidePanels();
    SetMiniMapWnd(nullptr);
    // Another main window may have taken over the global; it is cleared only while it still names
    // this one.
    if (g_MainGameWnd == this) {
        g_MainGameWnd = nullptr;
    }
}

void CMainGameWnd::Initialize()
{
    // AreResourcesReady calls this on its polls, so later calls have to return here without making
    // the controls again.
    if (IsInitialized()) {
        return;
    }
    CTimeBlock timing("CMainGameWnd::Initialize (First Time Initialization of Screen, Context Screens, Decree "
                      "Popup, and Main Map): ",
                      1);
    SetupControls();
    classEditFieldWin::Initialize();
    RegisterForUpdates();
}

void CMainGameWnd::Show()
{
    PumpShellMessage();
    // Read before the base class's Show, as the flag may be cleared while the window is shown and
    // the steps below depend on it.
    const bool firstShow = IsFirstShowPending();
    classEditFieldWin::Show();
    CMainMapViewWindow* view = GetMapView();
    // The music is chosen here when the player comes back to the screen; the first show leaves it
    // alone.
    if (view != nullptr && !firstShow) {
        if (CWorld* world = GetWorld()) {
            if (view->IsCityBuildMode()) {
                world->PlayConstructionModeMusic();
            } else {
                world->PlayMusicArrangement();
            }
        }
    }
    if (CBuildListWnd* buildList = GetBuildListWnd(); buildList != nullptr && !buildList->IsHidden(false)) {
        buildList->Hide();
    }
    PumpShellMessage();
    // The 0 stands for a HUD that is not hidden, so the display options decide which panels show.
    ApplyPanelVisibility(0);
    RefillSidePanelsIfEmpty();
    // The tree is filled for the game shown (again after ClearPanels).
    if (const CWorld* world = GetWorld();
        !m_TreeHeadersCreated && world != nullptr && world->GetLocalPlayer() != nullptr) {
        InitializeEmpireTree();
    }
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->PumpMessages();
    }
    UpdateTurnDate();
    PumpShellMessage();
    if (firstShow && view != nullptr) {
        // Forced refresh is on for this one tick and off again straight after, so later frames go
        // back to normal updating.
        SetForceGraphicsRefresh(true);
        // One long update tick: everything the view shows is brought up to
        // date before the first frame.
        view->OnUpdateTick(FIRST_SHOW_REFRESH_MS);
        SetForceGraphicsRefresh(false);
    }
}

void CMainGameWnd::LoadResources()
{
    // A second call does not queue the layouts or load the sub-windows again; the base class's
    // load below still runs.
    if (!m_ResourcesLoaded) {
        m_ResourcesLoaded = true;
        QueueExtraLayout(NOTICE_ROW_LAYOUT);
        QueueExtraLayout(NOTICE_CATEGORY_LAYOUT);
        QueueExtraLayout(RESOURCE_ROW_LAYOUT);
        for (const char* layout : TREE_ROW_LAYOUTS) {
            QueueExtraLayout(layout);
        }
        if (CMiniMapWnd* miniMap = GetMiniMapWnd()) {
            miniMap->LoadResources();
        }
        if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
            actions->LoadResources();
        }
        if (CMainImageScrollSubWnd* strip = GetMainImageScrollSubWnd()) {
            strip->LoadResources();
        }
        if (CMainUnitVitalsSubWnd* vitals = GetMainUnitVitalsSubWnd()) {
            vitals->LoadResources();
        }
        if (CMainResourcesSubWnd* city = GetMainResourcesSubWnd()) {
            city->LoadResources();
        }
        if (CBuildListWnd* buildList = GetBuildListWnd()) {
            buildList->LoadResources();
        }
        if (CTrainUnitWnd* train = GetTrainUnitWnd()) {
            train->LoadResources();
        }
    }
    classEditFieldWin::LoadResources();
}

int CMainGameWnd::PollResources()
{
    // The side panels and the controls wait until there is a loaded game for them to show.
    if (GetWorld() == nullptr || IsGameLoaded() == 0) {
        return 0;
    }
    if (!IsExtraLayoutReady(NOTICE_ROW_LAYOUT) || !IsExtraLayoutReady(NOTICE_CATEGORY_LAYOUT) ||
        !IsExtraLayoutReady(RESOURCE_ROW_LAYOUT)) {
        return 0;
    }
    for (const char* layout : TREE_ROW_LAYOUTS) {
        if (!IsExtraLayoutReady(layout)) {
            return 0;
        }
    }
    // PollResources is called over and over, and the flag lets the side panels load once.
    if (!m_SubWindowsLoaded) {
        // Each of the sub-windows loads its own resources here.
        LoadSidePanels();
        m_SubWindowsLoaded = true;
    }
    // The controls are made by the readiness steps themselves.
    return AreResourcesReady();
}

int CMainGameWnd::AreResourcesReady()
{
    PumpShellMessage();
    // The sub-windows of the screen count as ready while they do not exist.
    PumpShellMessage();
    // SetupControls would load a missing layout itself; returning here leaves that to the queued
    // load.
    if (!HasLayout()) {
        return 0;
    }
    // Has to come before the checks below: it makes the hosts and attaches the panels that are
    // then polled.
    Initialize();
    if (CMiniMapWnd* miniMap = GetMiniMapWnd()) {
        miniMap->Initialize();
    }
    // The actions grid answers once its controls are made (Initialize made
    // them on its host).
    if (CMainActionsContextWnd* actions = GetMainActionsContextWnd(); actions != nullptr &&
                                                                      actions->PollResources() == 0) {
        return 0;
    }
    // The strip and the vitals panel wait for their row archives.
    if (CMainImageScrollSubWnd* strip = GetMainImageScrollSubWnd(); strip != nullptr && strip->PollResources() == 0) {
        return 0;
    }
    if (CMainUnitVitalsSubWnd* vitals = GetMainUnitVitalsSubWnd(); vitals != nullptr && vitals->PollResources() == 0) {
        return 0;
    }
    if (CMainResourcesSubWnd* city = GetMainResourcesSubWnd(); city != nullptr && city->PollResources() == 0) {
        return 0;
    }
    if (CBuildListWnd* buildList = GetBuildListWnd(); buildList != nullptr && buildList->PollResources() == 0) {
        return 0;
    }
    if (CTrainUnitWnd* train = GetTrainUnitWnd(); train != nullptr && train->PollResources() == 0) {
        return 0;
    }
    if (AreSidePanelsReady() == 0) {
        return 0;
    }
    CMainMapViewWindow* view = GetMapView();
    // Without the map control the screen does not become ready.
    if (view == nullptr) {
        return 0;
    }
    // One poll starts the map graphics and the following ones wait for them. IsGfxSetUpRunning
    // keeps a second start from overlapping the first.
    if (!view->IsMapGfxInitialized()) {
        if (!view->IsGfxSetUpRunning() && GetWorld() != nullptr) {
            view->InitMapGfx();
        }
        return 0;
    }
    PumpShellMessage();
    return 1;
}

void CMainGameWnd::SetupControls()
{
    // The names go in under their indices before the controls are created, so the CONTROL_
    // constants address the right ones.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(MAIN_GAME_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // Registered before the controls are made, so that the layout's medallion becomes a
    // CMedallionBox and the cast further down finds it.
    CMedallionBox::RegisterUserType();
    SetControlsReady(true);
    CreateControlsFromLayout();
    // A missing control is reported and the screen goes on without it, which is why the lookups
    // below are tested for null.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        if (GetControl(index) == nullptr) {
            EchoDebugMessage("WARNING: CMainGameWnd: the layout has no control '%s'; what it shows is left out",
                             MAIN_GAME_CONTROL_NAMES[index]);
        }
    }
    RouteButtonMessagesToSelf();

    const std::string help = FormatScreenText(
        "the help button's tooltip", GetString("ShowHelpBtn_Tooltip", 0, 0), "%s",
        {SFormatArg::Text(GetTableString("General", "Zarididorur", 0, 0))});
    if (GetControl(CONTROL_HELP_BUTTON) != nullptr) {
        SetControlToolTipText(CONTROL_HELP_BUTTON, help.c_str(), TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_KINGDOM_BUTTON_TITLE) != nullptr) {
        SetStaticText(CONTROL_KINGDOM_BUTTON_TITLE, GetString("KingdomButtonText", 0, 0));
    }
    if (GetControl(CONTROL_SPELL_BUTTON_TITLE) != nullptr) {
        SetStaticText(CONTROL_SPELL_BUTTON_TITLE, GetString("SpellbookButtonText", 0, 0));
    }
    if (GetControl(CONTROL_TURN_BUTTON_TITLE) != nullptr) {
        SetStaticText(CONTROL_TURN_BUTTON_TITLE, GetString("TurnButtonText", 0, 0));
    }
    HideControl(CONTROL_TURN_TIMER, true, false);

    if (CCustomListBox* notices = GetList(CONTROL_NOTICE_LIST)) {
        // The height is the window's less the margin, 957 in a window 1080 high. LayoutRightColumn
        // later takes the list's height as the full one and subtracts the docks from it.
        notices->SetPositionAndSize(notices->GetWidth(), int32_t(GetHeight()) - NOTICE_LIST_BOTTOM_MARGIN,
                                    notices->GetX(), notices->GetY(), true);
        notices->SetHitTestRowsOnly(true);
        // The rows stay with this window, so taking them off the list must not delete them.
        notices->SetOwnsEntries(false);
    }
    for (uint32_t listControl : {CONTROL_RESOURCE_LIST, CONTROL_SHARD_LIST}) {
        if (CCustomListBox* list = GetList(listControl)) {
            list->SetOwnsEntries(false);
            list->SetHoverTracking(true);
            list->SetHorizontal(true);
        }
    }
    if (CCustomListBox* tree = GetList(CONTROL_EMPIRE_TREE)) {
        tree->SetHitTestRowsOnly(true);
        for (uint32_t filter = 1; filter <= 5; ++filter) {
            tree->AddFilterValue(filter, false);
        }
    }
    if (CCustomListBox* stats = GetList(CONTROL_TERRAIN_STATS)) {
        stats->SetHorizontal(true);
    }
    if (CCustomListBox* notes = GetList(CONTROL_TERRAIN_NOTES)) {
        notes->AddEntry(new CTerrainWndEntry(notes, "Normal", "Stat_Moves_Icon.png",
                                             GetString("MovementCostTooltip", 0, 0)),
                        0, true);
        notes->LayoutRows();
    }

    if (GetControl(CONTROL_RESEARCH_TITLE) != nullptr) {
        SetStaticText(CONTROL_RESEARCH_TITLE, GetString("ResearchTitle", 0, 0));
    }
    if (MWin* status = GetControl(CONTROL_TECH_STATUS)) {
        SetControlMouseTransparent(CONTROL_TECH_STATUS, true, false);
        // The bar counts in its own width, so a status control 200 wide has a range up to 200.
        SetControlRange(CONTROL_TECH_STATUS, int32_t(status->GetWidth()), 0);
    }
    if (GetControl(CONTROL_TAX_TITLE) != nullptr) {
        SetStaticText(CONTROL_TAX_TITLE, GetString("TaxesTitle", 0, 0));
    }
    // The arrows step the spinner, which tells this window of the change.
    if (CSpinner* tax = GetTaxSpinner()) {
        if (MWin* up = GetControl(CONTROL_TAX_UP)) {
            tax->SetIncrementButton(up);
            up->SetOwner(tax);
        }
        if (MWin* down = GetControl(CONTROL_TAX_DOWN)) {
            tax->SetDecrementButton(down);
            down->SetOwner(tax);
        }
    }
    // Measured once here as the base of GetBottomRightOffset; 0 when the control is missing.
    m_WorldControlsHeight = int16_t(ControlHeight(GetControl(CONTROL_WORLD_CONTROLS)));

    // The titles let the mouse through, so that the buttons they label get the clicks.
    SetControlMouseTransparent(CONTROL_KINGDOM_BUTTON_TITLE, true, false);
    SetControlMouseTransparent(CONTROL_SPELL_BUTTON_TITLE, true, false);
    SetControlMouseTransparent(CONTROL_TURN_BUTTON_TITLE, true, false);
    HideControl(CONTROL_LEFT_CONTAINER, true, false);
    if (CMainMapViewWindow* view = GetMapView()) {
        view->Show();
    }
    m_Medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION));
    if (m_Medallion != nullptr) {
        m_Medallion->Initialize();
    }
    // The context panels go on the two hosts.
    if (MWin* right = GetControl(CONTROL_CONTEXT_RIGHT)) {
        // The panels have different types; the cast to their common base lets one loop handle
        // them, and a null pointer stays null.
        for (classEditFieldWin* panel : {static_cast<classEditFieldWin*>(GetMainImageScrollSubWnd()),
                                         static_cast<classEditFieldWin*>(GetMainUnitVitalsSubWnd()),
                                         static_cast<classEditFieldWin*>(GetMainResourcesSubWnd())}) {
            if (panel == nullptr) {
                continue;
            }
            // Attached once. From then on the panel has a parent, and the destructor leaves it to
            // the host's tree.
            if (panel->GetParent() == nullptr) {
                MWin::AttachChildWindow(right, panel, 0);
            }
            panel->SetPosition(0, 0);
            // Initialized once it has its parent and position, then hidden, so the shared host
            // starts out empty.
            panel->Initialize();
            panel->Hide();
        }
    }
    if (CBuildListWnd* buildList = GetBuildListWnd()) {
        // Over the left container it stands in.
        MoveChildToFront(buildList);
        buildList->Initialize();
        buildList->Hide();
    }
    if (CTrainUnitWnd* train = GetTrainUnitWnd()) {
        train->Initialize();
        train->Hide();
    }
    SetupSidePanels();
    if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
        if (MWin* host = GetControl(CONTROL_CONTEXT_LEFT)) {
            if (actions->GetParent() == nullptr) {
                MWin::AttachChildWindow(host, actions, 0);
            }
            host->Show();
            actions->SetPosition(0, 0);
        }
        // Runs even without a host; the grid then stays without a parent and the destructor
        // deletes it.
        actions->Initialize();
    }

    if (CCustomListBox* units = GetList(CONTROL_UNIT_LIST)) {
        units->AddLinkedControl(GetControl(CONTROL_UNITS_PREVIOUS), -3);
        units->AddLinkedControl(GetControl(CONTROL_UNITS_NEXT), 3);
        units->SetHorizontal(true);
        // Unlike the notice and resource lists, this one owns its rows.
        units->SetOwnsEntries(true);
        units->SetSelectionFlags(CCustomListBox::SELECT_MULTIPLE | CCustomListBox::SELECT_TOGGLE |
                                 CCustomListBox::SELECT_MULTIPLE_ADDITIVE);
    }
    HideControl(CONTROL_UNITS_NEXT, true, false);

    m_TurnGlow = dynamic_cast<CSlideShowFrame*>(GetControl(CONTROL_TURN_GLOW));
    if (m_TurnGlow != nullptr) {
        m_TurnGlow->BringToFront(true);
        const std::string glow = FindPictureName(TURN_GLOW_IMAGE);
        if (glow.empty()) {
            EchoDebugMessage("WARNING: CMainGameWnd: the turn glow picture '%s' is missing; the turn button "
                             "does not glow",
                             TURN_GLOW_IMAGE);
        } else {
            // A slide show fades from one picture to the next; adding the same one twice gives it
            // a pair to fade between.
            m_TurnGlow->AddImage(TURN_GLOW_IMAGE);
            m_TurnGlow->AddImage(TURN_GLOW_IMAGE);
        }
        m_TurnGlow->SetRandomOrder(false);
        // The fade amount divided by the frame time gives the speed: 0.9 / 0.8 = 1.125.
        m_TurnGlow->SetFadeSpeed(TURN_GLOW_FADE / TURN_GLOW_FRAME_SECONDS);
        SetControlMouseTransparent(CONTROL_TURN_GLOW, true, false);
        HideControl(CONTROL_TURN_GLOW, true, false);
    }
    ClearSelection();

    if (GetControl(CONTROL_TURN_BUTTON) != nullptr) {
        SetControlToolTipText(CONTROL_TURN_BUTTON, GetString("EndTurnToolTip", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_KINGDOM_BUTTON) != nullptr) {
        SetControlToolTipText(CONTROL_KINGDOM_BUTTON, GetString("KingdomBtnTooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_SPELL_BUTTON) != nullptr) {
        SetControlToolTipText(CONTROL_SPELL_BUTTON, GetString("SpellbookBtnTooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_MENU_BUTTON) != nullptr) {
        SetControlToolTipText(CONTROL_MENU_BUTTON, GetTableString("KingdomWnd", "OptionsTitle", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    HideLogo();
    // The shadow is taken off: a tray 40 high gives 35. A missing tray would give -5, which the
    // test below raises to 0.
    m_TopTrayOffset = int16_t(ControlHeight(GetControl(CONTROL_TOP_TRAY)) - DOCK_OVERLAP);
    if (m_TopTrayOffset < 0) {
        m_TopTrayOffset = 0;
    }
    SetControlMouseTransparent(CONTROL_TUTORIAL_NOTICE, false, false);
    HideControl(CONTROL_TUTORIAL_NOTICE, true, false);
    // Made before the layout's controls: brought over them, the map view
    // first of all.
    if (CMiniMapWnd* miniMap = GetMiniMapWnd(); miniMap != nullptr && miniMap->GetParent() == this) {
        MoveChildToFront(miniMap);
    }
}

void CMainGameWnd::Refresh()
{
    if (GetWorld() == nullptr) {
        return;
    }
    // Kind 0 has no context panel to bring up to date.
    if (m_CurrentContextKind != 0) {
        RefreshSelectedKind(m_CurrentContextKind);
    }
    UpdateResearchDock();
    RefreshResourceBar();
    if (CMiniMapWnd* miniMap = GetMiniMapWnd()) {
        miniMap->RequestUpdate();
    }
    const CTriggerManager* triggers = GetTriggerManager();
    // A trigger can forbid the spells tab; without a trigger manager the button stays enabled.
    const bool spellsRestricted =
        triggers != nullptr && triggers->IsUIElementDisabled("MainGameWnd", "SpellsTab") != 0;
    SetControlDisabled(CONTROL_SPELL_BUTTON, spellsRestricted, true);
    RefreshTaxSpinner();
    RefreshTurnLimitNotice();
    RefreshTrainUnitWindowIfShown();
    // A hidden faction panel is not refreshed, which saves the work while nobody sees it.
    if (const CFactionPowerWnd* panel = GetFactionPowerWnd(); panel != nullptr && !panel->IsHidden(false)) {
        RefreshFactionPower();
    }
}

void CMainGameWnd::OnFirstShow()
{
    const CGameContext& context = GetShellGameContext();
    // Returns before the base call, so without a game in progress none of the first-show work is
    // done.
    if (!context.IsGameInProgress()) {
        return;
    }
    classEditFieldWin::OnFirstShow();
    if (CMainMapViewWindow* view = GetMapView()) {
        view->OnFirstShow();
    }
    HideControl(CONTROL_TURN_TIMER, true, false);
    m_ThreatNoticeValue = 1;
    if (CFactionPowerWnd* panel = GetFactionPowerWnd(); panel != nullptr && panel->GetParent() == this) {
        panel->OnFirstShow();
    }
    if (context.IsMultiplayer()) {
        FillPlayerStatus();
    }
    ApplyPanelVisibility(0);
    if (CMiniMapWnd* miniMap = GetMiniMapWnd()) {
        // Sized for this game's map, then painted.
        miniMap->OnFirstShow();
        miniMap->RequestUpdate();
    }
    SetShowTileYieldIcons(AreTileYieldsShown() ? 1 : 0);
    // In multiplayer the button stays disabled until RefreshForTurnStart enables it, so the player
    // cannot end a turn that has not begun.
    if (context.IsMultiplayer()) {
        SetTurnButtonDisabled(true);
        m_AwaitTurnStart = true;
    }
    // Hidden first, so a notice left from an earlier game goes away; the tutorial then shows its
    // own.
    HideControl(CONTROL_TUTORIAL_NOTICE, true, false);
    if (IsTutorialGame()) {
        ShowAIMessageWithTutorial(GetTableString("Tutorial", "BuildYourFirstCity_Title", 0, 0),
                                  GetTableString("Tutorial", "BuildYourFirstCity_Msg", 0, 0), TUTORIAL_SETTLE_IMAGE,
                                  "Tutorial_WelcomeToTheTutorialMap");
        ShowTutorialNotice(GetTableString("Tutorial", "BuildYourFirstCity", 0, 0));
    }
    // Filled before the refresh, which picks the player's rate by name and needs the values in
    // place.
    FillTaxSpinner();
    RefreshTaxSpinner();
}

void CMainGameWnd::ReleaseResources()
{
    // The panels let go of the game's objects first, before the map view and the base class
    // release theirs.
    ClearPanels();
    if (CMainMapViewWindow* view = GetMapView()) {
        view->ReleaseResources();
    }
    classEditFieldWin::ReleaseResources();
    // The tooltips on the research button and the tax controls are taken off too, so they do not
    // stay behind once the panels are cleared.
    for (uint32_t control : {CONTROL_TECH_BUTTON, CONTROL_TAX_SPINNER, CONTROL_TAX_DOWN, CONTROL_TAX_UP}) {
        if (GetControl(control) != nullptr) {
            SetControlToolTip(control, nullptr);
        }
    }
}

void CMainGameWnd::PerFrameUpdate(float /*seconds*/)
{
    // The map view runs its own frame update on its update tick: doing it
    // here too would move its camera and animations twice a frame.
    const CWorld* world = GetWorld();
    // While an end of turn is posted the panels are left as they are. The requests below are not
    // taken, so a later frame still finds them.
    if (world == nullptr || world->EndTurnPosted.load() != 0) {
        return;
    }
    ApplyDeferredPanelUpdates();
    if (TakeMainScreenRefreshRequest()) {
        RefreshResourceBar();
        UpdateResearchDock();
    }
    if (world->TreeRefreshRequested.load() != 0) {
        RefreshEmpireTree();
    }
}

int32_t CMainGameWnd::EndTurn()
{
    CPlayer* local = GetMainScreenLocalPlayer();
    // A turn that has ended, or whose units have already been moved automatically, is not ended a
    // second time: the answer is 0 and no sound plays.
    if (local != nullptr && (local->IsTurnEnded() != 0 || local->AreUnitsAutoMoved() != 0)) {
        return 0;
    }
    GetGamePresentation().PlaySound("click_equip", 1, 1);
    m_ForceTurnPending = false;
    // Runs before the request below, so in multiplayer the wait for the next turn is already noted
    // when the units are sent off.
    NoteEndTurnRequested();
    int32_t requested = 0;
    // Without a local player the answer stays 0, but the glow and the timer are still put away.
    if (local != nullptr && GetWorld() != nullptr) {
        requested = local->RequestAutoMoveUnits();
    }
    RefreshEmpireTree();
    HideControl(CONTROL_TURN_GLOW, true, false);
    // The stored seconds and the change mark are reset together with hiding the timer, so an old
    // time is not taken for a new one.
    m_TurnTimerSeconds = 0;
    m_TurnTimerChanged = false;
    HideControl(CONTROL_TURN_TIMER, true, false);
    return requested;
}

void CMainGameWnd::QueueEndTurn(int32_t force)
{
    // The mark follows the latest call: a later 0 takes back an earlier forced request, and
    // EndTurn clears it too.
    m_ForceTurnPending = force != 0;
    ForceTurnButton(force);
}

void CMainGameWnd::SetTurnTimer(uint32_t ms)
{
    const CPlayer* local = GetMainScreenLocalPlayer();
    // There is no countdown for a player who is dead or has ended the turn. The change mark is
    // dropped, so no earlier value waits to be drawn.
    if (local == nullptr || local->IsDead() != 0 || local->IsTurnEnded() != 0) {
        m_TurnTimerChanged = false;
        return;
    }
    // Whole seconds, rounded down, except that the last part of a second counts as 1: 2500 gives
    // 2, 400 gives 1 and 0 gives 0.
    const uint32_t seconds = ms > 0 && ms < 1000 ? 1 : ms / 1000;
    // Several calls within the same second leave the mark alone, so the timer's text need not be
    // rebuilt for them.
    if (seconds != m_TurnTimerSeconds) {
        m_TurnTimerSeconds = seconds;
        m_TurnTimerChanged = true;
    }
}

void CMainGameWnd::SetTurnButtonDisabled(bool disabled)
{
    SetControlDisabled(CONTROL_TURN_BUTTON, disabled, true);
}

void CMainGameWnd::SetHUDHidden(int32_t hidden)
{
    m_HUDHidden = hidden;
    for (uint32_t control : {CONTROL_EMPIRE_TREE, CONTROL_NOTICE_LIST, CONTROL_MINI_MAP_SHOW_BACK,
                             CONTROL_BOTTOM_CONTAINER}) {
        HideControl(control, hidden != 0, false);
    }
    // Outside the tutorial this hides the notice in both cases; RefreshTurnLimitNotice can show it
    // again.
    HideControl(CONTROL_TUTORIAL_NOTICE, !IsTutorialGame() || hidden != 0, false);
    ApplyPanelVisibility(hidden);
    // The train unit window hides with the HUD and comes back only when it
    // was up before.
    if (CTrainUnitWnd* train = GetTrainUnitWnd()) {
        if (hidden != 0) {
            m_TrainWndHiddenByHUD = !train->IsHidden(false);
            if (m_TrainWndHiddenByHUD) {
                // Naming the base class skips any Hide of the train window's own, and the Show
                // below matches it, so this is a bare change of visibility.
                train->classEditFieldWin::Hide(false);
            }
        } else if (m_TrainWndHiddenByHUD) {
            m_TrainWndHiddenByHUD = false;
            train->classEditFieldWin::Show();
        }
    }
}

void CMainGameWnd::SetMapRenderTarget(CSurfaceWrapper* surface)
{
    const CMainMapViewWindow* view = GetMapView();
    // The surface goes to the map view's engine. While there is no view or engine the call is
    // ignored, and the surface has to be set again later.
    if (CDXSASEngine* engine = view != nullptr ? view->GetDXSASEngine() : nullptr) {
        engine->SetBackBuffer(surface);
    }
}

void CMainGameWnd::SetMapDepthSurface(CDepthStencilSurfaceWrapper* surface)
{
    const CMainMapViewWindow* view = GetMapView();
    // Ignored without a view or an engine, as in SetMapRenderTarget.
    if (CDXSASEngine* engine = view != nullptr ? view->GetDXSASEngine() : nullptr) {
        engine->SetDepthBuffer(surface);
    }
}

void CMainGameWnd::ApplyPanelVisibility(int32_t hidden)
{
    // The HUD state and the display option are combined, so bringing the HUD back does not open a
    // panel whose option is off.
    HideControl(CONTROL_RESEARCH_DOCK, hidden != 0 || !IsResearchAndTaxInfoShown(), false);
    ApplySidePanelVisibility(hidden);
    if (MWin* terrain = GetControl(CONTROL_TERRAIN_WND)) {
        const bool shown = hidden == 0 && IsTerrainWindowShown();
        if (shown) {
            terrain->Show();
        } else {
            terrain->Hide();
        }
    }
    HideControl(CONTROL_WORLD_CONTROLS, hidden != 0 || !IsMiniMapWindowShown(), false);
    ApplyMiniMapVisibility(hidden == 0 && IsMiniMapWindowShown());
    // Comes last, because the column's layout reads whether the research dock is hidden.
    LayoutRightColumn();
}

void CMainGameWnd::ApplyMiniMapVisibility(bool shown)
{
    CMiniMapWnd* miniMap = GetMiniMapWnd();
    // A mini-map under another parent is left alone, since the position below is counted from this
    // window's corner.
    if (miniMap == nullptr || miniMap->GetParent() != this) {
        return;
    }
    if (!shown) {
        miniMap->Hide();
        return;
    }
    // In the middle of the world controls' well.
    if (MWin* well = GetControl(CONTROL_MINI_MAP_CONTAINER)) {
        int32_t x = 0;
        int32_t y = 0;
        well->LocalToScreen(x, y);
        int32_t ownX = 0;
        int32_t ownY = 0;
        LocalToScreen(ownX, ownY);
        // The well may be nested in other controls, so both corners are taken in screen
        // coordinates and subtracted. A well 200 wide at 1700, a mini-map 180 wide and this window
        // at 0 give 1700 + 10 = 1710.
        x += (int32_t(well->GetWidth()) - int32_t(miniMap->GetWidth())) / 2 - ownX;
        y += (int32_t(well->GetHeight()) - int32_t(miniMap->GetHeight())) / 2 - ownY;
        miniMap->SetPosition(x, y);
        miniMap->RecalculateRects();
    }
    // A mini-map that is already up is just moved; the repaint is asked for when it comes out of
    // hiding.
    if (miniMap->IsHidden(false)) {
        miniMap->Show();
        miniMap->RequestUpdate();
    }
}

void CMainGameWnd::LayoutRightColumn()
{
    CCustomListBox* notices = GetList(CONTROL_NOTICE_LIST);
    if (notices == nullptr) {
        return;
    }
    // The first layout keeps the list's full height. Later calls subtract from that and not from
    // the shortened list, so the list can grow back when the dock is hidden.
    if (m_NoticeListHeight == 0) {
        m_NoticeListHeight = int32_t(notices->GetHeight());
    }
    // With a tray offset of 35 and a visible dock 100 high, y becomes 35 + 100 - 5 = 130; of a
    // full height of 957, 827 is left.
    int32_t y = m_TopTrayOffset;
    const MWin* dock = GetControl(CONTROL_RESEARCH_DOCK);
    if (dock != nullptr && !dock->IsHidden(false)) {
        y += ControlHeight(GetControl(CONTROL_RESEARCH_DOCK)) - DOCK_OVERLAP;
    }
    int32_t height = m_NoticeListHeight - y;
    LayoutSidePanels(y, height);
    // Docks that need more than the full height would make this negative; the notice list then
    // gets no height.
    if (height < 0) {
        height = 0;
    }
    notices->SetPositionAndSize(notices->GetWidth(), height, notices->GetX(), y, true);
}

int32_t CMainGameWnd::GetLeftContainerTop() const
{
    MWin* container = GetControl(CONTROL_LEFT_CONTAINER);
    return container != nullptr ? container->GetLayoutRect().top : 0;
}

int32_t CMainGameWnd::GetLeftContainerBottom() const
{
    MWin* container = GetControl(CONTROL_LEFT_CONTAINER);
    return container != nullptr ? container->GetLayoutRect().bottom : 0;
}

bool CMainGameWnd::GetLeftPanelBand(int32_t& top, int32_t& bottom) const
{
    const int32_t foot = GetLeftContainerBottom();
    // A missing container gives 0 here and so means no band; top and bottom are then left
    // untouched.
    if (foot <= 0) {
        return false;
    }
    bottom = foot;
    // The band does not reach under the top tray: a container starting at 20 with a tray offset of
    // 35 gives 35.
    top = std::max(GetLeftContainerTop(), int32_t(GetTopTrayOffset()));
    return true;
}

int16_t CMainGameWnd::GetBottomRightOffset() const
{
    int32_t offset = m_WorldControlsHeight;
    if (const MWin* terrain = GetControl(CONTROL_TERRAIN_WND)) {
        // The option counts even while the terrain window is still hidden, so its space is already
        // kept free.
        if (!terrain->IsHidden(false) || IsTerrainWindowShown()) {
            // Measured from the terrain window's top down to the window's
            // bottom: the gap between it and the world controls is taken
            // too, so nothing placed above it covers its title.
            int32_t terrainX = 0;
            int32_t terrainTop = 0;
            terrain->LocalToScreen(terrainX, terrainTop);
            int32_t ownX = 0;
            int32_t ownTop = 0;
            LocalToScreen(ownX, ownTop);
            // The larger of two measures wins. World controls 250 high and a terrain window 120
            // high add up to 370; with its top at 690 in a window 1080 high the distance to the
            // bottom is 390, so 390 is used.
            offset = std::max(offset + int32_t(terrain->GetHeight()), ownTop + int32_t(GetHeight()) - terrainTop);
        }
    }
    return int16_t(offset);
}

void CMainGameWnd::ShowLeftContainer()
{
    // The tints are set at each opening, so they follow the current local player; without one the
    // earlier tint stays.
    if (const CPlayer* local = GetMainScreenLocalPlayer()) {
        const uint32_t colour = local->GetDisplayColor(0);
        SetControlTintColor(CONTROL_LEFT_TINT, colour, true);
        SetControlTintColor(CONTROL_LEFT_TINT2, colour, true);
    }
    HideControl(CONTROL_LEFT_CONTAINER, false, false);
}

void CMainGameWnd::HideLeftContainer()
{
    HideControl(CONTROL_LEFT_CONTAINER, true, false);
}

void CMainGameWnd::ShowTutorialNotice(const char* text)
{
    HideControl(CONTROL_TUTORIAL_NOTICE, false, false);
    // A null text empties the title but still leaves the notice shown.
    if (GetControl(CONTROL_TUTORIAL_NOTICE_TITLE) != nullptr) {
        SetStaticText(CONTROL_TUTORIAL_NOTICE_TITLE, text != nullptr ? text : "");
    }
}

void CMainGameWnd::HideTutorialNotice()
{
    HideControl(CONTROL_TUTORIAL_NOTICE, true, false);
}

void CMainGameWnd::UpdateTurnDate()
{
    CWorld* world = GetWorld();
    MWin* date = GetControl(CONTROL_TURN_DATE);
    // Show and RefreshForTurnStart call this without testing for the controls, so a missing one
    // ends it here.
    if (world == nullptr || date == nullptr || !IsInitialized()) {
        return;
    }
    const int32_t turn = world->TurnNumber;
    const char* text = world->FormatGameDate(turn);
    date->SetText(text != nullptr ? text : "");
    const std::string tip = FormatScreenText("the turn date's tooltip", "%s %d", "%s %d",
                                             {SFormatArg::Text(GetTableString("General", "Turn", 0, 0)),
                                              SFormatArg::Int(turn)});
    SetControlToolTipText(CONTROL_TURN_DATE, tip.c_str(), TOOLTIP_WINDOW_BASIC);
}

void CMainGameWnd::SetDebugText(const char* text)
{
    // Text that arrives before the controls exist is dropped; null clears what is shown.
    if (IsInitialized() && GetControl(CONTROL_DEBUG_TEXT) != nullptr) {
        SetStaticText(CONTROL_DEBUG_TEXT, text != nullptr ? text : "");
    }
}

void CMainGameWnd::ShowLogo()
{
    HideControl(CONTROL_LOGO, false, false);
}

void CMainGameWnd::HideLogo()
{
    HideControl(CONTROL_LOGO, true, false);
}

void CMainGameWnd::RefreshForTurnStart()
{
    SetTurnButtonDisabled(false);
    Refresh();
    UpdateTurnDate();
    ClearThreatDecided();
    GetGameEndShell().SetMapCursor("Arrow.png");
    // A turn's start: what the turn ended took away leaves the tree.
    RefreshEmpireTree();
}

void CMainGameWnd::NoteEndTurnRequested()
{
    // In single player there is no wait for other players, so neither the flag nor the computer
    // players' marks are touched.
    if (!GetShellGameContext().IsMultiplayer()) {
        return;
    }
    m_AwaitTurnStart = true;
    if (CWorld* world = GetWorld()) {
        world->ClearComputerTurnsDone();
    }
}

void CMainGameWnd::ClearPanels()
{
    // These lists do not own their rows, so the rows are taken off here before DeleteResourceRows
    // deletes them. The other way round the lists would hold deleted rows.
    for (uint32_t listControl : {CONTROL_RESOURCE_LIST, CONTROL_SHARD_LIST}) {
        if (CCustomListBox* list = GetList(listControl)) {
            list->RemoveAllEntries();
        }
    }
    ClearEmpireTree();
    ClearNotices();
    ClearUnitList();
    DeleteResourceRows();
    ClearSidePanels();
    // The context panels and the actions grid hold the game's objects they
    // show: none may outlive the game (its definitions go after it).
    if (CMainResourcesSubWnd* cityPanel = GetMainResourcesSubWnd()) {
        cityPanel->Clear();
    }
    if (CBuildListWnd* buildList = GetBuildListWnd()) {
        buildList->Clear();
        buildList->ReleaseScratch();
    }
    if (CMainUnitVitalsSubWnd* vitals = GetMainUnitVitalsSubWnd()) {
        vitals->Clear();
    }
    if (CMainImageScrollSubWnd* strip = GetMainImageScrollSubWnd()) {
        strip->Clear();
    }
    if (CTrainUnitWnd* train = GetTrainUnitWnd()) {
        train->Clear();
    }
    if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
        // Hidden first: the actions popup closes with the grid.
        actions->Hide();
        actions->ReleaseContext();
    }
    // The screen's own hold on the selected object goes last, after the panels that show it.
    HoldSelected(nullptr);
}

void CMainGameWnd::FillTaxSpinner()
{
    CSpinner* spinner = GetTaxSpinner();
    if (spinner == nullptr) {
        return;
    }
    // Emptied first, so that filling the spinner for another game does not double its values.
    spinner->RemoveAllValues();
    const int32_t count = GetTaxRateDefCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CTaxRateDef> rate;
        rate.Attach(GetTaxRateDefByIndex(index));
        // An index without a definition is left out, so the spinner may hold fewer values than the
        // count.
        if (rate) {
            // The player sees the display name; the internal name is the key that
            // RefreshTaxSpinner selects by.
            spinner->AddValue(rate->GetDisplayName().c_str(), false, rate->GetInternalName());
        }
    }
}

void CMainGameWnd::RefreshTaxSpinner()
{
    CSpinner* spinner = GetTaxSpinner();
    const CPlayer* local = GetMainScreenLocalPlayer();
    if (spinner == nullptr || local == nullptr) {
        return;
    }
    // Covers a refresh that comes before OnFirstShow has filled the spinner.
    if (spinner->GetValueCount() == 0) {
        FillTaxSpinner();
    }
    const char* rateName = local->GetTaxRateName();
    // SelectByName is the last test, so a valid name selects the rate and skips the warning in one
    // step. The flag keeps repeated refreshes from filling the log.
    if (rateName == nullptr || rateName[0] == '\0' || spinner->SelectByName(rateName) == 0) {
        if (!m_TaxRateWarned) {
            EchoDebugMessage("WARNING: Local player has no valid tax rate set");
            m_TaxRateWarned = true;
        }
    }
}

void CMainGameWnd::RefreshTaxDock()
{
    // Selects the player's rate first, so the tooltips are updated after the spinner.
    RefreshTaxSpinner();
    UpdateTaxTooltips();
}

void CMainGameWnd::RefreshTurnLimitNotice()
{
    CWorld* world = GetWorld();
    const COrvaneDefs* defs = GetGlobalDefs();
    if (world == nullptr || defs == nullptr) {
        return;
    }
    const int32_t limit = world->GetGamePacingValue();
    // -1 stands for a game without a turn limit.
    if (limit == -1) {
        return;
    }
    const int32_t turn = world->TurnNumber;
    // Nothing is said until the turn passes the warning share of the limit: with a limit of 200
    // and a share of 0.75 the notice starts at turn 151.
    if (float(limit) * defs->GetTurnLimitWarningPercentage() >= float(turn)) {
        return;
    }
    // Once the limit is passed there is nothing left to count, and the notice goes away.
    if (limit < turn) {
        HideTutorialNotice();
    } else if (turn == limit) {
        ShowTutorialNotice(GetString("TurnsRemainingLast", 0, 0));
    } else {
        // The current turn counts too: at turn 190 of 200 the text says 200 - 190 + 1 = 11.
        const std::string text = FormatScreenText("the turns remaining notice", GetString("TurnsRemaining", 0, 0),
                                                  "%d turns remain", {SFormatArg::Int(limit - turn + 1)});
        ShowTutorialNotice(text.c_str());
    }
}

CMainMapViewWindow* CMainGameWnd::GetMapView() const
{
    return dynamic_cast<CMainMapViewWindow*>(GetControl(CONTROL_MAIN_MAP));
}

CSceneNode* CMainGameWnd::FindSectorNode(int32_t column, int32_t row) const
{
    const CMainMapViewWindow* view = GetMapView();
    // Falls back on the current map view when this screen has no map control.
    if (view == nullptr) {
        view = CurrentMainMapView;
    }
    const CSectorMapper* mapper = GetWorldSectorMapper();
    // Columns run from 0 to GetSectorsAcross() - 1 and rows likewise; a sector outside gives null
    // before the view is asked.
    if (view == nullptr || mapper == nullptr || column < 0 || row < 0 || column >= mapper->GetSectorsAcross() ||
        row >= mapper->GetSectorsDown()) {
        return nullptr;
    }
    // The view files its graphics by the sector of a tile: the sector's first.
    return view->GetTerrainGraphicAt(mapper->SectorXToTile(column), mapper->SectorYToTile(row));
}

CSpinner* CMainGameWnd::GetTaxSpinner() const
{
    return dynamic_cast<CSpinner*>(GetControl(CONTROL_TAX_SPINNER));
}

CCustomListBox* CMainGameWnd::GetList(uint32_t control) const
{
    // Null for a missing control and for one that is not a list box, so a single test by the
    // caller covers both.
    return dynamic_cast<CCustomListBox*>(GetControl(control));
}
