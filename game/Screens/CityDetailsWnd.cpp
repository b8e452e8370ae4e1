/*
 * Runs the city details page from the moment a city is handed in until the page is closed.
 * SetMessageData stores the city and RefreshAll empties the lists and fills them again from it;
 * Show borrows the map's camera and display settings, and Hide gives them back and lets go of the
 * city. Changes to the city do not redraw anything themselves: they set an atomic flag, and the
 * next tick does one refresh for all of them. The controls must exist before the first fill, so
 * both the resource poll and SetMessageData initialize the page when needed.
 */
#include "game/Screens/CityDetailsWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Screens/CityBuildMessageData.h"
#include "game/Screens/CityDetailsEnchantmentEntryWnd.h"
#include "game/Screens/CityDetailsImprovementEntryWnd.h"
#include "game/Screens/CityDetailsSmallHeaderEntryWnd.h"
#include "game/Screens/CityDetailsUnitEntryWnd.h"
#include "game/Screens/CityDetailsWndMessageData.h"
#include "game/Screens/CloseUpCamera.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/GlobalResourceStatEntry.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainImageScrollProgressEntryWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MainResourcesSubWnd.h"
#include "game/Screens/ScreenCharacterHiding.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/DisplayOptions.h"
#include "game/Shell/MapViewUpdates.h"
#include "game/World/World.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <utility>

namespace
{
// Holds the first screen constructed and is emptied only by that same screen's destructor.
std::atomic<CCityDetailsWnd*> g_CityDetailsWnd{nullptr};
// True from the end of Show until Hide. Change notices are dropped while it is false.
std::atomic<bool> g_CityDetailsShown{false};
// Suspends the hiding of characters while a portrait is being rendered, without touching the shown
// flag.
std::atomic<bool> g_CityDetailsPortraitRendering{false};

constexpr const char* CITY_DETAILS_CLASS_NAME = "CCityDetailsWnd";
constexpr const char* CITY_DETAILS_MUSIC = "ItemShop_Theme4";
// The growth bar's tint, ARGB.
constexpr uint32_t CITY_DETAILS_GROWTH_TINT = 0xFFFFFF00u;
// A keyboard cancel (Escape) reaches the screen as a button message with
// this low word.
constexpr uint32_t CITY_DETAILS_KEY_CANCEL = 0x8033;

// A name's position is its control index: CreateControls registers each one under its place in
// this array. The order must therefore stay in step with the CONTROL_ constants; a name put in the
// middle would shift the ones behind it to other controls.
constexpr const char* CITY_DETAILS_CONTROL_NAMES[CCityDetailsWnd::CONTROL_COUNT] = {
    "City_Details_Screen_Back",
    "City_Details_Background_Pictureframe",
    "City_Details_Screen_Title",
    "City_Details_Done_Button",
    "City_Details_Name_Title",
    "City_Details_Faction_Title",
    "City_Details_Faction_Value",
    "City_Details_Level_Value",
    "City_Level_Title",
    "MainUI_City_Details_Context_Pop_Slider",
    "MainUI_City_Details_Context_Food_Slider",
    "City_Detials_Stats_GridList_Top_1",
    "City_Details_Improvments_Gridlist",
    "City_Details_Enchantments_GridList",
    "Details_Abilities_GridList2",
    "City_Details_Queue_Container_Gridlist",
    "City_Details_Queue_Container_Gridlist_Back_Button",
    "City_Details_Queue_Container_Gridlist_Next_Button",
    "City_Details_Queue_Container_Gridlist_Title",
    "City_Details_Name_Title2",
    "City_Details_Champion_Scene",
    "City_Next_Button",
    "City_Back_Button",
    "City_Details_Capital_Frame",
    "City_Details_Capital_Icon",
};

// The row layouts, loaded ahead so that a fill never waits for one.
constexpr const char* CITY_DETAILS_ROW_LAYOUTS[] = {
    "screens/UnitDetailsHeaderEntryWnd.zudedo",     CCityDetailsImprovementEntryWnd::LAYOUT_FILE,
    CCityDetailsSmallHeaderEntryWnd::LAYOUT_FILE,   CCityDetailsUnitEntryWnd::LAYOUT_FILE,
    CCityDetailsEnchantmentEntryWnd::LAYOUT_FILE,   "screens/GlobalResourceStatEntryWnd.zudedo",
    CMainImageScrollProgressEntryWnd::LAYOUT_FILE,
};

// Never returns null, so the result can go straight into a %s, as the level line in FillHeader
// does.
const char* CityDetailsText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 0, 0);
    return text != nullptr ? text : "";
}

