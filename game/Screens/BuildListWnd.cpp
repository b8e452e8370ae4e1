/*
 * Runs the city build panel: it lists what a city can and cannot build, shows the city's
 * resources, previews what a candidate would change and sends the build requests. SetCity chooses
 * the city and Show or Refresh then fills the panel, because Refresh does nothing without a city
 * and Hide drops it. The rows live in a pool owned by the window, and the list boxes only point at
 * them, so the lists have to be emptied before any row is deleted. Messages from the lists and
 * buttons arrive in HandleMessage, which passes them to the selection, activation and button
 * handlers; these end in a placement preview, a tile action or QueueImprovement.
 */
#include "game/Screens/BuildListWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/City/CityResourceBreakdown.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Screens/BuildListEntryWnd.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MainActionsContextWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MainResourcesEntryWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/TrainUnitWnd.h"
#include "game/Screens/TrainUnitWnd.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr const char* BUILD_LIST_NAME = "BuildListWnd";
// The position in this table is the control's index: SetupControls binds each name to its place in
// the loop. The assert below checks only the count, so two swapped names would compile and bind to
// the wrong controls.
constexpr const char* BUILD_LIST_CONTROL_NAMES[] = {
    "City_Build_Back",
    "City_Build_List_Title",
    "City_Build_List_Top_Frame",
    "City_Build_Scrolllist",
    "City_Build_Context_Title",
    "City_Build_Context_Title2",
    "City_Build_Context_Image",
    "City_Build_Details_Context_Cost_Title2",
    "Build_List_Stats_Gridlist",
    "City_Build_Done_Button",
    "City_Build_Build_Button",
    "Build_Next_City_Button",
    "Build_Prev_City_Button",
    "Main_City_Next_Button6",
    "Main_City_Next_Mask",
};
static_assert(sizeof(BUILD_LIST_CONTROL_NAMES) / sizeof(BUILD_LIST_CONTROL_NAMES[0]) == CBuildListWnd::CONTROL_COUNT);

// The seven resources of the grid, in their order.
constexpr const char* BUILD_LIST_RESOURCES[] = {"Gold", "Prestige", "Research", "Production", "Unrest", "Food", "Mana"};
// A change smaller than this is no change.
constexpr float STAT_CHANGE_EPSILON = 0.001f;
// The terrain feature kind of forests (a city's grounds with one can be cleared).
constexpr int32_t TILE_ACTION_DEMOLISH = 0;
constexpr int32_t TILE_ACTION_CLEAR_FOREST = 1;
// Used both for the highlight in the actions window and as the action GoToCity performs on the
// next city, so the two stay in step.
constexpr int32_t CITY_ACTION_BUILD = 1;

// Borrowed pointer to the window made last, null without one. The constructor sets it and the
// destructor clears it only if it still points at that window, so a newer window is not lost when
// an older one goes.
CBuildListWnd* g_BuildListWnd = nullptr;

// Null for a null city, without a world, or when the world has no player for the owner's id;
// callers test the result instead of the separate causes.
const CPlayer* OwnerOf(const CCity* city)
{
    const CWorld* world = GetWorld();
    return world != nullptr && city != nullptr ? world->GetPlayer(city->GetOwnerPlayerId()) : nullptr;
}

// The gold the owner could pay a tile action with: a global gold outside a
// siege is the player's, else the city's. 0 without a "Gold" type.
float GoldAvailable(CCity& city, CPlayer& owner)
{
    // Attach takes over the reference that the find call hands out, so the smart pointer's end
    // releases it. The same pattern is used below for hoards, improvements and cities.
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType("Gold"));
    if (!gold) {
        return 0.0f;
    }
    // With a global gold type, a city in peace is measured by the player's amount and the same
    // city under siege by its own value.
    if (gold->IsGlobal() != 0 && !city.IsUnderSiege()) {
        return owner.GetResourceAmountOfType(gold.Get());
    }
    return city.GetResourceValueOfType("Gold");
}

// A forest stands on one of the city's tiles.
bool HasForestOnGrounds(const CCity& city)
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return false;
    }
    std::vector<std::pair<int32_t, int32_t>> tiles;
    city.GetTileObjectPositions(tiles);
    return std::any_of(tiles.begin(), tiles.end(),
                       [world](const auto& tile) { return world->TileHasForest(tile.first, tile.second) != 0; });
}

