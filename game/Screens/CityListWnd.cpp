/*
 * Fills and runs the ledger's page of the local player's cities. Show calls Rebuild, which turns
 * the player's cities into rows, adds a header for each category found, writes the totals, sorts
 * by name and selects a city. Column clicks arrive in HandleMessage and go to SortByColumn, which
 * flips that column's direction and sorts through CCityListCategorySort with one of the comparison
 * functions below. Controls are made once, when Initialize first runs, and code that needs the
 * list depends on m_List having been found then. Hide and ReleaseResources empty the list, so rows
 * live only while the page is in use.
 */
#include "game/Screens/CityListWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Player/Player.h"
#include "game/Screens/CityListEntryWnd.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/World.h"

#include <cctype>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace
{
// The position in this array is the control index used everywhere else and must agree with
// EControl. The numbers inside the names do not follow it: index 7 is
// "City_List_Filter_Button_10".
constexpr const char* CITY_LIST_CONTROL_NAMES[CCityListWnd::CONTROL_COUNT] = {
    "City_List_City_Filter_Button",   "City_List_Filter_Button_1",      "City_List_Filter_Button_2",
    "City_List_Filter_Button_3",      "City_List_Filter_Button_4",      "City_List_Filter_Button_5",
    "City_List_Filter_Button_6",      "City_List_Filter_Button_10",     "City_List_Filter_Button_8",
    "City_List_Filter_Button_9",      "City_List_Training_Filter_Button",
    "City_List_Filter_Button_Icon_1", "City_List_Filter_Button_Icon_2", "City_List_Filter_Button_Icon_3",
    "City_List_Filter_Button_Icon_4", "City_List_Filter_Button_Icon_5", "City_List_Filter_Button_Icon_6",
    "City_List_Filter_Button_Icon_10", "City_List_Filter_Button_Icon_8", "City_List_Filter_Button_Icon_9",
    "City_List_Total_Value_11",       "City_List_Total_Value_1",        "City_List_Total_Value_2",
    "City_List_Total_Value_3",        "City_List_Total_Value_4",        "City_List_Total_Value_5",
    "City_List_Total_Value_9",        "City_List_Total_Value_7",        "City_List_Total_Value_8",
    "City_List_Total_Value_10",       "City_List_List_Back",
};

// The pictures of columns 1..9 (controls 11..19).
constexpr const char* CITY_LIST_COLUMN_ICONS[] = {
    "Ledger_CityLevel_Icon.png",        "Ledger_Gildar_Icon.png",     "Ledger_Unrest_Icon.png",
    "Ledger_Growth_Icon.png",           "Ledger_TechKnowledge_Icon.png", "Ledger_ConstructionRate_Icon.png",
    "Ledger_Enchantments_Icon.png",     "Ledger_Essence_Icon.png",    "Ledger_CombatRating_Icon.png",
};

// The resources whose display names are the tooltips of columns 2..7.
constexpr const char* CITY_LIST_RESOURCE_COLUMNS[] = {"Gold", "Unrest", "Prestige", "Research", "Production", "Mana"};

// Null for a null entry and for an entry of another class, so callers need a single check.
CCityListEntryWnd* AsCityListRow(CCustomListBoxEntry* entry)
{
    return dynamic_cast<CCityListEntryWnd*>(entry);
}

// Byte order with ASCII letters folded: names in any script keep a stable
// order, and "Alder" and "alder" sort together.
int CompareTextNoCase(const char* a, const char* b)
{
    // A missing text ties with anything. Headers do not get this far, since Compare settles them
    // before it calls a column's comparison.
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    for (;; ++a, ++b) {
        // The cast matters: tolower is undefined for negative values, which bytes above 127 would
        // be where char is signed.
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        // Stops at the first difference or at the common end, so neither text is read past its
        // terminator. A prefix sorts first: "Ald" against "Alder" compares 0 with 'e' and gives
        // -1.
        if (ca != cb || ca == 0) {
            return ca < cb ? -1 : ca > cb ? 1 : 0;
        }
    }
}

// Compares rather than subtracts, so large unsigned values cannot wrap and small float differences
// are not lost: 0.2 against 0.5 gives -1, where a difference cut to int would give 0.
template <typename T>
int CompareValues(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

int CompareName(CCityListEntryWnd* a, CCityListEntryWnd* b)
{
    return a == nullptr || b == nullptr ? 0 : CompareTextNoCase(a->GetNameKey(), b->GetNameKey());
}

int CompareLevel(CCityListEntryWnd* a, CCityListEntryWnd* b)
{
    // As unsigned, the "no value" answer -1 becomes 4294967295, so such a row sorts after every
    // real level in an ascending sort.
    return a == nullptr || b == nullptr ? 0 : CompareValues(uint32_t(a->GetLevel()), uint32_t(b->GetLevel()));
}

int CompareGold(CCityListEntryWnd* a, CCityListEntryWnd* b)
{
    return a == nullptr || b == nullptr ? 0 : CompareValues(a->GetGold(), b->GetGold());
}

// The largest unrest first: the city that needs care tops the list.
int CompareUnrest(CCityListEntryWnd* a, CCityListEntryWnd* b)
{
    // The minus sign turns the order round: for 35 against 10, CompareValues gives 1 and the
    // result is -1, so 35 comes first in an ascending sort. A value of -1 becomes the largest
    // number and leads the list.
    return a == nullptr || b == nullptr
               ? 0
               : -CompareValues(float(uint32_t(a->GetUnrest())), float(uint32_t(b->GetUnrest())));
}

int ComparePrestige(CCityListEntryWnd* a, CCityListEntryWnd* b)
{
    return a == nullptr || b == nullptr ? 0 : CompareValues(a->GetPrestige(), b->GetPrestige());
}

int CompareResearch(CCityListEntryWnd* a, CCityListEntryWnd* b)
{
    return a == nullptr || b == nullptr ? 0 : CompareValues(a->GetResearch(), b->GetResearch());
}

int CompareProduction(CCityListEntryWnd* a, CCityListEntryWnd* b)
{
    return a == nullptr || b == nullptr ? 0 : CompareValues(a->GetProduction(), b->GetProduction());
}

int CompareMana(CCityListEntryWnd* a, CCityListEntryWnd* b)
{
    return a == nullptr || b == nullptr ? 0 : CompareValues(a->GetMana(), b->GetMana());
}

int CompareEnchantments(CCityListEntryWnd* a, CCityListEntryWnd* b)
{
    return a == nullptr || b == nullptr
               ? 0
               : CompareValues(uint32_t(a->GetEnchantmentCount()), uint32_t(b->GetEnchantmentCount()));
}

int CompareCombatRating(CCityListEntryWnd* a, CCityListEntryWnd* b)
{
    return a == nullptr || b == nullptr
               ? 0
               : CompareValues(uint32_t(a->GetCombatRating()), uint32_t(b->GetCombatRating()));
}

int CompareConstruction(CCityListEntryWnd* a, CCityListEntryWnd* b)
{
    return a == nullptr || b == nullptr ? 0 : CompareTextNoCase(a->GetConstructionKey(), b->GetConstructionKey());
}

// Indexed by column number, which is also the index of the column's button, so the order here must
// follow the first eleven control names.
constexpr CityListColumnCompareFn CITY_LIST_COMPARES[CCityListWnd::COLUMN_COUNT] = {
    &CompareName,     &CompareLevel,      &CompareGold,         &CompareUnrest,
    &ComparePrestige, &CompareResearch,   &CompareProduction,   &CompareMana,
    &CompareEnchantments, &CompareCombatRating, &CompareConstruction,
};

} // namespace

// ---- CCityListCategorySort ----

int CCityListCategorySort::Compare(CCustomListBoxEntry* a, CCustomListBoxEntry* b)
{
    CCityListEntryWnd* rowA = AsCityListRow(a);
    CCityListEntryWnd* rowB = AsCityListRow(b);
    if (rowA == nullptr || rowB == nullptr) {
        return 0;
    }
    // The list reverses the answer for a descending sort; s undoes that for
    // the category order, which stays the same both ways.
    const int s = m_Ascending != 0 ? -1 : 1;
    // With m_Ascending 1, s is -1: category 0 against 2 gives -1 and stays in front. With
    // m_Ascending 0 the same pair gives 1, which the list reverses, so category 0 is in front
    // again.
    if (rowA->GetCategory() != rowB->GetCategory()) {
        return rowA->GetCategory() < rowB->GetCategory() ? s : -s;
    }
    // Reached only within one category. The header wins over a city by the same use of s, so it
    // stays on top in both directions.
    if (rowA->IsHeader() || rowB->IsHeader()) {
        if (rowA->IsHeader() && rowB->IsHeader()) {
            return 0;
        }
        return rowA->IsHeader() ? s : -s;
    }
    // Returned without s on purpose: the list's reversal is what turns the cities round in a
    // descending sort.
    return m_Compare != nullptr ? m_Compare(rowA, rowB) : 0;
}

// ---- CCityListWnd ----

CCityListWnd::CCityListWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    // Directions start at 0 because SortByColumn flips before it sorts, which makes a column's
    // first sort ascending.
    for (int32_t column = 0; column < COLUMN_COUNT; ++column) {
        m_Directions[column] = 0;
        m_Compares[column] = CITY_LIST_COMPARES[column];
    }
    // m_List is still null here, so this only runs the base's hiding.
    Hide();
}