// PollResources reports "not ready" as long as this is false, which holds the page back until its
// row layouts have arrived.
bool AreCityDetailsRowLayoutsReady()
{
    for (const char* layout : CITY_DETAILS_ROW_LAYOUTS) {
        // A row layout the install lacks would never load: the rows made
        // from it then stand as they can, and the screen still opens.
        std::string path;
        if (SUCCEEDED(ResolveFilePath(path, layout)) && !IsExtraLayoutReady(layout)) {
            return false;
        }
    }
    return true;
}
} // namespace

// Characters are hidden while the page is up, except during a portrait: the portrait needs the
// very characters that the page hides.
bool IsCityDetailsHidingCharacters()
{
    return g_CityDetailsShown.load() && !g_CityDetailsPortraitRendering.load();
}

// Calls must come in pairs. A true that is not followed by a false leaves the characters visible
// for as long as the page is shown.
void SetCityDetailsPortraitRendering(bool rendering)
{
    g_CityDetailsPortraitRendering.store(rendering);
}

CCityDetailsWnd* GetCityDetailsWnd()
{
    return g_CityDetailsWnd.load();
}

// Prepares the two hash lists and registers the window; the controls come later, in Initialize.
CCityDetailsWnd::CCityDetailsWnd(MWin* parent) : COrvaneFullscreenBackgroundWnd(parent, BACKGROUND_CONTROL, 1)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    // The order of the names is the order of the overview rows. The resources section uses both
    // hash lists as well, to leave out what is already shown above it.
    m_CityStatHashes.reserve(6);
    for (const char* name :
         {"Population", "Unrest", "Prestige", "TileYieldGrain", "TileYieldMaterials", "TileYieldEssence"}) {
        m_CityStatHashes.push_back(HashName(name));
    }
    m_MainResourceHashes.reserve(5);
    for (const char* name : {"Gold", "Research", "Mana", "Food", "Production"}) {
        m_MainResourceHashes.push_back(HashName(name));
    }
    Hide();
    RegisterPopupWindow(CITY_DETAILS_CLASS_NAME, this);
    // Only the first screen gets in: if another one is registered already, the exchange fails and
    // leaves it in place.
    CCityDetailsWnd* none = nullptr;
    g_CityDetailsWnd.compare_exchange_strong(none, this);
}

CCityDetailsWnd::~CCityDetailsWnd()
{
    UnregisterPopupWindow(CITY_DETAILS_CLASS_NAME, this);
    // A failed exchange writes the registered pointer into its first argument, hence the local
    // copy. A screen that is not the registered one leaves the shown flag alone, since that flag
    // belongs to the other screen.
    CCityDetailsWnd* self = this;
    if (g_CityDetailsWnd.compare_exchange_strong(self, nullptr)) {
        g_CityDetailsShown.store(false);
    }
    // The window tree deletes the controls before the screen: the raw
    // pointers are taken again from the handles, null for a control gone.
    m_StatisticsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_STATISTICS_LIST));
    m_BuildingList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_BUILDING_LIST));
    m_EnchantmentList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ENCHANTMENT_LIST));
    m_GarrisonList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_GARRISON_LIST));
    m_QueueList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_QUEUE_LIST));
    m_SceneControl = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_SCENE));
    // Uses the scene control, so it has to come after that pointer has been taken again from its
    // handle.
    RestoreMapCamera();
    EmptyLists();
    ShowCity(nullptr);
    // The card may outlive the screen: it must not ask a screen gone.
    if (m_PopulationCard) {
        m_PopulationCard->DetachSubject();
    }
}

// Can be called repeatedly, and both PollResources and SetMessageData do so. The controls are made
// before the base class initializes, and updates are asked for last, when the page is complete.
void CCityDetailsWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    CreateControls();
    COrvaneFullscreenBackgroundWnd::Initialize();
    RegisterForUpdates();
}

