/*
 * Fills a list window with what each unit, city and treaty of the local player adds to or takes
 * from the gold per turn, grouped under foldable headers, with a total below. Show does the whole
 * build: it empties the list, restores the group filter, adds the three groups, then compares the
 * sum of their parts with the player's own figure. The rows are rebuilt from scratch each time, so
 * the fold state lives outside them, in m_ShownGroups for groups and m_UnfoldedUnits for armies.
 * Both must be read from the list before the rows and the filter are cleared.
 */
#include "game/Screens/EconomyLedgerWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/Treaty.h"
#include "game/Screens/EconomyLedgerEntries.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
// Position is control id: Initialize registers each name under its index, so the order here has to
// match the window's CONTROL_ values.
constexpr const char* ECONOMY_CONTROL_NAMES[CEconomyLedgerWnd::CONTROL_COUNT] = {
    "Economic_Filter_Button_1", "Economic_Filter_Button_3", "Economic_Filter_Button_4", "Economic_Filter_Button_5",
    "Economic_List_Back",       "Economic_Totals_Title",    "Economic_Totals_Value",
};
constexpr const char* ECONOMY_UNITS_PICTURE = "EconomyLedger_Units.png";
constexpr const char* ECONOMY_CITIES_PICTURE = "EconomyLedger_Cities.png";
constexpr const char* ECONOMY_TREATIES_PICTURE = "EconomyLedger_Treaties.png";
// The treaty values that pay or cost gold each turn, in the order listed.
constexpr const char* ECONOMY_TREATY_VALUES[] = {"IncomeBonus", "TributeFromOthers", "TributeToOthers"};
// A difference below this between the realm's figure and the rows' sum is
// rounding, not a missing contribution.
constexpr float ECONOMY_TOTAL_TOLERANCE = 0.05f;

// Shared by every instance and taken once, from the first window whose totals control exists;
// until then it stays opaque white.
uint32_t g_EconomyTotalsColour = 0xFFFFFFFFu;
bool g_EconomyTotalsColourKept = false;

bool EconomyContainsGroup(const std::vector<uint32_t>& groups, uint32_t group)
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}
} // namespace

CEconomyLedgerWnd::CEconomyLedgerWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    m_ShownGroups.clear();
    m_UnfoldedUnits.clear();
}

CEconomyLedgerWnd::~CEconomyLedgerWnd() = default;

// Reached from both PollResources and SetMessageData, whichever comes first; later calls return at
// once. The names have to be registered before the controls are created from the layout.
void CEconomyLedgerWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(ECONOMY_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CEconomyLedgerWnd", ECONOMY_CONTROL_NAMES, CONTROL_COUNT);
    const char* captions[] = {"SubjectTitle", "DescriptionTitle", "ActionTitle"};
    for (uint32_t index = 0; index < 3; ++index) {
        // Captions go to controls 0 to 2 only. A missing text gives an empty caption rather than a
        // null pointer.
        if (GetControl(index) != nullptr) {
            const char* text = GetString(captions[index], 0, 0);
            SetButtonText(index, text != nullptr ? text : "");
        }
    }
    // Null when the control is missing or of another type, which is why the other methods test
    // m_List before using it.
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    // Read here, before ShowTotal can put the loss colour on this control; a later read could keep
    // red as the normal colour.
    if (const MWin* total = GetControl(CONTROL_TOTALS_VALUE); total != nullptr && !g_EconomyTotalsColourKept) {
        g_EconomyTotalsColour = total->GetTextColor();
        g_EconomyTotalsColourKept = true;
    }
    classEditFieldWin::Initialize();
}

void CEconomyLedgerWnd::Hide(bool notifyParent)
{
    // Only a visible window saves its state. A second Hide would otherwise read the filter that
    // RemoveRows has just emptied and forget which groups were open. Unfolded armies are dropped
    // on purpose here, so they come back folded at the next opening, while groups keep their
    // state.
    if (!IsHidden(false)) {
        SaveShownGroups();
        m_UnfoldedUnits.clear();
        RemoveRows();
    }
    classEditFieldWin::Hide(notifyParent);
}