CCityListWnd::~CCityListWnd()
{
    // The tree may have deleted the list first: take it again by index.
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
}

void CCityListWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    CreateControls();
    classEditFieldWin::Initialize();
}

void CCityListWnd::CreateControls()
{
    if (m_ControlsMade) {
        return;
    }
    // Set before the work, so a nested or later call returns at once and the names and tooltips
    // are set only once.
    m_ControlsMade = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CITY_LIST_CONTROL_NAMES[index], index);
    }
    // PollResources initialises with the layout already present; SetMessageData can get here
    // without it, and then it is loaded now.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls("CCityListWnd", CITY_LIST_CONTROL_NAMES, CONTROL_COUNT);

    // Covers the columns not named after a resource. A null caption leaves the button's text alone
    // and sets just the tooltip.
    const struct
    {
        uint32_t control;
        const char* caption;
        const char* tooltip;
    } columns[] = {
        {0, "CityColumn", "CityNameTooltip"},
        {1, nullptr, "CityLevelTooltip"},
        {8, nullptr, "EnchantmentsTooltip"},
        {9, nullptr, "CityCombatRatingTooltip"},
        {10, "BuildingColumn", "BuildQueueTooltip"},
    };
    for (const auto& column : columns) {
        if (GetControl(column.control) == nullptr) {
            continue;
        }
        if (column.caption != nullptr) {
            SetButtonText(column.control, GetString(column.caption, 0, 0));
        }
        SetControlToolTipText(column.control, GetString(column.tooltip, 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    // Columns 2..7 in table order: index 0 is Gold on control 2, index 5 is Mana on control 7.
    for (uint32_t index = 0; index < 6; ++index) {
        const uint32_t control = 2 + index;
        if (GetControl(control) == nullptr) {
            continue;
        }
        // Attach takes over the reference from the lookup, and the pointer keeps the type alive
        // while its name is in use. If no type is found, the resource key itself becomes the
        // tooltip.
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(CITY_LIST_RESOURCE_COLUMNS[index]));
        SetControlToolTipText(control, type ? type->GetDisplayName().c_str() : CITY_LIST_RESOURCE_COLUMNS[index], TOOLTIP_WINDOW_BASIC);
    }
    // Lets the mouse through the pictures, so that a click on one can reach the column button
    // behind it.
    for (uint32_t control = CONTROL_COLUMN_ICON_FIRST; control <= CONTROL_COLUMN_ICON_LAST; ++control) {
        SetControlMouseTransparent(control, true, false);
    }
    if (GetControl(CONTROL_TOTAL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TOTAL_TITLE, GetString("TotalTitle", 0, 0));
    }
    // Stays null if the control is missing or is not a list box; the public methods that use the
    // list check for that.
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
}

void CCityListWnd::Hide(bool notifyParent)
{
    // Each row holds a reference on its city, so emptying the list keeps a hidden page from
    // holding cities.
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    classEditFieldWin::Hide(notifyParent);
}

void CCityListWnd::Show()
{
    // Rows keep the values they have fetched, so new rows are what bring the figures up to date.
    // They are built before the base shows the page.
    Rebuild();
    classEditFieldWin::Show();
}

void CCityListWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutsQueued, {CCityListEntryWnd_City::LAYOUT_FILE, CCityListEntryWnd_Header::LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

int CCityListWnd::PollResources()
{
    // Initialisation waits as well: nothing below runs until both row layouts are ready.
    if (!AreExtraLayoutsReady({CCityListEntryWnd_City::LAYOUT_FILE, CCityListEntryWnd_Header::LAYOUT_FILE})) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CCityListWnd::SetMessageData(CMessageData* data)
{
    // Only the presence of the payload counts; its content is not read.
    if (data != nullptr && !IsInitialized()) {
        Initialize();
    }
}

void CCityListWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        // Index 0 is control 11, the picture of column 1. The pending flag keeps this to the first
        // showing.
        for (uint32_t index = 0; index < 9; ++index) {
            const uint32_t control = CONTROL_COLUMN_ICON_FIRST + index;
            if (GetControl(control) != nullptr) {
                SetPictureFrame(control, FindPictureName(CITY_LIST_COLUMN_ICONS[index]).c_str(), true);
            }
        }
    }
    SetFirstShowPending(0);
}

void CCityListWnd::ReleaseResources()
{
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    classEditFieldWin::ReleaseResources();
}

intptr_t CCityListWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    // For a button click the low 16 bits are the control index, which for 0..10 is also the column
    // number.
    const uint32_t low = message & 0xFFFFu;
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        if (low <= CONTROL_COLUMN_LAST) {
            SortByColumn(int32_t(low));
        }
        return 1;
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED:
        // Acts on the list's current selection, not on the message's parameters, so nothing
        // happens when no city row is selected.
        GoToSelectedCity();
        return 1;
    default:
        return 0;
    }
}