void CCityDetailsWnd::CreateControls()
{
    if (m_ControlsMade) {
        return;
    }
    // Set before the work begins, so that a call arriving while the layout is being loaded returns
    // at once instead of making the controls twice.
    m_ControlsMade = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CITY_DETAILS_CONTROL_NAMES[index], index);
    }
    // Loads the layout on the spot only when the resource loading has not delivered it yet, as
    // when SetMessageData comes first.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CITY_DETAILS_CLASS_NAME, CITY_DETAILS_CONTROL_NAMES, CONTROL_COUNT);

    // A layout may lack any of these controls, so each text is set only where its control exists
    // and the rest of the page goes on without it.
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, GetString("ScreenTitle", 0, 0));
    }
    if (GetControl(CONTROL_FACTION_TITLE) != nullptr) {
        SetStaticText(CONTROL_FACTION_TITLE, CityDetailsText("General", "Faction"));
    }
    if (GetControl(CONTROL_IMPROVEMENTS_HEADER) != nullptr) {
        SetStaticText(CONTROL_IMPROVEMENTS_HEADER, GetString("ImprovementsHeader", 0, 0));
    }
    if (GetControl(CONTROL_QUEUE_EMPTY) != nullptr) {
        SetStaticText(CONTROL_QUEUE_EMPTY, GetString("QueueEmpty", 0, 0));
    }
    if (GetControl(CONTROL_DONE) != nullptr) {
        SetButtonText(CONTROL_DONE, CityDetailsText("General", "Done"));
    }
    if (GetControl(CONTROL_CAPITAL_ICON) != nullptr) {
        SetControlToolTipText(CONTROL_CAPITAL_ICON, CityDetailsText("General", "CapitalCity"), TOOLTIP_WINDOW_BASIC);
    }

    // The labels over the lower lists are the layout's own, not controls
    // of the screen: named, and left out when the layout has none.
    for (const auto& [label, key] : {std::pair{"City_Details_Garrison_Label", "GarrisonHeader"},
                                     std::pair{"City_Details_Enchantments_Label", "EnchantmentsHeader"},
                                     std::pair{"City_Details_Queue_Label", "QueueHeader"}}) {
        if (MWin* text = FindDescendantByName(label)) {
            text->SetText(GetString(key, 0, 0));
        }
    }

    // Each cast gives null when the control is missing or is not a list. The fill and empty steps
    // test for that, so a page without one of the lists still shows the others.
    m_StatisticsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_STATISTICS_LIST));
    m_BuildingList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_BUILDING_LIST));
    m_EnchantmentList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ENCHANTMENT_LIST));
    m_GarrisonList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_GARRISON_LIST));
    m_QueueList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_QUEUE_LIST));
    // The building rows' demolish clicks come to the screen: the list's
    // owner hears what the list itself does not pass on.
    if (m_BuildingList != nullptr) {
        m_BuildingList->SetOwner(this);
    }
    if (m_EnchantmentList != nullptr) {
        m_EnchantmentList->SetHorizontal(true);
    }
    if (m_GarrisonList != nullptr) {
        m_GarrisonList->SetHorizontal(true);
    }
    if (m_QueueList != nullptr) {
        m_QueueList->SetHorizontal(true);
        m_QueueList->AddLinkedControl(GetControl(CONTROL_QUEUE_BACK), -1);
        m_QueueList->AddLinkedControl(GetControl(CONTROL_QUEUE_NEXT), 1);
    }

    m_SceneControl = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_SCENE));
    if (m_SceneControl == nullptr) {
        return;
    }
    m_SceneControl->SetMessageCallback(&NotifyParent);
    m_SceneControl->Show();
    // The camera takes over the control's rectangle, so the close-up is drawn in the page's frame
    // and not across the whole window. Only the viewport is set here; SetUpCityView aims the
    // camera once a city is known.
    const GFXViewport& viewport = m_SceneControl->GetViewport();
    m_Camera.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height, CLOSE_UP_NEAR_PLANE,
                         CLOSE_UP_FAR_PLANE);
}