// The first resource hoard of the city where a wild improvement of the type
// could go: a hoard of a resource the type serves, on the owner's land,
// nothing standing on it, the city the owner's nearest one. False without.
bool FindWildImprovementSite(const CCity& city, const CImprovementType& type, int32_t& x, int32_t& y)
{
    const CWorld* world = GetWorld();
    const CPlayer* owner = OwnerOf(&city);
    if (world == nullptr || owner == nullptr) {
        return false;
    }
    const int32_t count = world->GetNumResourceHoards();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CResourceHoard> hoard;
        hoard.Attach(world->GetResourceHoard(i));
        // The resource pointer is borrowed from the hoard and stays usable because hoard holds its
        // reference until the end of this pass.
        const CResourceType* resource = hoard ? hoard->PeekResourceType() : nullptr;
        if (resource == nullptr || hoard->IsDestroyed() || type.HasSupportedResourceType(resource->GetType().c_str()) == 0) {
            continue;
        }
        const int32_t tileX = hoard->GetTileX();
        const int32_t tileY = hoard->GetTileY();
        if (world->GetTileOwner(tileX, tileY) != city.GetOwnerPlayerId()) {
            continue;
        }
        SmartPtr<CImprovement> standing;
        standing.Attach(world->GetImprovementAtTile(tileX, tileY));
        // An empty lot does not count as standing: the tile still qualifies, while any other
        // improvement there rules the hoard out.
        if (standing && !standing->IsEmptyLot()) {
            continue;
        }
        SmartPtr<CCity> nearest;
        nearest.Attach(owner->FindNearestCity(tileX, tileY));
        // Compared by identity, so that a hoard between two cities of one owner is offered by the
        // nearer city alone.
        if (nearest.Get() != &city) {
            continue;
        }
        x = tileX;
        y = tileY;
        return true;
    }
    return false;
}

CMainMapViewWindow* BuildListMapView()
{
    CMainGameWnd* screen = GetMainGameWnd();
    return screen != nullptr ? screen->GetMapView() : nullptr;
}
} // namespace

CBuildListWnd* GetBuildListWnd()
{
    return g_BuildListWnd;
}

// The hash of "Study" is worked out once here, because Refresh compares it with every buildable
// type's name hash during the tutorial campaign.
CBuildListWnd::CBuildListWnd(MWin* parent) : classEditFieldWin(nullptr), m_StudyHash(HashDefName("Study"))
{
    SetName(BUILD_LIST_NAME);
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(FLAG_SELF_CHANGING);
    if (parent != nullptr) {
        MWin::AttachChildWindow(parent, this, 0);
    }
    g_BuildListWnd = this;
}

CBuildListWnd::~CBuildListWnd()
{
    // Clear empties the lists and deletes the two tile-action rows first; deleting the pool before
    // that would leave the list boxes pointing at freed rows.
    Clear();
    for (CBuildListEntryWnd* row : m_Pool) {
        delete row;
    }
    for (CMainResourcesEntryWnd* row : m_ResourceRows) {
        delete row;
    }
    m_Scratch.Reset();
    if (g_BuildListWnd == this) {
        g_BuildListWnd = nullptr;
    }
}

void CBuildListWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