void CCityListWnd::Rebuild()
{
    CWorld* world = GetWorld();
    if (m_List == nullptr || world == nullptr) {
        return;
    }
    // Done before the player check, so that without a local player no old rows remain.
    m_List->RemoveAllEntries();
    CPlayer* local = world->GetLocalPlayer();
    if (local == nullptr) {
        return;
    }
    bool present[CATEGORY_COUNT] = {};
    std::vector<CCity*> cities;
    local->GetCities(cities);
    for (CCity* city : cities) {
        const int32_t category = GetCityCategory(city);
        // Keeps CATEGORY_NONE, which is 4, from writing past the four flags.
        if (category >= 0 && category < CATEGORY_COUNT) {
            present[category] = true;
        }
        auto* row = new (std::nothrow) CCityListEntryWnd_City(m_List, city, category);
        if (row != nullptr) {
            m_List->AddEntry(row, 0, false);
        }
    }
    // Gives back the references that came with GetCities. This must follow the loop above, where
    // each row takes its own reference on its city.
    for (CCity* city : cities) {
        city->Release();
    }
    // Headers may be added after the cities, because the sort below moves each to the top of its
    // category. A category without cities gets none.
    for (int32_t category = 0; category < CATEGORY_COUNT; ++category) {
        if (!present[category]) {
            continue;
        }
        char nameKey[32];
        char iconKey[32];
        // Category 2 reads the strings "CategoryName2" and "CategoryIcon2", so a new category
        // needs both in the string table.
        std::snprintf(nameKey, sizeof(nameKey), "CategoryName%ld", long(category));
        std::snprintf(iconKey, sizeof(iconKey), "CategoryIcon%ld", long(category));
        const char* icon = GetString(iconKey, 0, 0);
        const std::string picture = icon != nullptr ? FindPictureName(icon) : std::string();
        auto* header = new (std::nothrow)
            CCityListEntryWnd_Header(m_List, GetString(nameKey, 0, 0), picture.c_str(), category);
        if (header == nullptr) {
            continue;
        }
        m_List->AddEntry(header, 0, false);
        // Headers are not selectable: a click on one selects nothing.
        header->SetSelectable(false);
        header->SetDisabled(true, false);
    }
    FillTotals();
    SortByColumn(0);
    m_List->LayoutRows();
    // Comes after the sort and after the headers are made unselectable, so the choice falls on the
    // first city in displayed order.
    m_List->SelectFirstSelectableEntry();
}