void CEconomyLedgerWnd::Show()
{
    classEditFieldWin::Show();
    m_Resource = "Gold";
    if (GetControl(CONTROL_TOTALS_TITLE) != nullptr) {
        const char* display = GetResourceTypeDisplayNameByType(m_Resource.c_str());
        const std::string title = FormatScreenTextOrBare("CEconomyLedgerWnd: TotalTitle", GetString("TotalTitle", 0, 0),
                                                         {SFormatArg::Text(display != nullptr ? display : "Gold")});
        SetStaticText(CONTROL_TOTALS_TITLE, title.c_str());
    }
    // The Add...Group methods accumulate into this, so it has to start at zero for each build.
    m_EntriesSum = 0.0f;
    if (m_List != nullptr && GetWorld() != nullptr) {
        RemoveRows();
        // RemoveRows cleared the filter along with the rows, so the remembered groups go back in
        // before the new rows are filtered.
        for (uint32_t group : m_ShownGroups) {
            m_List->AddFilterValue(group, false);
        }
        FillGroups();
    }
    ShowTotal();
}

void CEconomyLedgerWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutsQueued, {CEconomyLedgerHeaderEntryWnd::LAYOUT_FILE,
                                           CEconomyLedgerItemEntryWnd::LAYOUT_FILE,
                                           CEconomyLedgerSubItemEntryWnd::LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

int CEconomyLedgerWnd::PollResources()
{
    // Answers 0 until the three row layouts are in, so that no row is built before its layout has
    // arrived.
    if (!AreExtraLayoutsReady({CEconomyLedgerHeaderEntryWnd::LAYOUT_FILE, CEconomyLedgerItemEntryWnd::LAYOUT_FILE,
                               CEconomyLedgerSubItemEntryWnd::LAYOUT_FILE})) {
        return 0;
    }
    // The controls are made once the layout is in: the base answers 0
    // without them.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CEconomyLedgerWnd::SetMessageData(CMessageData* data)
{
    if (data != nullptr && !IsInitialized()) {
        Initialize();
    }
}

void CEconomyLedgerWnd::OnFirstShow()
{
    // Starts with everything unfolded. GROUP_HEADERS belongs in the set too, since the headers are
    // filtered by that key like other rows. The test keeps a repeated call from adding the groups
    // twice.
    if (IsFirstShowPending()) {
        for (uint32_t group : {GROUP_HEADERS, GROUP_UNITS, GROUP_CITIES, GROUP_TREATIES}) {
            m_ShownGroups.push_back(group);
        }
    }
    classEditFieldWin::OnFirstShow();
}

void CEconomyLedgerWnd::ReleaseResources()
{
    RemoveRows();
    classEditFieldWin::ReleaseResources();
}

intptr_t CEconomyLedgerWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_MOUSE_MOVE || code == MWIN_LEFT_CLICK || code == MWIN_RIGHT_CLICK) {
        return 1;
    }
    if (code == CCustomListBox::MSG_ROW_CLICKED) {
        // Rows carry actions, not a selection.
        if (m_List != nullptr) {
            m_List->ClearSelection();
        }
        return 1;
    }
    return 0;
}

// Refreshes the rows while keeping what is unfolded. The state is gathered first because Show
// discards the rows it is read from.
void CEconomyLedgerWnd::Rebuild()
{
    if (m_List != nullptr) {
        SaveShownGroups();
        m_UnfoldedUnits.clear();
        for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
            auto* row = dynamic_cast<CEconomyLedgerBaseEntryWnd*>(m_List->GetEntry(index));
            // Headers and city rows answer -1 and are left out, so only armies are remembered by
            // unit id; group folding is already covered by the saved filter.
            if (row != nullptr && row->IsExpanded() && row->GetExpandKey() != -1) {
                m_UnfoldedUnits.push_back(row->GetExpandKey());
            }
        }
    }
    Show();
}

CCustomListBox* CEconomyLedgerWnd::GetListBox() const
{
    return m_List;
}

uint32_t CEconomyLedgerWnd::GetTotalsColour()
{
    return g_EconomyTotalsColour;
}