// Runs once: the flag is set before any work, so a second call returns at once. The names are
// bound before the controls are created from the layout, and the measurements at the end need the
// window's final size.
void CBuildListWnd::SetupControls()
{
    if (m_ControlsMade) {
        return;
    }
    m_ControlsMade = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(BUILD_LIST_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CBuildListWnd", BUILD_LIST_CONTROL_NAMES, CONTROL_COUNT, "what it shows is left out");
    RouteButtonMessagesToSelf();
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetControlMouseTransparent(CONTROL_BACK, true, false);
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetControlMouseTransparent(CONTROL_SPECIALISATION_IMAGE, true, false);
    if (GetControl(CONTROL_SPECIALISATION_IMAGE) != nullptr) {
        SetMultilayerPictureFrameNumLayers(CONTROL_SPECIALISATION_IMAGE, 1);
    }
    for (CCustomListBox* list : {GetRowList(), GetResourceGrid()}) {
        if (list != nullptr) {
            // The window owns the rows. If the lists owned them, RemoveAllEntries in Refresh would
            // destroy rows that the pool still holds and reuses.
            list->SetOwnsEntries(false);
            // Both lists report to this window, which is why HandleMessage checks that an entry
            // belongs to the row list before acting on it.
            list->SetOwner(this);
        }
    }
    if (GetControl(CONTROL_DONE) != nullptr) {
        SetButtonText(CONTROL_DONE, GetString("Done", 0, 0));
    }
    if (GetControl(CONTROL_BUILD) != nullptr) {
        SetButtonText(CONTROL_BUILD, GetString("Build", 0, 0));
    }
    if (GetControl(CONTROL_PREVIOUS_CITY) != nullptr) {
        SetControlToolTipText(CONTROL_PREVIOUS_CITY, GetString("PreviousCity", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_NEXT_CITY) != nullptr) {
        SetControlToolTipText(CONTROL_NEXT_CITY, GetString("NextCity", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    m_Width = uint16_t(GetWidth() != 0 ? GetWidth() : m_Width);
    const CCustomListBox* list = GetRowList();
    // What the panel needs apart from the list, kept for FitToList. A window 700 high with a list
    // of 420 gives 280; without a list the whole height counts, and a list taller than the window
    // gives 0 instead of wrapping in the 16-bit field.
    const int32_t rest = int32_t(GetHeight()) - (list != nullptr ? int32_t(list->GetHeight()) : 0);
    m_NonListHeight = uint16_t(std::max(0, rest));
}

void CBuildListWnd::LoadResources()
{
    QueueExtraLayouts(m_ResourcesQueued, {CBuildListEntryWnd::LAYOUT_FILE, HEADER_LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

// Answers 0 until both extra layouts are ready, and only then lets the base class answer; rows are
// built from the entry layout, so the window should not count as loaded before it.
int CBuildListWnd::PollResources()
{
    if (!AreExtraLayoutsReady({CBuildListEntryWnd::LAYOUT_FILE, HEADER_LAYOUT_FILE})) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

// Without a local player both the tint and the scratch improvement are skipped. The scratch is not
// lost by that: ShowStatChanges asks for it again when it is needed.
void CBuildListWnd::OnFirstShow()
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local != nullptr) {
        SetControlTintColor(CONTROL_TOP_FRAME, local->GetDisplayColor(0), false);
        MakeScratchImprovement();
    }
    classEditFieldWin::OnFirstShow();
}

// Does nothing when the scratch exists, so callers may ask every time. After a failed allocation
// m_Scratch stays empty and ShowStatChanges leaves the resource rows without a comparison.
void CBuildListWnd::MakeScratchImprovement()
{
    if (m_Scratch) {
        return;
    }
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    // Made outside the world's object lists (never CreateImprovementObject)
    // and with the rules' random stream put back: the preview is only for
    // the eye.
    const platform::CCrtRandStateScope rules;
    CImprovement* scratch = new (std::nothrow) CImprovement(nullptr);
    if (scratch == nullptr) {
        return;
    }
    scratch->SetKeepAlive(0);
    // -1 stands for no imposed terrain when there is no local player to take it from.
    scratch->SetImposedEnvironment(local != nullptr ? local->GetEnvironmentTerrainType() : -1);
    m_Scratch.Reset(scratch);
}

// The vectors are cleared after their rows are deleted, so the destructor finds nothing to delete
// twice, and a later Refresh can fill the pool and the resource rows anew.
void CBuildListWnd::ReleaseResources()
{
    Clear();
    for (CBuildListEntryWnd* row : m_Pool) {
        delete row;
    }
    m_Pool.clear();
    for (CMainResourcesEntryWnd* row : m_ResourceRows) {
        delete row;
    }
    m_ResourceRows.clear();
    m_Scratch.Reset();
    classEditFieldWin::ReleaseResources();
}

// The refresh runs even when the window is already visible, so SetCity followed by Show is enough
// to switch an open panel to another city.
void CBuildListWnd::Show()
{
    // The build list and the train unit window share the left container.
    if (CTrainUnitWnd* train = GetTrainUnitWnd(); train != nullptr && !train->IsHidden(false)) {
        train->Hide();
    }
    CMainGameWnd* screen = GetMainGameWnd();
    if (screen != nullptr) {
        screen->ShowLeftContainer();
    }
    if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
        actions->HighlightAction(CITY_ACTION_BUILD);
    }
    if (IsHidden(false)) {
        classEditFieldWin::Show();
    }
    Refresh();
}

void CBuildListWnd::Hide(bool notifyParent)
{
    // Dropping the city means that the next Show needs a SetCity first, or Refresh returns without
    // filling anything. The pooled rows keep their types through a hide; Clear is what lets those
    // go.
    m_City.Reset();
    if (CCustomListBox* list = GetRowList()) {
        list->ClearSelection();
    }
    m_SelectedRow = nullptr;
    if (CMainGameWnd* screen = GetMainGameWnd()) {
        screen->HideLeftContainer();
    }
    if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
        actions->UnhighlightAction(CITY_ACTION_BUILD);
    }
    classEditFieldWin::Hide(notifyParent);
}

// Only swaps the held city. The rows and the panel go on showing the previous one until Show or
// Refresh is called.
void CBuildListWnd::SetCity(CCity* city)
{
    m_City.Reset(city);
}

// Null both when the layout lacks the control and when the control is of another class, so each
// user tests the result. GetResourceGrid works the same way.
CCustomListBox* CBuildListWnd::GetRowList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ROW_LIST));
}

CCustomListBox* CBuildListWnd::GetResourceGrid() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_RESOURCE_GRID));
}

bool CBuildListWnd::IsLocalPlayersCity() const
{
    const CWorld* world = GetWorld();
    // The test for a negative index comes first: without it, a city whose owner id is -1 would
    // match a world whose local player index is -1.
    return m_City && world != nullptr && world->LocalPlayerIndex >= 0 &&
           m_City->GetOwnerPlayerId() == world->LocalPlayerIndex;
}

CBuildListEntryWnd* CBuildListWnd::MakeRow()
{
    CBuildListEntryWnd* row = new (std::nothrow) CBuildListEntryWnd(GetRowList());
    if (row == nullptr) {
        return nullptr;
    }
    row->BuildLayout(CBuildListEntryWnd::LAYOUT_FILE);
    return row;
}

// Grows the pool until the index exists and hands out the row there, still owned by the pool.
// Refresh asks for index 0, 1, 2 and so on, so at most one row is made per call. Null means that
// the allocation failed; the rows made so far stay.
CBuildListEntryWnd* CBuildListWnd::AcquirePooledRow(size_t index)
{
    while (m_Pool.size() <= index) {
        CBuildListEntryWnd* row = MakeRow();
        if (row == nullptr) {
            return nullptr;
        }
        m_Pool.push_back(row);
    }
    return m_Pool[index];
}