// Undoes Show and lets go of the city. The early return makes the clean-up run once per showing,
// however often the page is told to hide.
void CCityDetailsWnd::Hide(bool notifyParent)
{
    if (IsHidden(true)) {
        return;
    }
    // Comes first, so that NotifyCityChanged no longer matches a city before the pending flag is
    // cleared below.
    ShowCity(nullptr);
    // The rows hold the city's trainings, units, enchantments and the city
    // itself: a hidden screen keeps none of them past the game.
    EmptyLists();
    m_RefreshPending.store(false);
    RestoreMapCamera();
    // A Hide with no Show before it has saved nothing and must not write a setting back.
    if (m_TileYieldsSaved) {
        SetShowTileYieldIcons(m_SavedShowTileYields ? 1 : 0);
        m_TileYieldsSaved = false;
    }
    g_CityDetailsShown.store(false);
    // The base lowers the count of open full-screen popups exactly once, as
    // its Show raised it: nothing here lowers it again.
    COrvaneFullscreenBackgroundWnd::Hide(notifyParent);
}

// The order matters: the base class captures the background with the main window visible, and only
// then may that window be hidden.
void CCityDetailsWnd::Show()
{
    if (CWorld* world = GetWorld()) {
        world->PlaySubWindowMusic(CITY_DETAILS_MUSIC, 1);
    }
    CMainGameWnd* main = GetMainGameWnd();
    // The main game window shows while the background is captured, so the
    // picture behind the page is the map the player left.
    if (main != nullptr) {
        main->Show();
    }
    COrvaneFullscreenBackgroundWnd::Show();
    if (main != nullptr && !main->IsHidden(false)) {
        main->Hide();
    }
    // Does nothing when no city has been handed in yet. RefreshAll sets the view up again on a
    // visible page, so a city that arrives later still gets its close-up.
    SetUpCityView();
    // A second Show without a Hide between would otherwise save the "off" set by the first one,
    // and Hide would then leave the player's tile yields switched off.
    if (!m_TileYieldsSaved) {
        m_SavedShowTileYields = AreTileYieldsShown();
        m_TileYieldsSaved = true;
    }
    SetShowTileYieldIcons(0);
    // Raised last: from here on the map's characters are hidden and change notices are taken.
    g_CityDetailsShown.store(true);
}

// Can be called again while loading is under way: the row layouts are queued once, and the base
// class is called only as long as the page's own layout is missing or the poll reports that
// something is outstanding.
void CCityDetailsWnd::LoadResources()
{
    if (!m_RowLayoutsQueued) {
        m_RowLayoutsQueued = true;
        for (const char* layout : CITY_DETAILS_ROW_LAYOUTS) {
            QueueExtraLayout(layout);
        }
    }
    if (!HasLayout() || PollResources() == 0) {
        COrvaneFullscreenBackgroundWnd::LoadResources();
    }
}

// Returns 0 until the row layouts are there. The page initializes itself here as soon as its own
// layout is loaded, so its controls exist before the base class is asked whether everything is
// ready.
int CCityDetailsWnd::PollResources()
{
    if (!AreCityDetailsRowLayoutsReady()) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return COrvaneFullscreenBackgroundWnd::PollResources();
}

// Null data changes nothing. Data of another type, or without a city, clears the stored city:
// RefreshAll then returns at once and UpdateCityButtons hides both arrows.
void CCityDetailsWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr) {
        return;
    }
    // The data can arrive before the poll has initialized the page, and the fills need the lists
    // that Initialize sets up.
    if (!IsInitialized()) {
        Initialize();
    }
    const auto* payload = dynamic_cast<const CCityDetailsWndMessageData*>(data);
    ShowCity(payload != nullptr ? payload->GetCity() : nullptr);
    RefreshAll();
    UpdateCityButtons();
}

void CCityDetailsWnd::Refresh()
{
    if (m_SceneControl != nullptr) {
        m_SceneControl->ApplyPostEffectSettings();
    }
    COrvaneFullscreenBackgroundWnd::Refresh();
}

// Sets the capital picture once. The pending mark is cleared even when the layout has no such
// control, so this is not tried again.
void CCityDetailsWnd::OnFirstShow()
{
    if (IsFirstShowPending() && GetControl(CONTROL_CAPITAL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_CAPITAL_ICON, FindPictureName("Capital_Icon.png").c_str(), true);
    }
    SetFirstShowPending(0);
}