// The world and the local player are checked here once; the three methods below use both unchecked
// and rely on being called from here. Filtering and layout run once, after all rows are in.
void CEconomyLedgerWnd::FillGroups()
{
    CWorld* world = GetWorld();
    if (world != nullptr && world->GetLocalPlayer() != nullptr) {
        AddUnitGroup();
        AddCityGroup();
        AddTreatyGroup();
    }
    m_List->ApplyFilter();
    m_List->LayoutRows();
}

void CEconomyLedgerWnd::AddUnitGroup()
{
    CPlayer* player = GetWorld()->GetLocalPlayer();
    auto* header = new (std::nothrow) CEconomyLedgerHeaderEntryWnd(
        m_List, GROUP_UNITS, EconomyContainsGroup(m_ShownGroups, GROUP_UNITS), GetString("UnitsHeaderTitle", 0, 0),
        GetString("UnitsHeaderDescription", 0, 0), ECONOMY_UNITS_PICTURE);
    if (header == nullptr) {
        return;
    }
    // Added before its rows so that it stands above them; its subtotal is only known after the
    // loop and is set then.
    m_List->AddEntry(header, GROUP_HEADERS, false);
    std::vector<CUnit*> units;
    player->CollectUnitsNotInArmy(units);
    float sum = 0.0f;
    bool anyRow = false;
    for (CUnit* unit : units) {
        SmartPtr<CUnit> hold;
        hold.Attach(unit);
        const float own = GetEconomyLedgerUnitPart(*unit, m_Resource.c_str());
        float part = own;
        // Tracked apart from the sum, because parts can cancel out: a leader at +2 with a member
        // at -2 gives 0, yet the army still gets a row. Only a unit whose own part and members'
        // parts are all zero is skipped.
        bool nonZero = own != 0.0f;
        for (uint32_t index = 0; index < unit->GetArmyMemberCount(); ++index) {
            SmartPtr<CUnit> member;
            member.Attach(unit->GetArmyMember(index));
            if (member && !member->IsDestroyed()) {
                const float memberPart = GetEconomyLedgerUnitPart(*member, m_Resource.c_str());
                part += memberPart;
                nonZero = nonZero || memberPart != 0.0f;
            }
        }
        // Counted before the checks that may skip the row, so a row that could not be allocated
        // doesn't change the subtotal.
        sum += part;
        if (!nonZero) {
            continue;
        }
        auto* row = new (std::nothrow) CEconomyLedgerItemEntryWnd(m_List);
        if (row == nullptr) {
            continue;
        }
        row->SetUnit(unit, part, m_Resource.c_str());
        m_List->AddEntry(row, GROUP_UNITS, false);
        anyRow = true;
        // Unfolding inserts the members right below the row, so the row must already be in the
        // list.
        if (std::find(m_UnfoldedUnits.begin(), m_UnfoldedUnits.end(), row->GetUnitId()) != m_UnfoldedUnits.end()) {
            row->ToggleExpanded();
        }
    }
    header->SetValue(sum);
    // With no rows to show, the header moves to a key outside the groups that OnFirstShow turns
    // on.
    if (!anyRow) {
        header->SetFilterKey(GROUP_HIDDEN);
    }
    m_EntriesSum += sum;
}

// Works like the unit group, except that a city with a value of zero still gets its row.
void CEconomyLedgerWnd::AddCityGroup()
{
    CPlayer* player = GetWorld()->GetLocalPlayer();
    auto* header = new (std::nothrow) CEconomyLedgerHeaderEntryWnd(
        m_List, GROUP_CITIES, EconomyContainsGroup(m_ShownGroups, GROUP_CITIES), GetString("CitiesHeaderTitle", 0, 0),
        GetString("CitiesHeaderDescription", 0, 0), ECONOMY_CITIES_PICTURE);
    if (header == nullptr) {
        return;
    }
    m_List->AddEntry(header, GROUP_HEADERS, false);
    float sum = 0.0f;
    bool anyRow = false;
    for (CCity* city : player->HoldCities()) {
        SmartPtr<CCity> hold;
        hold.Attach(city);
        const float value = city->GetResourceValue(m_Resource.c_str(), nullptr);
        sum += value;
        auto* row = new (std::nothrow) CEconomyLedgerItemEntryWnd(m_List);
        if (row == nullptr) {
            continue;
        }
        row->SetCity(city, value, m_Resource.c_str());
        m_List->AddEntry(row, GROUP_CITIES, false);
        anyRow = true;
    }
    header->SetValue(sum);
    if (!anyRow) {
        header->SetFilterKey(GROUP_HIDDEN);
    }
    m_EntriesSum += sum;
}

