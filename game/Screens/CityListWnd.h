#pragma once

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CCity;
class CCityListEntryWnd;

// The comparison of one column of the city list, 0 when either row is
// missing.
using CityListColumnCompareFn = int (*)(CCityListEntryWnd* a, CCityListEntryWnd* b);

// The order of the city list's rows: lower categories first in both
// directions, within a category the header first, then the cities by the
// column's comparison (reversed when the direction is 0).
class CCityListCategorySort : public ICustomListCompare
{
public:
    CCityListCategorySort(int32_t ascending, CityListColumnCompareFn compare)
        : m_Ascending(ascending), m_Compare(compare)
    {
    }

    int Compare(CCustomListBoxEntry* a, CCustomListBoxEntry* b) override;

private:
    int32_t m_Ascending;
    CityListColumnCompareFn m_Compare;
};

// The ledger's first sub-page: one row per city of the local player, under
// the headers of the city categories present (plain, conclave, fortress,
// trade guild), eleven sortable columns and the totals of gold, research
// and mana. A double click on a city selects it on the map and closes the
// kingdom window; the ledger's "Details" opens the selected city's details.
//
// Every showing rebuilds the rows and sorts by name, the direction flipping
// each time (A..Z, then Z..A). A click on a column flips that column's
// direction and sorts: the first click lists the smallest first, except
// unrest, whose largest comes first.
//
// Geometry: the root frame is 960x560, attached at (0, 0) of the ledger's
// book container.
//
// Layout "screens/CityListWnd.zudedo", window name and string table
// "CityListWnd"; the row layouts are loaded with it (LoadResources).
//
// Ownership: the list box (control 30) owns its rows.
//
// Threads: main (game) thread.
class CCityListWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "CityListWnd";
    static constexpr const char* LAYOUT_FILE = "screens/CityListWnd.zudedo";
    static constexpr int32_t COLUMN_COUNT = 11;
    static constexpr int32_t CATEGORY_COUNT = 4;
    // The category of a null city.
    static constexpr int32_t CATEGORY_NONE = 4;

    enum EControl : uint32_t
    {
        CONTROL_COLUMN_NAME = 0,
        CONTROL_COLUMN_LAST = 10,       // the construction column
        CONTROL_COLUMN_ICON_FIRST = 11, // the pictures of columns 1..9
        CONTROL_COLUMN_ICON_LAST = 19,
        CONTROL_TOTAL_TITLE = 20,
        CONTROL_TOTAL_GOLD = 21,
        CONTROL_TOTAL_RESEARCH = 24,
        CONTROL_TOTAL_MANA = 26,
        CONTROL_LIST = 30,
        CONTROL_COUNT = 31
    };

    explicit CCityListWnd(MWin* parent);
    ~CCityListWnd() override;

    // Once: the controls made, captions and tooltips, the pictures
    // mouse-transparent, the list kept; then the base.
    void Initialize() override;
    // The rows removed, then the base.
    void Hide(bool notifyParent = false) override;
    // The rows rebuilt (Rebuild), then the base.
    void Show() override;
    // Once: the row and header layouts queued; then the base.
    void LoadResources() override;
    // 0 until both row layouts are loaded; then the base's answer.
    int PollResources() override;
    // Initialises the page when given a payload.
    void SetMessageData(CMessageData* data) override;
    // The nine column pictures.
    void OnFirstShow() override;
    void ReleaseResources() override;
    // Mouse moves and clicks swallowed; a column button sorts; a double
    // click on a row goes to its city.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The rows for the local player's cities, the headers, the totals, the
    // sort by name and the first city row selected. Nothing without the
    // list or a world; no rows without a local player.
    void Rebuild();
    // Flips the column's direction (0..10) and sorts by it; another column
    // does nothing.
    void SortByColumn(int32_t column);
    // The details window of the selected city row's city (flag 1);
    // nothing without one.
    void OpenSelectedCityDetails();
    // The selected city row's city selected on the map (camera moved), then
    // the kingdom window hidden; nothing without one.
    void GoToSelectedCity();

    // 1 conclave, 2 fortress, 3 trade guild by the city's unlock modifiers
    // (in this order), else 0; 4 for null.
    static int32_t GetCityCategory(const CCity* city);
    // The column's comparison; null outside 0..10.
    static CityListColumnCompareFn GetColumnCompare(int32_t column);

    // Null before the controls are made or when the layout lacks it.
    CCustomListBox* GetList() const { return m_List; }
    // The city of the selected row; null when none or a header.
    CCity* GetSelectedCity() const;
    // The column's direction flag (1: the last sort was ascending).
    int32_t GetColumnDirection(int32_t column) const;

private:
    void CreateControls();
    void FillTotals();

    CCustomListBox* m_List = nullptr;   // control 30
    int32_t m_Directions[COLUMN_COUNT] = {};
    CityListColumnCompareFn m_Compares[COLUMN_COUNT] = {};
    bool m_ControlsMade = false;
    bool m_RowLayoutsQueued = false;
};