// Lets go of the city and the rows without asking whether the page is hidden, so it also covers a
// release that no Hide came before.
void CCityDetailsWnd::ReleaseResources()
{
    ShowCity(nullptr);
    EmptyLists();
    m_RefreshPending.store(false);
    COrvaneFullscreenBackgroundWnd::ReleaseResources();
}

void CCityDetailsWnd::EmptyLists()
{
    for (CCustomListBox* list : {m_StatisticsList, m_BuildingList, m_EnchantmentList, m_GarrisonList, m_QueueList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
}

// Returns 1 for mouse, button and row messages, which the page keeps to itself, and 0 for ticks
// and everything it does not know. For a button the low word of the message is the control index.
intptr_t CCityDetailsWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t low = message & 0xFFFFu;
    switch (code) {
    case MWIN_TICK:
        // However many notices came in since the last tick, they cost one refresh. On a hidden
        // page the mark is just dropped, because SetMessageData fills the lists anew for the next
        // showing.
        if (m_RefreshPending.load()) {
            if (!IsHidden(true)) {
                RefreshAll();
            }
            m_RefreshPending.store(false);
        }
        // The map's scene moves on with this screen's ticks while the map
        // view itself is hidden behind it.
        if (!IsHidden(true) && CurrentMainMapView != nullptr) {
            // The tick carries milliseconds and the animations take seconds: a param of 16 becomes
            // 0.016.
            UpdateMapObjectAnimations(float(param) / 1000.0f);
        }
        return 0;
    case ROW_CLICK_MESSAGE: {
        const auto* row = reinterpret_cast<const CCustomListBoxEntry*>(data);
        // The row serves only to tell which list the click came from; the building's id is in
        // param. A click on a row of another list asks for nothing.
        if (m_BuildingList != nullptr && row != nullptr && m_BuildingList->IndexOfEntry(row) >= 0) {
            AskDemolishBuilding(uint32_t(param));
        }
        return 1;
    }
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        // Escape and the Done button share one way out. Show hid the main window, so it has to be
        // brought back here.
        if (low == CONTROL_DONE || low == CITY_DETAILS_KEY_CANCEL) {
            Hide(true);
            if (CMainGameWnd* main = GetMainGameWnd()) {
                main->Show();
            }
        } else if (low == CONTROL_NEXT_CITY) {
            ShowNextCity();
        } else if (low == CONTROL_PREVIOUS_CITY) {
            ShowPreviousCity();
        }
        return 1;
    default:
        return 0;
    }
}

// The city is read at the time of the call, so the one card kept in m_PopulationCard serves
// whichever city is on the page and need not be remade when the player steps to another.
void CCityDetailsWnd::SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    CMainResourcesSubWnd::AppendPopulationRows(window, listGrid, m_City.Get());
}

// Null without a world or a city, and callers also allow for a city whose owner is not found.
CPlayer* CCityDetailsWnd::GetOwner() const
{
    const CWorld* world = GetWorld();
    return world != nullptr && m_City ? world->GetPlayer(m_City->GetOwnerPlayerId()) : nullptr;
}

// Compares the player numbers, so it needs no owner object and is false when there is no world or
// no city.
bool CCityDetailsWnd::IsLocalCity() const
{
    const CWorld* world = GetWorld();
    return world != nullptr && m_City && m_City->GetOwnerPlayerId() == world->LocalPlayerIndex;
}