void CEconomyLedgerWnd::AddTreatyGroup()
{
    CPlayer* player = GetWorld()->GetLocalPlayer();
    std::vector<CTreaty*> treaties;
    for (const char* value : ECONOMY_TREATY_VALUES) {
        player->GetTreatiesByValueName(value, treaties);
    }
    // Without treaties there is no header at all, so none has to be hidden afterwards.
    if (treaties.empty()) {
        return;
    }
    auto* header = new (std::nothrow) CEconomyLedgerHeaderEntryWnd(
        m_List, GROUP_TREATIES, EconomyContainsGroup(m_ShownGroups, GROUP_TREATIES),
        GetString("TreatiesHeaderTitle", 0, 0), GetString("TreatiesHeaderDescription", 0, 0),
        ECONOMY_TREATIES_PICTURE);
    // A header that could not be allocated doesn't stop this group: the rows and the sum are still
    // added.
    if (header != nullptr) {
        m_List->AddEntry(header, GROUP_HEADERS, false);
    }
    float sum = 0.0f;
    for (CTreaty* treaty : treaties) {
        const float value = treaty->GetTurnValue();
        sum += value;
        if (auto* row = new (std::nothrow) CEconomyLedgerItemEntryWnd(m_List)) {
            row->SetTreaty(treaty, value);
            m_List->AddEntry(row, GROUP_TREATIES, false);
        }
        // Given back last, once the value has been read and the row filled from the treaty.
        treaty->Release();
    }
    if (header != nullptr) {
        header->SetValue(sum);
    }
    m_EntriesSum += sum;
}

void CEconomyLedgerWnd::ShowTotal()
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    // The realm's own per-turn figure, which the rows should add up to.
    const float total = player != nullptr ? player->GetResourcePerTurn(m_Resource.c_str(), 0) : 0.0f;
    // Checked even when the totals control is missing. With 12.30 from the player, rows adding up
    // to 12.28 pass as rounding, while 11.30 logs the warning. The figure displayed is the
    // player's, not the rows' sum.
    if (player != nullptr && std::fabs(total - m_EntriesSum) > ECONOMY_TOTAL_TOLERANCE) {
        EchoDebugMessage("WARNING: CEconomyLedgerWnd is not displaying the same total as the entries show, check for "
                         "a missing contribution in that screen");
    }
    if (GetControl(CONTROL_TOTALS_VALUE) == nullptr) {
        return;
    }
    std::string text;
    FormatNumber(text, total, 1, false);
    // Zero gets no plus sign here, unlike in the rows. Sign and colour both follow the unrounded
    // figure.
    if (total > 0.0f) {
        text = "+" + text;
    }
    SetStaticText(CONTROL_TOTALS_VALUE, text.c_str());
    SetControlTextColor(CONTROL_TOTALS_VALUE, total < 0.0f ? SCREEN_COLOUR_LOSS : g_EconomyTotalsColour);
}

// Must run while the filter is still filled, so before RemoveRows. Without a list the earlier set
// is kept.
void CEconomyLedgerWnd::SaveShownGroups()
{
    if (m_List != nullptr) {
        m_ShownGroups = m_List->GetFilterValues();
    }
}

// Clears the filter as well as the rows, so whoever refills the list has to add the group keys
// again, as Show does.
void CEconomyLedgerWnd::RemoveRows()
{
    if (m_List == nullptr) {
        return;
    }
    m_List->RemoveAllEntries();
    m_List->ClearFilter();
}
