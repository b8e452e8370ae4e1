/*
 * Shows one city at a time by filling layout controls and three lists with rows borrowed from
 * pools the panel keeps. ShowCity is the way in: it empties everything, takes the new city, then
 * fills the header (with threat and queue) and the resources, so the fill steps rely on m_City
 * being set and on the lists having been emptied. A row dropped on the queue travels through
 * HandleMessage to GetDropTarget and RequestQueueMove, which only asks the city and leaves the
 * list alone. The lists hold plain pointers to the rows, so every path that deletes rows empties
 * the lists first. Controls are looked up at each use and may be null, in which case that part is
 * skipped.
 */
#include "game/Screens/MainResourcesSubWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardThreatLevelEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MainConstructionEntryWnd.h"
#include "game/Screens/MainImageScrollProgressEntryWnd.h"
#include "game/Screens/MainResourcesEntryWnd.h"
#include "game/Screens/MainTrainUnitEntryWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

namespace
{
// Serves both as the window name and as the string table of the population card's texts.
constexpr const char* RESOURCES_PANEL_NAME = "MainResourcesSubWnd";
// Indexed by EControl: entry n names the control with index n. The assertion below compares only
// the counts, so two swapped names would still compile and bind the wrong controls.
constexpr const char* RESOURCES_PANEL_CONTROL_NAMES[] = {
    "Main_Context_Detail_Subwnd",
    "Main_Context_Vitals_Name_Title",
    "Main_Context_Vitals_Name_Tint_Back",
    "Main_Context_Vitals_Crest_Image",
    "Main_Context_Vitals_Capital_Icon",
    "Main_Context_Detail_GridList",
    "Main_Context_Que_ScrollList_Back",
    "Main_Context_Vitals_Items_Back_Button",
    "Main_Context_Vitals_Items_Next_Button",
    "Main_Context_Vitals_ThreatLevel_Listgrid",
    "MainUI_City_Details_Context_Food_Slider",
    "MainUI_City_Details_Context_Pop_Slider",
    "City_Level_Title",
};
static_assert(sizeof(RESOURCES_PANEL_CONTROL_NAMES) / sizeof(RESOURCES_PANEL_CONTROL_NAMES[0]) ==
              CMainResourcesSubWnd::CONTROL_COUNT);
// The food bar's tint: yellow.
constexpr uint32_t FOOD_BAR_TINT = 0xFFFFFF00u;
// The queue entry kind whose id is looked up among the units in training. Any other kind is
// treated as an improvement.
constexpr int32_t KIND_TRAINING = 1;

// A plain pointer without ownership: the constructor sets it and the destructor clears it.
CMainResourcesSubWnd* g_MainResourcesSubWnd = nullptr;

// Decides whether queue rows can be dragged and whether a reorder may be asked for. The test for
// an id of 0 or more keeps a city with a negative owner id from matching a local player index that
// is negative too.
bool IsResourcesPanelLocalCity(const CCity* city)
{
    const CWorld* world = GetWorld();
    return city != nullptr && world != nullptr && city->GetOwnerPlayerId() >= 0 &&
           city->GetOwnerPlayerId() == world->LocalPlayerIndex;
}
} // namespace

CMainResourcesSubWnd* GetMainResourcesSubWnd()
{
    return g_MainResourcesSubWnd;
}

CMainResourcesSubWnd::CMainResourcesSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(RESOURCES_PANEL_NAME);
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(FLAG_SELF_CHANGING);
    g_MainResourcesSubWnd = this;
}

// The rows are deleted here, while the base part and its lists still exist, because the lists have
// to be emptied before their rows go. The global is cleared only if it still points at this panel,
// so a panel made later stays registered.
CMainResourcesSubWnd::~CMainResourcesSubWnd()
{
    Clear();
    DeletePooledRows();
    if (g_MainResourcesSubWnd == this) {
        g_MainResourcesSubWnd = nullptr;
    }
}

void CMainResourcesSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