// Needs a non-null m_List, which Rebuild has checked before calling.
void CCityListWnd::FillTotals()
{
    float gold = 0.0f;
    float research = 0.0f;
    float mana = 0.0f;
    for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
        CCityListEntryWnd* row = AsCityListRow(m_List->GetEntry(index));
        // Headers must be left out: they answer with the largest finite float, and two of them
        // would push a sum to infinity.
        if (row == nullptr || row->IsHeader()) {
            continue;
        }
        gold += row->GetGold();
        research += row->GetResearch();
        mana += row->GetMana();
    }
    const struct
    {
        uint32_t control;
        float value;
    } totals[] = {{CONTROL_TOTAL_GOLD, gold}, {CONTROL_TOTAL_RESEARCH, research}, {CONTROL_TOTAL_MANA, mana}};
    for (const auto& total : totals) {
        if (GetControl(total.control) != nullptr) {
            SetStaticText(total.control, CCityListEntryWnd_City::FormatAmount(total.value).c_str());
        }
    }
}

void CCityListWnd::SortByColumn(int32_t column)
{
    if (column < 0 || column >= COLUMN_COUNT || m_List == nullptr) {
        return;
    }
    // Each column remembers its own direction. Sorting by name, then gold, then name again gives
    // the names descending, as the gold sort left the name flag at 1.
    m_Directions[column] = m_Directions[column] != 0 ? 0 : 1;
    // The comparison and the list must get the same direction; if they differed, the categories
    // would come out in reverse order.
    CCityListCategorySort sort(m_Directions[column], m_Compares[column]);
    m_List->SortEntriesWith(&sort, m_Directions[column]);
    m_List->LayoutRows();
}