// Rebuilds the whole page instead of updating single rows. Without a city it returns before
// touching anything.
void CCityDetailsWnd::RefreshAll()
{
    CCity* city = m_City.Get();
    if (city == nullptr) {
        return;
    }
    CPlayer* owner = GetOwner();
    // Must run before the fills, which read the figures it works out. It also reports the city as
    // changed, which would set off a refresh on every tick if the mark were not cleared at the
    // end.
    city->CalculateResourcesPerTurn(1);
    // The fills only add rows, so each refresh would double the lists if they were not emptied
    // first.
    for (CCustomListBox* list : {m_StatisticsList, m_BuildingList, m_EnchantmentList, m_GarrisonList, m_QueueList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    FillHeader(owner);

    // Each section starts at the current end of the statistics list, so the order of these calls
    // is the order on the page.
    FillOverviewSection();
    FillOutputSection();
    FillResourcesSection();
    FillAdditionalStatsSection();
    FillDefenderBonusesSection();
    FillTrainedUnitBonusesSection();
    FillTradeRoutesSection();
    FillBuildingList();
    FillGarrisonList();
    FillEnchantmentList();
    FillQueueList();
    // Done once after the last section, because the sections still push headers in front of rows
    // already in the list.
    if (m_StatisticsList != nullptr) {
        m_StatisticsList->LayoutRows();
    }

    // A hidden page has no camera borrowed and gets its view in Show. On a visible one the old
    // close-up must end first, so that the map's camera is active again when the new close-up
    // saves it.
    if (!IsHidden(true)) {
        RestoreMapCamera();
        if (m_SceneControl != nullptr && m_SceneControl->IsSceneShared()) {
            m_SceneControl->ClearScene(false);
        }
        SetUpCityView();
    }
    // The recalculation above told the screen its own city changed: that
    // change is shown already.
    m_RefreshPending.store(false);
}

// Uses the city without a test: RefreshAll calls this only when there is one. The owner may be
// null, and the population bar then keeps the tint it had.
void CCityDetailsWnd::FillHeader(CPlayer* owner)
{
    CCity* city = m_City.Get();
    if (GetControl(CONTROL_NAME) != nullptr) {
        // Falls back on the city's other name text when GetName has none.
        SetStaticText(CONTROL_NAME, city->GetName() != nullptr ? city->GetName() : city->GetCityName().c_str());
    }
    if (GetControl(CONTROL_FACTION) != nullptr) {
        const char* faction = city->GetOwnerFactionShortName();
        SetStaticText(CONTROL_FACTION, faction != nullptr ? faction : "");
    }
    if (GetControl(CONTROL_CAPITAL_FRAME) != nullptr) {
        HideControl(CONTROL_CAPITAL_FRAME, !city->IsCapital(), false);
    }
    if (GetControl(CONTROL_CAPITAL_ICON) != nullptr) {
        HideControl(CONTROL_CAPITAL_ICON, !city->IsCapital(), false);
    }
    if (GetControl(CONTROL_LEVEL) != nullptr) {
        char text[128];
        // A long translation is cut at 127 characters; the text always ends properly.
        std::snprintf(text, sizeof(text), "%s %" PRId32, CityDetailsText("MainDetailsSubWnd", "Level"),
                      city->GetLevel());
        SetStaticText(CONTROL_LEVEL, text);
    }

    const int32_t population = int32_t(city->GetPopulation());
    const int32_t barrier = int32_t(city->GetNextLevelPopulation());
    if (GetControl(CONTROL_POPULATION_BAR) != nullptr) {
        // A city at its last level has no barrier: its bar stands full.
        if (barrier == 0) {
            SetControlValueAndRange(CONTROL_POPULATION_BAR, 1, 1, 0);
        } else {
            SetControlValueAndRange(CONTROL_POPULATION_BAR, population, barrier, 0);
        }
        if (owner != nullptr) {
            SetControlTintColor(CONTROL_POPULATION_BAR, owner->GetDisplayColor(0), false);
        }
        // Made once and kept; later refreshes hang the same card on the bar again.
        if (!m_PopulationCard) {
            m_PopulationCard = SmartPtr<CGenericInfoCard>(new CGenericInfoCard(this, 0, 1));
        }
        SetControlToolTip(CONTROL_POPULATION_BAR, m_PopulationCard.Get());
    }
    if (GetControl(CONTROL_GROWTH_BAR) != nullptr) {
        const int32_t food = int32_t(city->GetResourceHarvest("Food"));
        // Compared unsigned, as the bar's range is: a negative harvest reads
        // as more than the barrier and fills the bar.
        const int32_t value = uint32_t(food) < uint32_t(barrier) ? food : barrier;
        // With a barrier of 20, a harvest of 7 shows 7 of 20 and a harvest of 30 is held at 20. At
        // the last level the barrier is 0: the value becomes 0 and the range is raised to 1, so
        // this bar stands empty, not divided by zero, while the population bar is full.
        SetControlValueAndRange(CONTROL_GROWTH_BAR, value, barrier < 1 ? 1 : barrier, 0);
        SetControlTintColor(CONTROL_GROWTH_BAR, CITY_DETAILS_GROWTH_TINT, false);
    }
    if (GetControl(CONTROL_SPECIALISATION) != nullptr) {
        // The first match wins, so a city with both a conclave and a fortress is titled as a
        // conclave city.
        const char* key = city->HasConclave()     ? "ConclaveCityTitle"
                          : city->HasFortress()   ? "FortressCityTitle"
                          : city->HasTradeGuild() ? "TradeGuildCityTitle"
                                                  : "UnspecializedCityTitle";
        SetStaticText(CONTROL_SPECIALISATION, CityDetailsText("BuildListWnd", key));
    }
}

// The arrows show only for a city of the local player who has at least one more. Stepping stays
// with the same owner, so ShowNextCity and ShowPreviousCity need not call this again.
void CCityDetailsWnd::UpdateCityButtons()
{
    bool shown = false;
    if (GetWorld() != nullptr && m_City) {
        const CPlayer* owner = GetOwner();
        shown = owner != nullptr && owner->IsLocalPlayer() && owner->GetNumCities() > 1;
    }
    for (uint32_t index : {CONTROL_NEXT_CITY, CONTROL_PREVIOUS_CITY}) {
        if (GetControl(index) != nullptr) {
            HideControl(index, !shown, false);
        }
    }
}

// Keeps the city twice: m_City holds the reference the page works with, and m_ShownCity is a bare
// address for the change notices, which only compare it and never look inside. Both must change
// together, so the city is set nowhere else.
void CCityDetailsWnd::ShowCity(CCity* city)
{
    m_City = city;
    m_ShownCity.store(city);
}

void CCityDetailsWnd::ShowNextCity()
{
    const CPlayer* owner = GetOwner();
    SmartPtr<CCity> next;   // the lookup's reference; the screen takes its own
    if (owner != nullptr) {
        next.Attach(owner->GetNextCity(m_City.Get()));
    }
    // No next city, or the same one again, means there is nowhere to step; the page is left as it
    // is, without a needless refill.
    if (!next || next.Get() == m_City.Get()) {
        return;
    }
    ShowCity(next.Get());
    // Besides the lists this also moves the close-up to the new city, as the page is visible at
    // this point.
    RefreshAll();
}

// The mirror of ShowNextCity: only the lookup differs, and a result equal to the shown city is
// ignored in the same way.
void CCityDetailsWnd::ShowPreviousCity()
{
    const CPlayer* owner = GetOwner();
    SmartPtr<CCity> previous;   // the lookup's reference; the screen takes its own
    if (owner != nullptr) {
        previous.Attach(owner->GetPreviousCity(m_City.Get()));
    }
    if (!previous || previous.Get() == m_City.Get()) {
        return;
    }
    ShowCity(previous.Get());
    RefreshAll();
}

// Only marks the page and leaves the work to the next tick, so it is cheap to call for each
// change. Cities other than the one shown are ignored.
void CCityDetailsWnd::NotifyCityChanged(const CCity* city)
{
    if (city != nullptr && g_CityDetailsShown.load() && m_ShownCity.load() == city) {
        m_RefreshPending.store(true);
    }
}

// For changes that are not tied to one city: whichever city is shown gets refreshed.
void CCityDetailsWnd::MarkRefreshPending()
{
    if (g_CityDetailsShown.load() && m_ShownCity.load() != nullptr) {
        m_RefreshPending.store(true);
    }
}

// Returns 1 when the building was found and handed on to AskDestroyImprovement, and 0 when nothing
// was done.
int32_t CCityDetailsWnd::AskDemolishBuilding(uint32_t improvementId)
{
    // Only the owner takes its buildings down, and only on its own screen:
    // the button is hidden elsewhere, and a click that gets here anyway
    // changes nothing.
    if (!m_City || !IsLocalCity()) {
        return 0;
    }
    SmartPtr<CImprovement> building;
    // The id comes from a row that may be older than the city's present state. A building that is
    // gone by now is not found, and the click ends there.
    building.Attach(m_City->FindImprovementById(int32_t(improvementId)));
    if (!building) {
        return 0;
    }
    AskDestroyImprovement(building.Get(), true);
    return 1;
}