// The layouts queued here and those awaited in PollResources must be the same set: one only
// awaited could hold the panel back, one only queued might be used before it is ready.
void CMainResourcesSubWnd::LoadResources()
{
    QueueExtraLayouts(m_ResourcesQueued,
                      {CMainResourcesEntryWnd::LAYOUT_FILE, CMainImageScrollProgressEntryWnd::LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

int CMainResourcesSubWnd::PollResources()
{
    if (!AreExtraLayoutsReady({CMainResourcesEntryWnd::LAYOUT_FILE, CMainImageScrollProgressEntryWnd::LAYOUT_FILE})) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

// The capital picture is set only while the first show is pending, and that state is read before
// the base handler runs.
void CMainResourcesSubWnd::OnFirstShow()
{
    if (IsFirstShowPending() && GetControl(CONTROL_CAPITAL) != nullptr) {
        SetPictureFrame(CONTROL_CAPITAL, FindPictureName(CAPITAL_PICTURE).c_str(), true);
    }
    classEditFieldWin::OnFirstShow();
}

// Clear lets go of the game objects first, then the rows themselves are deleted. The pools are
// left empty but usable: the next ShowCity makes new rows as it needs them.
void CMainResourcesSubWnd::ReleaseResources()
{
    Clear();
    DeletePooledRows();
    classEditFieldWin::ReleaseResources();
}

// The upper part of the message selects the case, and for a drop the low 16 bits give the index of
// the control it came through. Returning 1 consumes a message; returning 0 leaves it unhandled.
intptr_t CMainResourcesSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_BUTTON_CLICKED:
    case CCustomListBoxEntry::MSG_SELECTED:
        return 1;
    case MWIN_DRAG_DROP: {
        // The cast yields null when nothing is dragged or when the dragged window is not a
        // progress row; such a drop is left unhandled.
        auto* row = dynamic_cast<CMainImageScrollProgressEntryWnd*>(MWin::GetDraggedWindow());
        if (row == nullptr) {
            return 0;
        }
        // The point comes local to the window the drop was routed through:
        // the queue list when it was over it, else this panel.
        int32_t x = GetGuiPointX(data);
        int32_t y = GetGuiPointY(data);
        // An index outside the control range, or one whose control is absent, falls back to the
        // panel as the origin of the point. With the wrong origin the screen point would be
        // shifted and another row would be hit.
        const uint32_t index = message & 0xFFFFu;
        const MWin* origin = index < CONTROL_COUNT && GetControl(index) != nullptr ? GetControl(index) : this;
        origin->LocalToScreen(x, y);
        // The target is read before the row is put back, so it is the position under the pointer
        // at the moment of the drop.
        const int32_t target = GetDropTarget(x, y);
        // The row goes home: the queue shows the new order once the city's
        // event is applied.
        row->SetDragging(false, false);
        RequestQueueMove(row, target);
        return 1;
    }
    default:
        break;
    }
    // Remaining codes up to and including the button click stop here and do not reach the base
    // class; only higher codes are passed on.
    if (code <= MWIN_BUTTON_CLICKED) {
        return 0;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

// Also serves as the refresh: calling it with the city already shown rebuilds all of its content.
void CMainResourcesSubWnd::ShowCity(CCity* city)
{
    // Clear drops the panel's own reference. When the caller passes the city already shown, that
    // could be the last one, so this extra reference keeps the city alive until m_City takes it
    // again.
    SmartPtr<CCity> held(city);
    Clear();
    m_City = held;
    if (city == nullptr) {
        return;
    }
    FillHeader();
    FillResources();
}

// Empties the panel but keeps the pooled rows for reuse. It can run at any time, even without
// controls, since each list and the crest are tested first.
void CMainResourcesSubWnd::Clear()
{
    m_City.Reset();
    for (CCustomListBox* list : {GetResourceList(), GetQueueList(), GetThreatList()}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    // The resource rows are handed out in order from this index, so it goes back to 0 together
    // with the emptied list.
    m_NextResourceRow = 0;
    if (CMedallionBox* crest = GetCrest()) {
        crest->ClearImage();
    }
    // The pooled rows hold the game's objects: a game that ends must find
    // none of them held here.
    for (CMainResourcesEntryWnd* row : m_ResourceRows) {
        row->ReleaseEntry();
    }
    for (CMainTrainUnitEntryWnd* row : m_TrainingRows) {
        row->ReleaseEntry();
    }
    for (CMainConstructionEntryWnd* row : m_ConstructionRows) {
        row->ReleaseEntry();
    }
}

// Walks the queue in order and adds one row per entry, so row index and queue position agree as
// long as no entry is skipped. GetDropTarget and RequestQueueMove rely on that match.
void CMainResourcesSubWnd::RebuildQueue(CCity* city)
{
    CCityBuildingManager* queue = city != nullptr ? city->GetBuildingManager() : nullptr;
    CCustomListBox* list = GetQueueList();
    if (list == nullptr || queue == nullptr) {
        return;
    }
    // Taking the rows out of the list is what makes them available again: the Acquire methods
    // reuse rows that the list does not hold.
    list->RemoveAllEntries();
    // Only the owner reorders its queue: another player's rows stay put.
    const bool draggable = IsResourcesPanelLocalCity(city);
    const int32_t count = queue->GetQueueEntryCount();
    for (int32_t position = 0; position < count; ++position) {
        const int32_t kind = queue->GetQueueEntryKind(position);
        const int32_t id = queue->GetQueueEntryIndex(position);
        CMainImageScrollProgressEntryWnd* row = nullptr;
        if (kind == KIND_TRAINING) {
            SmartPtr<CUnitInTraining> training;
            training.Attach(queue->GetUnitInTraining(id));
            // An entry whose object cannot be found gets no row, and the test comes before a
            // pooled row is taken.
            if (training.Get() == nullptr) {
                continue;
            }
            CMainTrainUnitEntryWnd* trainingRow = AcquireTrainingRow();
            if (trainingRow == nullptr) {
                continue;
            }
            trainingRow->Setup(list, training.Get(), city);
            row = trainingRow;
        } else {
            SmartPtr<CImprovement> improvement;
            improvement.Attach(queue->GetQueuedImprovement(id, 1));
            if (improvement.Get() == nullptr) {
                continue;
            }
            CMainConstructionEntryWnd* constructionRow = AcquireConstructionRow();
            if (constructionRow == nullptr) {
                continue;
            }
            // A pooled row is bound to the list again on each use, since RequestQueueMove later
            // compares its owner list with the queue list.
            constructionRow->SetOwnerList(list);
            constructionRow->SetParent(list);
            constructionRow->SetImprovement(improvement.Get(), queue->GetTurnsBeforeEntry(kind, id));
            row = constructionRow;
        }
        // Set on each rebuild, because a pooled row may last have shown a city with the other
        // setting.
        row->SetDragEnabled(draggable);
        list->AddEntry(row, 0, false);
    }
    list->LayoutRows();
}

// The generic card made in FillResources has this panel as its subject and gets its rows here,
// from the city shown at the time of the call. Without a city no row is added.
void CMainResourcesSubWnd::SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    AppendPopulationRows(window, listGrid, m_City.Get());
}

// With three rows, a drop on the second gives 1 and a drop beside them all gives 3, one past the
// last index. Without a list the answer is 0.
int32_t CMainResourcesSubWnd::GetDropTarget(int32_t screenX, int32_t screenY)
{
    CCustomListBox* list = GetQueueList();
    if (list == nullptr) {
        return 0;
    }
    CCustomListBoxEntry* under = list->EntryAtPoint(screenX, screenY);
    const int32_t index = under != nullptr ? list->IndexOfEntry(under) : -1;
    return index >= 0 ? index : int32_t(list->GetEntryCount());
}

// Finds the row's present position by the object it shows, not by its index in the list, since the
// queue may have changed since the list was built. A return of 0 means that nothing was sent or
// that the city's request itself answered 0.
int32_t CMainResourcesSubWnd::RequestQueueMove(CMainImageScrollProgressEntryWnd* row, int32_t target)
{
    CCity* city = m_City.Get();
    if (row == nullptr || city == nullptr || row->GetOwnerList() != GetQueueList() || !IsResourcesPanelLocalCity(city)) {
        return 0;
    }
    CCityBuildingManager* queue = city->GetBuildingManager();
    if (queue == nullptr) {
        return 0;
    }
    // The row's place in the order: the training or improvement it shows.
    int32_t from = -1;
    // The loop stops at the first match, when from is no longer negative.
    for (int32_t position = 0; position < queue->GetQueueEntryCount() && from < 0; ++position) {
        const int32_t kind = queue->GetQueueEntryKind(position);
        const int32_t id = queue->GetQueueEntryIndex(position);
        if (const auto* training = dynamic_cast<const CMainTrainUnitEntryWnd*>(row)) {
            // Both the kind and the id must agree, because ids are looked up separately for each
            // kind and a training and an improvement may share a number.
            if (kind == KIND_TRAINING && city->GetTrainingQueueIndex(training->GetTraining()) == id) {
                from = position;
            }
        } else if (const auto* construction = dynamic_cast<const CMainConstructionEntryWnd*>(row)) {
            SmartPtr<CImprovement> queued;
            queued.Attach(queue->GetQueuedImprovement(id, 1));
            if (kind != KIND_TRAINING && queued.Get() != nullptr && queued.Get() == construction->GetImprovement()) {
                from = position;
            }
        }
    }
    if (from < 0) {
        EchoDebugMessage("WARNING: CMainResourcesSubWnd: the dropped row is no entry of the queue of %s; nothing "
                         "asked",
                         city->GetCityName().c_str());
        return 0;
    }
    // A row dropped on its own place changes nothing, so no request is sent.
    if (from == target) {
        return 0;
    }
    return city->RequestMoveQueueEntry(from, target);
}

// Static, with the city as a parameter, so the same rows can be built for a card that does not
// belong to this panel. Each row is optional: when the window supplies none, that row is left out
// and the rest still follow.
void CMainResourcesSubWnd::AppendPopulationRows(CInfoCardWnd* window, CCustomListGrid* listGrid, CCity* city)
{
    if (window == nullptr || listGrid == nullptr || city == nullptr) {
        return;
    }
    const int64_t population = int64_t(city->GetPopulation());
    const int64_t next = int64_t(city->GetNextLevelPopulation());
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType("Population"));
    // A 64-bit number takes at most 20 characters with its sign, so 32 bytes are enough.
    char number[32];
    std::snprintf(number, sizeof(number), "%" PRId64, population);
    if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(LargeSingleStat)) {
        SetInfoCardRowTexts(row, type ? type->GetIcon().c_str() : "", type ? type->GetDisplayName().c_str() : "",
                            number);
        listGrid->AddEntry(row, 0, false);
    }
    if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(DividerLine)) {
        listGrid->AddEntry(row, 0, false);
    }
    std::string toNext;
    // A next-level population of 0 or less means that there is no further level. Otherwise, with
    // population 7, next 10 and level 4, the text receives 3 (still missing) and 5 (the level
    // reached then).
    if (next > 0) {
        toNext = FormatScreenTextOrBare(
            "CMainResourcesSubWnd: Tooltip_PopToNextLevel",
            GetTableString(RESOURCES_PANEL_NAME, "Tooltip_PopToNextLevel", 0, 0),
            {SFormatArg::Int(next - population), SFormatArg::Int(int64_t(city->GetLevel()) + 1)});
    } else {
        const char* max = GetTableString(RESOURCES_PANEL_NAME, "Tooltip_MaxLevel", 0, 0);
        toNext = max != nullptr ? max : "";
    }
    const std::string cap = FormatScreenTextOrBare(
        "CMainResourcesSubWnd: Tooltip_PopCap", GetTableString(RESOURCES_PANEL_NAME, "Tooltip_PopCap", 0, 0),
        {SFormatArg::Int(int64_t(city->GetResourceHarvest("Food")))});
    // The cast gives both pointers the type pointer to const string; without it the braced list
    // would have two different element types and the loop would not compile.
    for (const std::string* text : {static_cast<const std::string*>(&toNext), &cap}) {
        if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(Text)) {
            row->SetText(text->c_str());
            listGrid->AddEntry(row, 0, false);
        }
    }
}