CCity* CCityListWnd::GetSelectedCity() const
{
    if (m_List == nullptr) {
        return nullptr;
    }
    // The cast to the city row turns a header or an empty selection into null. The returned city
    // is borrowed from the row, so a caller that may cause the rows to be removed needs its own
    // reference.
    auto* row = dynamic_cast<CCityListEntryWnd_City*>(m_List->GetSelectedEntry());
    return row != nullptr ? row->GetCity() : nullptr;
}

void CCityListWnd::OpenSelectedCityDetails()
{
    if (CCity* city = GetSelectedCity()) {
        OpenCityDetails(city, 1);
    }
}

void CCityListWnd::GoToSelectedCity()
{
    CCity* city = GetSelectedCity();
    if (city == nullptr) {
        return;
    }
    // Keeps the city alive until the method returns, even if the calls below lead to the rows, and
    // their references, being removed.
    SmartPtr<CCity> hold(city);
    // The city stands alone in the selection, as a click on it on the map
    // leaves it.
    SetSelectedObject(nullptr);
    SelectCityHub(city, 0);
    if (CKingdomWnd* kingdom = GetKingdomWnd()) {
        kingdom->Hide(true);
    }
}

// The first match wins, so a city with both a conclave and a trade guild is in category 1. Results
// for a real city must stay below CATEGORY_COUNT, or Rebuild makes no header for them.
int32_t CCityListWnd::GetCityCategory(const CCity* city)
{
    if (city == nullptr) {
        return CATEGORY_NONE;
    }
    if (city->HasConclave()) {
        return 1;
    }
    if (city->HasFortress()) {
        return 2;
    }
    if (city->HasTradeGuild()) {
        return 3;
    }
    return 0;
}

CityListColumnCompareFn CCityListWnd::GetColumnCompare(int32_t column)
{
    return column >= 0 && column < COLUMN_COUNT ? CITY_LIST_COMPARES[column] : nullptr;
}

// 0 can mean a descending last sort, a column not sorted yet, or an index out of range.
int32_t CCityListWnd::GetColumnDirection(int32_t column) const
{
    return column >= 0 && column < COLUMN_COUNT ? m_Directions[column] : 0;
}