void CBuildListWnd::Clear()
{
    // The lists come first, as they still point at the tile-action rows deleted below.
    for (CCustomListBox* list : {GetRowList(), GetResourceGrid()}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    m_City.Reset();
    m_SelectedRow = nullptr;
    delete m_DemolishRow;
    m_DemolishRow = nullptr;
    delete m_ClearForestRow;
    m_ClearForestRow = nullptr;
    // The pooled rows hold the game's types and cities: a game that ends
    // must find none of them held here.
    for (CBuildListEntryWnd* row : m_Pool) {
        // A null type makes the row let its type go and changes nothing else, so the row with its
        // loaded layout stays ready for reuse.
        row->SetImprovement(nullptr, nullptr);
    }
    for (CMainResourcesEntryWnd* row : m_ResourceRows) {
        row->ReleaseEntry();
    }
}

void CBuildListWnd::ReleaseScratch()
{
    m_Scratch.Reset();
}

// Rebuilds the panel from the city's current state in a fixed order: buildable types, Demolish,
// Clear Forest, then the blocked types with their reasons. Without a list, a city or an owner
// everything stays as it was. The selection is carried over by name hash, since a pooled row may
// show another type after the refill.
void CBuildListWnd::Refresh()
{
    CCustomListBox* list = GetRowList();
    CWorld* world = GetWorld();
    // A reference of its own keeps the city alive to the end of the refresh, even if something
    // called on the way resets m_City.
    SmartPtr<CCity> city = m_City;
    CPlayer* owner = world != nullptr && city ? world->GetPlayer(city->GetOwnerPlayerId()) : nullptr;
    if (list == nullptr || !city || owner == nullptr) {
        return;
    }
    FillCityPanel(city.Get());
    const bool severalCities = owner->GetNumCities() > 1;
    for (uint32_t index : {CONTROL_PREVIOUS_CITY, CONTROL_NEXT_CITY, CONTROL_CITY_BUTTON_BACK, CONTROL_CITY_BUTTON_MASK}) {
        HideControl(index, !severalCities, false);
    }
    if (m_DemolishRow == nullptr) {
        m_DemolishRow = MakeRow();
    }
    if (m_ClearForestRow == nullptr) {
        m_ClearForestRow = MakeRow();
    }

    std::vector<CImprovementType*> buildable;
    std::vector<CImprovementType*> blocked;
    owner->GetCityBuildList(city.Get(), buildable);
    owner->GetCityBuildListGreyed(city.Get(), blocked);
    const std::vector<std::string> reasons = owner->GetUnbuildableReasons();
    // Read before the pointer is cleared and the rows are refilled, because afterwards the row
    // would give the id of its new type. Tile-action rows carry -1, so a selected Demolish or
    // Clear Forest is not remembered.
    const int32_t remembered = m_SelectedRow != nullptr ? m_SelectedRow->GetShownId() : -1;
    m_SelectedRow = nullptr;
    list->RemoveAllEntries();

    const uint32_t ownerColour = owner->GetDisplayColor(0);
    const bool tutorial = GetShellGameContext().IsTutorialCampaign();
    size_t used = 0;
    bool rememberedCameBack = false;
    for (CImprovementType* type : buildable) {
        // In the tutorial campaign every buildable type but the one named "Study" is skipped. The
        // blocked types further down are not filtered.
        if (type == nullptr || (tutorial && type->GetNameHash() != m_StudyHash)) {
            continue;
        }
        CBuildListEntryWnd* row = AcquirePooledRow(used);
        if (row == nullptr) {
            continue;
        }
        // Counted only once a row is really in use, so buildable and blocked rows fill the pool
        // without gaps: 3 buildable and 2 blocked types take rows 0 to 4, and the rest of the pool
        // from 5 on is let go at the end.
        ++used;
        row->SetImprovement(type, city.Get());
        row->SetImageTint(ownerColour);
        row->SetRowDisabled(false);
        row->SetShownId(type->GetNameHash());
        // Only buildable types can restore the selection. A remembered type that has since become
        // blocked is not found here, and its preview is cleared below.
        if (type->GetNameHash() == remembered) {
            m_SelectedRow = row;
            rememberedCameBack = true;
        }
        list->AddEntry(row, 0, false);
    }

    const float gold = GoldAvailable(*city, *owner);
    RefreshTileActionRow(m_DemolishRow, "CostToDemolish", gold, false);
    RefreshTileActionRow(m_ClearForestRow, "CostToClearForest", gold, !HasForestOnGrounds(*city));

    size_t reason = 0;
    for (CImprovementType* type : blocked) {
        // The counter moves on for null types and failed rows too, since a reason belongs to the
        // position in the blocked list. With a null at position 1, the type at position 2 still
        // gets reason 2.
        const size_t k = reason++;
        if (type == nullptr) {
            continue;
        }
        CBuildListEntryWnd* row = AcquirePooledRow(used);
        if (row == nullptr) {
            continue;
        }
        ++used;
        row->SetImprovement(type, city.Get());
        row->SetImageTint(GREYED_TINT);
        row->SetRowDisabled(true);
        // A blocked type without a reason keeps what the row said before.
        if (k < reasons.size() && !reasons[k].empty()) {
            row->SetSubtext(reasons[k].c_str());
        }
        row->SetShownId(type->GetNameHash());
        list->AddEntry(row, 0, false);
    }
    // Both lists were filled with one reference per type for the caller. They are released only
    // now, after the rows have taken their own references; nulls are skipped as in the loops
    // above.
    for (CImprovementType* type : buildable) {
        if (type != nullptr) {
            type->Release();
        }
    }
    for (CImprovementType* type : blocked) {
        if (type != nullptr) {
            type->Release();
        }
    }
    for (size_t i = used; i < m_Pool.size(); ++i) {
        m_Pool[i]->SetImprovement(nullptr, nullptr);
    }
    if (remembered != -1 && !rememberedCameBack) {
        ClearPreview();
    }
    // The rows are laid out and the panel is fitted before a row is selected, so the selection
    // acts on a list that already has its final size.
    list->LayoutRows();
    FitToList();
    if (m_SelectedRow != nullptr) {
        list->SetSelectedEntry(m_SelectedRow, true, false);
    } else if (list->GetEntryCount() > 0) {
        list->SelectEntryAt(0, true);
    }
}

void CBuildListWnd::RefreshTileActionRow(CBuildListEntryWnd* row, const char* costName, float goldAvailable,
                                         bool noForest)
{
    CCustomListBox* list = GetRowList();
    const CPlayer* owner = OwnerOf(m_City.Get());
    if (row == nullptr || list == nullptr || owner == nullptr) {
        return;
    }
    // The name of the cost also decides the kind of row: "CostToDemolish" makes the Demolish row
    // and any other name the Clear Forest row.
    const bool demolish = std::strcmp(costName, "CostToDemolish") == 0;
    row->SetTintColorIfChanged(owner->GetDisplayColor(0));
    row->SetImageTint(0xFFFFFFFFu);
    if (demolish) {
        row->SetDemolish(true);
    } else {
        row->SetClearForest(true);
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const float cost = defs == nullptr ? 0.0f : demolish ? defs->CostToDemolish : defs->CostToClearForest;
    // A cost of 0 never disables the row, not even when the gold is negative. A cost of 50 with 30
    // gold disables it, while exactly 50 gold is enough.
    bool disabled = cost != 0.0f && cost > goldAvailable;
    if (noForest) {
        // Has to follow SetClearForest, which writes the usual subtext; in the other order the
        // reason would be overwritten.
        row->SetSubtext(GetString("ClearForestSubtextNoForest", 0, 0));
        disabled = true;
    }
    row->SetRowDisabled(disabled);
    if (disabled) {
        row->SetImageTint(GREYED_TINT);
        if (CMainMapViewWindow* view = BuildListMapView()) {
            view->EndDemolishMode();
        }
        if (m_SelectedRow == row) {
            m_SelectedRow = nullptr;
        }
    }
    row->SetShownId(-1);
    list->AddEntry(row, 0, false);
}

void CBuildListWnd::FillCityPanel(CCity* city)
{
    if (GetControl(CONTROL_CITY_NAME) != nullptr) {
        SetStaticText(CONTROL_CITY_NAME, city->GetCityName().c_str());
    }
    struct SSpecialisation
    {
        bool held;
        const char* title;
        const char* picture;
        const char* description;
    };
    const SSpecialisation kinds[] = {
        {city->HasConclave(), "ConclaveCityTitle", "gfx/icons/City_Hud_Book_128.png", "ConclaveCityDescription"},
        {city->HasFortress(), "FortressCityTitle", "gfx/icons/City_Hud_Shield_128.png", "FortressCityDescription"},
        {city->HasTradeGuild(), "TradeGuildCityTitle", "gfx/icons/City_Hud_Scales_128.png",
         "TradeGuildCityDescription"},
    };
    // The fallback for a city without any of the three. Its null picture is the sign for the
    // branch below to use the city hub's icon instead.
    SSpecialisation shown{true, "UnspecializedCityTitle", nullptr, "UnspecializedCityDescription"};
    for (const SSpecialisation& kind : kinds) {
        // The first match wins, so the order of the table is the priority: a city with both a
        // conclave and a trade guild is shown as a conclave city.
        if (kind.held) {
            shown = kind;
            break;
        }
    }
    std::string picture;
    if (shown.picture != nullptr) {
        picture = ResolveScreenPicture("CBuildListWnd", FindPictureName(shown.picture));
    } else {
        // The city's own picture: its hub's icon in its owner's style.
        SmartPtr<CImprovement> hub;
        hub.Attach(city->GetCityHub());
        SmartPtr<CImprovementType> hubType;
        if (hub) {
            hubType.Attach(hub->GetImprovementType(true));
        }
        const CPlayer* owner = OwnerOf(city);
        if (hubType) {
            picture = ResolveScreenPicture("CBuildListWnd",
                                           hubType->GetDrawnIcon(owner != nullptr ? owner->GetBuildingStyle() : nullptr));
        }
    }
    if (GetControl(CONTROL_SPECIALISATION_TITLE) != nullptr) {
        SetStaticText(CONTROL_SPECIALISATION_TITLE, GetString(shown.title, 0, 0));
    }
    if (GetControl(CONTROL_SPECIALISATION_IMAGE) != nullptr) {
        SetMultilayerPictureFrame(CONTROL_SPECIALISATION_IMAGE, 0, picture.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    if (GetControl(CONTROL_SPECIALISATION_DESCRIPTION) != nullptr) {
        SetStaticText(CONTROL_SPECIALISATION_DESCRIPTION, GetString(shown.description, 0, 0));
    }
    FillResourceGrid(city);
}

void CBuildListWnd::FillResourceGrid(CCity* city)
{
    CCustomListBox* grid = GetResourceGrid();
    if (grid == nullptr) {
        return;
    }
    grid->RemoveAllEntries();
    // The rows are made once and then reused by each later fill; RemoveAllEntries above only takes
    // them out of the grid.
    if (m_ResourceRows.empty()) {
        // Two columns: the panel's narrow column leaves the list the room.
        for (size_t i = 0; i < std::size(BUILD_LIST_RESOURCES); ++i) {
            if (auto* row = new (std::nothrow) CMainResourcesEntryWnd(grid, int32_t(grid->GetWidth()) / 2)) {
                m_ResourceRows.push_back(row);
            }
        }
    }
    size_t next = 0;
    for (const char* name : BUILD_LIST_RESOURCES) {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(name));
        // next moves on only for a type that exists, so an unknown resource leaves no hole: if the
        // third name is not found, the fourth takes the third row. The size test covers rows that
        // could not be allocated.
        if (!type || next >= m_ResourceRows.size()) {
            continue;
        }
        CMainResourcesEntryWnd* row = m_ResourceRows[next++];
        row->SetResource(type.Get(), city->GetResourceValue(name, nullptr), city,
                         city->GetStoredResourceOfType(type->GetType().c_str()), false);
        if (std::strcmp(name, "Research") == 0) {
            row->SetTitle(GetTableString("MainResourcesSubWnd", "Research", 0, 0));
        }
        grid->AddEntry(row, 0, false);
    }
    grid->LayoutRows();
}

void CBuildListWnd::ShowStatChanges(CBuildListEntryWnd* row)
{
    for (CMainResourcesEntryWnd* resourceRow : m_ResourceRows) {
        // Done before the early returns, so that choosing a tile-action row, which has no type,
        // also removes the comparison left by the row before it.
        resourceRow->SetCompareMode(false);
    }
    CCity* city = m_City.Get();
    CImprovementType* type = row != nullptr ? row->GetImprovementType() : nullptr;
    if (city == nullptr || type == nullptr) {
        return;
    }
    MakeScratchImprovement();
    CImprovement* scratch = m_Scratch.Get();
    if (scratch == nullptr) {
        return;
    }
    // The type goes on while the scratch improvement is unfinished and
    // belongs to no city, so that nothing of a finished building's change
    // (the city's and the player's modifiers, a zone of control) reaches
    // the world; it is then read as finished with its city-bound values
    // pointed at the city, and taken back at once. The city's lists never
    // hold it, and the random stream is put back.
    const platform::CCrtRandStateScope rules;
    scratch->SetConstructionCompleteFlag(0);
    scratch->SetOwnerCity(-1);
    scratch->SetImprovementType(type);
    scratch->SetConstructionCompleteFlag(1);
    scratch->SetOwnerCity(city->GetCityID());
    for (CMainResourcesEntryWnd* resourceRow : m_ResourceRows) {
        const CResourceType* resource = resourceRow->GetResourceType();
        if (resource == nullptr) {
            continue;
        }
        // The change the type brings, on the value the row shows: the two
        // breakdowns differ only by the candidate.
        const float before = CalcCityResourceBreakdown(city, resource, nullptr, nullptr);
        const float after = CalcCityResourceBreakdown(city, resource, nullptr, scratch);
        if (std::fabs(after - before) > STAT_CHANGE_EPSILON) {
            // The difference is added to the value on display, which comes from GetResourceValue
            // and not from the breakdown. A row showing 12 with breakdowns of 5 and 7.5 compares
            // against 14.5; showing the second breakdown itself would give 7.5.
            resourceRow->SetCompareValue(resourceRow->GetValue() + (after - before));
            resourceRow->SetCompareMode(true);
        }
    }
    // Leaves the scratch unfinished and without a city, the state in which the next candidate's
    // type must be set.
    scratch->SetConstructionCompleteFlag(0);
    scratch->SetOwnerCity(-1);
}

void CBuildListWnd::ClearPreview()
{
    if (CMainGameWnd* screen = GetMainGameWnd()) {
        screen->PreviewImprovement(nullptr);
    }
}

// Previews the type on the map, or clears the preview for a null type and for one the city already
// has standing.
void CBuildListWnd::SetPlacementImprovement(CImprovementType* type)
{
    CMainGameWnd* screen = GetMainGameWnd();
    if (screen == nullptr) {
        return;
    }
    SmartPtr<CImprovement> standing;
    if (type != nullptr && m_City) {
        standing.Attach(m_City->FindImprovementOfType(type, 1));
    }
    screen->PreviewImprovement(standing ? nullptr : type);
}

// Sizes the list to its rows within the room available and stands the panel on the container's
// bottom edge. With rows 60 high, 5 entries, a room of 250 and a design height of 120, the wanted
// 300 is cut to 250 and rounded down to 240, which is four whole rows. If the rest of the panel
// takes 280, the total is 520 and the top lies at bottom - 520.
void CBuildListWnd::FitToList()
{
    CCustomListBox* list = GetRowList();
    if (list == nullptr) {
        return;
    }
    // The panel stands in the main game window's left container, whose
    // foot is its bottom edge; the room for the list is what the container
    // leaves below the top tray. Without the window: the screen.
    int32_t bottom = 0;
    int32_t room = 0;
    int32_t top = 0;
    if (CMainGameWnd* screen = GetMainGameWnd(); screen != nullptr && screen->GetLeftPanelBand(top, bottom)) {
        room = bottom - top - m_NonListHeight;
    } else {
        const MWin* parent = GetParent();
        bottom = parent != nullptr ? int32_t(parent->GetHeight()) : int32_t(GetHeight());
        room = bottom - m_NonListHeight;
    }
    const int32_t rowHeight = std::max(1, list->GetRowHeight() > 0 ? list->GetRowHeight() : 1);
    const int32_t columns = 1;
    const int32_t rows = int32_t(list->GetEntryCount());
    int32_t height = rowHeight * (rows > 0 ? (rows - 1) / columns + 1 : 1);
    height = std::min(height, room);
    height = std::max(height, int32_t(list->GetDesignHeight()));
    // Rounding comes after both limits; a limit applied later could bring back a partly visible
    // row at the foot of the list.
    height = height / rowHeight * rowHeight;
    const int32_t total = m_NonListHeight + height;
    SetChildRect(list, list->GetWidth(), height, list->GetX(), list->GetY());
    SetRectAndRelayout(m_Width, total, GetX(), bottom - total);
    list->RefreshLayout(true);
}

void CBuildListWnd::OnRowSelected(CBuildListEntryWnd* row)
{
    if (row == nullptr) {
        if (GetControl(CONTROL_TITLE) != nullptr) {
            SetStaticText(CONTROL_TITLE, GetString("NothingSelected", 0, 0));
        }
        return;
    }
    if (row->IsDemolish()) {
        m_SelectedRow = nullptr;
        ClearPreview();
    } else if (!row->IsRowDisabled() && row != m_SelectedRow) {
        m_SelectedRow = row;
    }
    // Called for blocked rows as well, so the player can see what a type would change before the
    // city is able to build it.
    ShowStatChanges(row);
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, row->GetTitle().c_str());
    }
    // Enabled first and disabled again below for the rows that have no use for it: tile actions,
    // which start on selection, and blocked types.
    SetControlDisabled(CONTROL_BUILD, false, false);
    if (!row->IsSelected()) {
        return;
    }
    // Blocked rows are kept here too. The next Refresh then remembers their id, finds no buildable
    // row for it and clears the preview.
    m_SelectedRow = row;
    if (row->IsTileAction()) {
        StartTileAction(row);
        SetControlDisabled(CONTROL_BUILD, true, true);
        return;
    }
    if (!row->IsRowDisabled()) {
        SetPlacementImprovement(row->GetImprovementType());
    } else {
        ClearPreview();
        SetControlDisabled(CONTROL_BUILD, true, true);
    }
}

void CBuildListWnd::StartTileAction(CBuildListEntryWnd* row)
{
    if (row == nullptr || row->IsRowDisabled()) {
        return;
    }
    if (CMainGameWnd* screen = GetMainGameWnd()) {
        // The row goes along with the kind of action, so it must outlive the placement on the
        // screen's side or be replaced there; Refresh reuses the same two tile-action rows for
        // this reason instead of making new ones.
        screen->SetPlacementObject(row->IsDemolish() ? TILE_ACTION_DEMOLISH : TILE_ACTION_CLEAR_FOREST, row);
    }
}

// The double-click path: it queues at once, without the Build button. A tile-action row has no
// type, so here it only clears the preview and queues nothing.
void CBuildListWnd::OnRowActivated(CBuildListEntryWnd* row)
{
    if (row == nullptr) {
        return;
    }
    m_SelectedRow = row;
    CImprovementType* type = row->GetImprovementType();
    // Only an enabled row of the local player's city queues: a blocked row
    // shows what it would change, never more.
    if (row->IsRowDisabled()) {
        return;
    }
    SetPlacementImprovement(type);
    if (type != nullptr) {
        QueueImprovement(type);
    }
}

void CBuildListWnd::OnBuildPressed()
{
    CCustomListBox* list = GetRowList();
    // Takes the list's own selection and not m_SelectedRow, and tests the disabled state again
    // instead of relying on the button's state.
    auto* row = list != nullptr ? dynamic_cast<CBuildListEntryWnd*>(list->GetSelectedEntry()) : nullptr;
    if (row == nullptr || row->IsRowDisabled()) {
        return;
    }
    if (row->IsTileAction()) {
        StartTileAction(row);
        return;
    }
    QueueImprovement(row->GetImprovementType());
}

// Returns 1 when the request was accepted and 0 otherwise. The check for the local player's city
// sits here, so the button and the double click both pass through it.
int32_t CBuildListWnd::QueueImprovement(CImprovementType* type)
{
    CCity* city = m_City.Get();
    CWorld* world = GetWorld();
    if (type == nullptr || city == nullptr || world == nullptr || !IsLocalPlayersCity()) {
        return 0;
    }
    CTileFootprint footprint;
    int32_t replaced = -1;
    const int32_t placed = city->FindPlacement(type, &footprint, &replaced);
    // A type that needs a resource and replaces nothing goes to a hoard outside the city's queue,
    // or nowhere if no site is found. If FindPlacement reports something to replace, the same type
    // takes the city's queue below.
    if (type->RequiresResource() != 0 && replaced == -1) {
        int32_t x = -1;
        int32_t y = -1;
        if (!FindWildImprovementSite(*city, *type, x, y)) {
            return 0;
        }
        return world->PostBuildWildImprovement(city->GetOwnerPlayerId(), type, x, y, 0) != 0 ? 1 : 0;
    }
    CImprovementBuildInfo request(city->GetOwnerPlayerId(), type);
    // The request names the first tile of the footprint. When no placement was found it is still
    // sent, just without a tile.
    if (placed != 0 && footprint.GetNumTiles() > 0) {
        request.SetTile(footprint.GetTileX(0), footprint.GetTileY(0), footprint.GetQuarterData(0), 0);
    }
    return city->RequestQueueImprovement(type, request, 0, 0) != 0 ? 1 : 0;
}

void CBuildListWnd::GoToCity(bool forward)
{
    CCity* city = m_City.Get();
    const CPlayer* owner = OwnerOf(city);
    if (owner == nullptr) {
        return;
    }
    SmartPtr<CCity> other;
    other.Attach(forward ? owner->GetNextCity(city) : owner->GetPreviousCity(city));
    // An owner with a single city may get the same one back; stopping here avoids reopening the
    // panel for nothing.
    if (!other || other.Get() == city) {
        return;
    }
    // Cleared before the switch, so that a refresh for the other city does not look for the type
    // chosen in this one.
    m_SelectedRow = nullptr;
    other->PerformUIAction(CITY_ACTION_BUILD);
    SmartPtr<CImprovement> hub;
    hub.Attach(other->GetCityHub());
    if (CMainMapViewWindow* view = BuildListMapView(); view != nullptr && hub) {
        view->SelectObject(hub.Get(), 1, 0, 0);
    }
}

// Returns 1 for a message that ends here and 0 for one left to others. Mouse moves and clicks on
// the panel are swallowed. For button messages the low 16 bits hold the control's index.
intptr_t CBuildListWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t low = message & 0xFFFFu;
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case CCustomListBoxEntry::MSG_SELECTED: {
        CCustomListBox* list = GetRowList();
        // The pointer in data serves only as a membership test; the row acted on is the list's
        // current selection. Entries of the resource grid fail the test and are left alone.
        if (list == nullptr || reinterpret_cast<CCustomListBoxEntry*>(data) == nullptr ||
            list->IndexOfEntry(reinterpret_cast<CCustomListBoxEntry*>(data)) < 0) {
            return 0;
        }
        OnRowSelected(dynamic_cast<CBuildListEntryWnd*>(list->GetSelectedEntry()));
        GetGamePresentation().PlayPaperClickSound();
        return 1;
    }
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED: {
        CCustomListBox* list = GetRowList();
        auto* entry = reinterpret_cast<CCustomListBoxEntry*>(data);
        if (list == nullptr || entry == nullptr || list->IndexOfEntry(entry) < 0) {
            return 0;
        }
        OnRowActivated(dynamic_cast<CBuildListEntryWnd*>(entry));
        return 1;
    }
    case MWIN_BUTTON_CLICKED:
        switch (low) {
        case CONTROL_BUILD: OnBuildPressed(); return 1;
        case CONTROL_DONE:
            // Done goes through the map view, which manages city build mode; the panel hides
            // itself directly only when there is no map view.
            if (CMainMapViewWindow* view = BuildListMapView()) {
                view->UpdateCityBuildMode();
            } else {
                Hide();
            }
            return 1;
        case CONTROL_PREVIOUS_CITY: GoToCity(false); return 1;
        case CONTROL_NEXT_CITY: GoToCity(true); return 1;
        default: return 0;
        }
    default:
        return 0;
    }
}