CCustomListBox* CMainResourcesSubWnd::GetResourceList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_RESOURCE_LIST));
}

CCustomListBox* CMainResourcesSubWnd::GetQueueList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_QUEUE_LIST));
}

CCustomListBox* CMainResourcesSubWnd::GetThreatList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_THREAT_LIST));
}

// ---- Private ----

CMedallionBox* CMainResourcesSubWnd::GetCrest() const
{
    return dynamic_cast<CMedallionBox*>(GetControl(CONTROL_CREST));
}

// Runs its body once. The order matters: the control names and the medallion type are registered
// before the controls are created from the layout, and the lists and crest are configured only
// after that.
void CMainResourcesSubWnd::SetupControls()
{
    if (m_ControlsMade) {
        return;
    }
    m_ControlsMade = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(RESOURCES_PANEL_CONTROL_NAMES[index], index);
    }
    // The layout is loaded here only if the panel does not have one yet.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // GetCrest casts the control to CMedallionBox, so the type has to be known when the layout's
    // controls are created.
    CMedallionBox::RegisterUserType();
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CMainResourcesSubWnd", RESOURCES_PANEL_CONTROL_NAMES, CONTROL_COUNT, "what it shows is left out");
    RouteButtonMessagesToSelf();
    if (CCustomListBox* resources = GetResourceList()) {
        // The rows belong to the panel's pools. A list that owned its entries would delete them
        // too, and the pools would be left with dangling pointers.
        resources->SetOwnsEntries(false);
    }
    if (CCustomListBox* threat = GetThreatList()) {
        threat->SetOwnsEntries(false);
    }
    if (CCustomListBox* queue = GetQueueList()) {
        queue->SetHorizontal(true);
        queue->SetOwnsEntries(false);
        queue->SetHoverTracking(true);
        // The two buttons are tied to the list with opposite steps, -1 for back and 1 for next.
        queue->AddLinkedControl(GetControl(CONTROL_QUEUE_BACK), -1);
        queue->AddLinkedControl(GetControl(CONTROL_QUEUE_NEXT), 1);
        // Drops on the list come here, wherever the list sits in the layout.
        queue->SetOwner(this);
    }
    if (CMedallionBox* crest = GetCrest()) {
        crest->Initialize();
    }
    if (GetControl(CONTROL_CAPITAL) != nullptr) {
        SetControlToolTipText(CONTROL_CAPITAL, GetTableString("General", "CapitalCity", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    SetControlMouseTransparent(CONTROL_NAME, true, false);
    // Comes last because it touches the lists and the crest set up above; the panel starts out
    // empty.
    Clear();
}

// Fills whatever controls exist from the city and its owner, then hands over to FillThreat and
// RebuildQueue. The owner may be null.
void CMainResourcesSubWnd::FillHeader()
{
    CCity* city = m_City.Get();
    if (city == nullptr) {
        return;
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, city->GetCityName().c_str());
    }
    const CPlayer* owner = city->GetOwnerPlayer();
    if (owner != nullptr && GetControl(CONTROL_NAME_TINT) != nullptr) {
        SetControlTintColor(CONTROL_NAME_TINT, owner->GetDisplayColor(0), false);
    }
    if (CMedallionBox* crest = GetCrest()) {
        SmartPtr<CLogoType> logo;
        if (owner != nullptr) {
            logo.Attach(owner->GetLogoType());
        }
        // The crest is hidden when the city has no owner or the owner has no logo, and shown again
        // for the next city that has one.
        HideControl(CONTROL_CREST, !logo, false);
        if (logo) {
            crest->SetMedallion(logo.Get());
            const char* faction = owner->GetFactionDisplayName();
            crest->SetToolTipText(faction != nullptr ? faction : "", TOOLTIP_WINDOW_BASIC);
        }
    }
    if (GetControl(CONTROL_CAPITAL) != nullptr) {
        HideControl(CONTROL_CAPITAL, !city->IsCapital(), false);
    }
    FillThreat();
    RebuildQueue(city);
}

// One row is made at first use and then reused. It is added without emptying the list here, so the
// caller must have run Clear first, as ShowCity does; otherwise the same row would be added twice.
void CMainResourcesSubWnd::FillThreat()
{
    CCity* city = m_City.Get();
    CCustomListBox* list = GetThreatList();
    if (list == nullptr || city == nullptr) {
        return;
    }
    if (m_ThreatRow == nullptr) {
        m_ThreatRow = new CInfoCardThreatLevelEntryWnd(list);
    }
    // The garrison's strength read against the threat levels: the shield in
    // the level's colour, the level's name in its tooltip.
    m_ThreatRow->SetThreatValue(city->GetDefenseStrength());
    m_ThreatRow->UpdateShieldToolTip();
    list->AddEntry(m_ThreatRow, 0, false);
    list->LayoutRows();
}

// Adds the four resource rows, then sets the bars, their tooltips and the level text. Without the
// resource list none of this happens, the bars included.
void CMainResourcesSubWnd::FillResources()
{
    CCity* city = m_City.Get();
    CCustomListBox* list = GetResourceList();
    if (list == nullptr || city == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    m_NextResourceRow = 0;
    AddResourceRow("Gold", "");
    AddResourceRow("Prestige", "");
    // Research is the one row with a title of its own; an empty title keeps the resource's name.
    AddResourceRow("Research", GetString("Research", 0, 0));
    AddResourceRow("Production", "");

    const int32_t population = int32_t(city->GetPopulation());
    const int32_t next = int32_t(city->GetNextLevelPopulation());
    if (GetControl(CONTROL_POPULATION_BAR) != nullptr) {
        // A next-level population of 0 marks the highest level, shown as a full bar, 1 of 1. Below
        // it the value is capped: population 7 with next 10 gives 7 of 10, and 12 gives 10 of 10.
        if (next == 0) {
            SetControlValueAndRange(CONTROL_POPULATION_BAR, 1, 1, 0);
        } else {
            SetControlValueAndRange(CONTROL_POPULATION_BAR, std::min(population, next), next, 0);
        }
    }
    if (GetControl(CONTROL_FOOD_BAR) != nullptr) {
        const int32_t food = int32_t(city->GetResourceHarvest("Food"));
        // The food harvest is held between 0 and the next level's population: with next 10, a
        // harvest of 14 shows 10 of 10 and one of -2 shows 0 of 10. At the highest level next is
        // 0, and the lower limit of 1 keeps the range from being empty.
        SetControlValueAndRange(CONTROL_FOOD_BAR, std::max(0, std::min(next, food)), std::max(next, 1), 0);
        SetControlTintColor(CONTROL_FOOD_BAR, FOOD_BAR_TINT, false);
    }
    std::string capText;
    if (next == 0) {
        const char* max = GetTableString("MainCityDetailsSubwnd", "Tooltip_Pop_Max_Level", 0, 0);
        capText = max != nullptr ? max : "";
    } else {
        capText = FormatScreenTextOrBare("CMainResourcesSubWnd: Tooltip_Pop_Cap",
                                         GetTableString("MainCityDetailsSubwnd", "Tooltip_Pop_Cap", 0, 0),
                                         {SFormatArg::Int(population), SFormatArg::Int(next)});
    }
    // The same text becomes the panel's own text and the food bar's tooltip.
    SetText(capText.c_str());
    if (GetControl(CONTROL_FOOD_BAR) != nullptr) {
        SetControlToolTipText(CONTROL_FOOD_BAR, capText.c_str(), TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_POPULATION_BAR) != nullptr) {
        // The card is made once and kept across cities. It needs no update when the city changes,
        // as it asks the panel for its rows.
        if (!m_PopulationCard) {
            m_PopulationCard = SmartPtr<CGenericInfoCard>(new CGenericInfoCard(this, 0, 1));
        }
        SetControlToolTip(CONTROL_POPULATION_BAR, m_PopulationCard.Get());
        if (const CPlayer* owner = city->GetOwnerPlayer()) {
            SetControlTintColor(CONTROL_POPULATION_BAR, owner->GetDisplayColor(0), false);
        }
    }
    if (GetControl(CONTROL_LEVEL) != nullptr) {
        const char* level = GetTableString("MainDetailsSubWnd", "Level", 0, 0);
        char text[96];
        std::snprintf(text, sizeof(text), "%s %" PRId32, level != nullptr ? level : "", city->GetLevel());
        SetStaticText(CONTROL_LEVEL, text);
    }
    list->LayoutRows();
}

// Takes the next pooled row, or makes one when all are in use, so the pool grows to the largest
// number of rows shown and no further. An unknown resource name adds no row and uses up none.
void CMainResourcesSubWnd::AddResourceRow(const char* resourceName, const char* title)
{
    CCity* city = m_City.Get();
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(resourceName));
    CCustomListBox* list = GetResourceList();
    if (list == nullptr || city == nullptr || !type) {
        return;
    }
    const bool population = std::string(resourceName) == "Population";
    const float value = population ? city->GetPopulation() : city->GetResourceValue(resourceName, nullptr);
    if (m_NextResourceRow >= m_ResourceRows.size()) {
        m_ResourceRows.push_back(new CMainResourcesEntryWnd(list, -1));
    }
    CMainResourcesEntryWnd* row = m_ResourceRows[m_NextResourceRow++];
    // SetResource drops any custom title the pooled row had, so the title must be set after it.
    row->SetResource(type.Get(), value, city, city->GetStoredResourceOfType(type->GetType().c_str()), population);
    if (title != nullptr && title[0] != '\0') {
        row->SetTitle(title);
    }
    list->AddEntry(row, 0, false);
}

// Returns the first pooled row that is not in the queue list, else a new one. The queue list must
// exist, which RebuildQueue checks. The caller has to add the row before asking again, or it would
// get the same row twice.
CMainTrainUnitEntryWnd* CMainResourcesSubWnd::AcquireTrainingRow()
{
    CCustomListBox* list = GetQueueList();
    for (CMainTrainUnitEntryWnd* row : m_TrainingRows) {
        // A row being dragged is passed over even if the list does not hold it, so that a rebuild
        // during the drag does not give it another entry's content.
        if (list->IndexOfEntry(row) < 0 && row != MWin::GetDraggedWindow()) {
            return row;
        }
    }
    m_TrainingRows.push_back(new CMainTrainUnitEntryWnd(list, nullptr, nullptr));
    return m_TrainingRows.back();
}

// Same rule as for the training rows, with a pool of its own because the two row types are filled
// differently.
CMainConstructionEntryWnd* CMainResourcesSubWnd::AcquireConstructionRow()
{
    CCustomListBox* list = GetQueueList();
    for (CMainConstructionEntryWnd* row : m_ConstructionRows) {
        if (list->IndexOfEntry(row) < 0 && row != MWin::GetDraggedWindow()) {
            return row;
        }
    }
    m_ConstructionRows.push_back(new CMainConstructionEntryWnd(list, nullptr, 0));
    return m_ConstructionRows.back();
}

// Deletion goes in a fixed order: end a drag, empty the lists, then delete the rows. All pointers
// and the index are reset, so a second call finds nothing to delete.
void CMainResourcesSubWnd::DeletePooledRows()
{
    // A row out on a drag goes home first, or the root would keep a
    // pointer to it.
    if (auto* dragged = dynamic_cast<CCustomListBoxEntry*>(MWin::GetDraggedWindow())) {
        // The dragged window may belong to some other list; only a row from these two pools has
        // its drag ended here. Resource and threat rows are not looked for.
        const bool ours =
            std::find(m_TrainingRows.begin(), m_TrainingRows.end(), dragged) != m_TrainingRows.end() ||
            std::find(m_ConstructionRows.begin(), m_ConstructionRows.end(), dragged) != m_ConstructionRows.end();
        if (ours) {
            dragged->SetDragging(false, true);
        }
    }
    // The lists borrow the rows and would otherwise keep pointers to deleted windows. A list that
    // no longer exists comes back null and is skipped.
    for (CCustomListBox* list : {GetResourceList(), GetQueueList(), GetThreatList()}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    for (CMainResourcesEntryWnd* row : m_ResourceRows) {
        delete row;
    }
    m_ResourceRows.clear();
    m_NextResourceRow = 0;
    for (CMainTrainUnitEntryWnd* row : m_TrainingRows) {
        delete row;
    }
    m_TrainingRows.clear();
    for (CMainConstructionEntryWnd* row : m_ConstructionRows) {
        delete row;
    }
    m_ConstructionRows.clear();
    delete m_ThreatRow;
    m_ThreatRow = nullptr;
    if (m_PopulationCard) {
        // The population bar was given this card as its tooltip and may outlast this reference.
        // Detaching first keeps the card from calling back into a panel that is gone.
        m_PopulationCard->DetachSubject();
        m_PopulationCard.Reset();
    }
}
