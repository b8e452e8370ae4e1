#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;

// The ledger's third page: where the realm's gold per turn comes from and
// goes to, in three foldable groups (units, cities, treaties), each with its
// subtotal, and the realm's total at the bottom. Rows offer disbanding a
// unit and going to a city (EconomyLedgerEntries.h).
//
// The list runs in filter mode: a row's filter key is its group (1 headers,
// 2 units, 3 cities, 4 treaties, 5 hidden: the header of an empty group or
// a member of a folded army). The groups shown survive hiding; the unfolded
// armies survive Rebuild but not hiding.
//
// Layout "screens/EconomicsSubWnd.zudedo", window name and string table
// "EconomyLedgerWnd"; the three row layouts are loaded with it. Made by the
// ledger (CKingdomLedgerSubWnd) without parent and attached to its book
// container at (0, 0).
//
// Ownership: the list (a control) owns its rows.
// Threads: main (game) thread.
class CEconomyLedgerWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "EconomyLedgerWnd";
    static constexpr const char* LAYOUT_FILE = "screens/EconomicsSubWnd.zudedo";

    enum EControl : uint32_t
    {
        CONTROL_SUBJECT_COLUMN = 0,
        CONTROL_DESCRIPTION_COLUMN = 1,
        CONTROL_ACTION_COLUMN = 2,
        CONTROL_VALUE_COLUMN = 3,
        CONTROL_LIST = 4,
        CONTROL_TOTALS_TITLE = 5,
        CONTROL_TOTALS_VALUE = 6,
        CONTROL_COUNT = 7
    };

    // The filter keys of the rows.
    enum EGroup : uint32_t
    {
        GROUP_HEADERS = 1,
        GROUP_UNITS = 2,
        GROUP_CITIES = 3,
        GROUP_TREATIES = 4,
        GROUP_HIDDEN = 5
    };

    explicit CEconomyLedgerWnd(MWin* parent);
    ~CEconomyLedgerWnd() override;

    // Once: the controls from the layout, the column captions, the list and
    // the laid-out colour of the total kept; then the base.
    void Initialize() override;
    // While shown: the list's filter kept as the shown groups, the unfolded
    // armies forgotten, the rows removed; then the base.
    void Hide(bool notifyParent = false) override;
    // The base, then the page filled from the local player (nothing
    // without world; headers only without local player).
    void Show() override;
    // Once: the three row layouts queued; then the base.
    void LoadResources() override;
    // 0 until the row layouts are loaded, then the base's answer.
    int PollResources() override;
    // Any payload initialises the page when it is not yet.
    void SetMessageData(CMessageData* data) override;
    // The first showing shows all four groups (headers, units, cities,
    // treaties) unfolded.
    void OnFirstShow() override;
    void ReleaseResources() override;
    // Mouse moves and clicks consumed; a row selected (0x8400) is
    // deselected at once (rows are never left selected).
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The page filled again from the model, keeping the groups shown and
    // the armies unfolded. The ledger calls it after a tax change and when
    // a city is razed or a unit disbanded.
    void Rebuild();

    // Borrowed; null before Initialize or without the layout's control.
    CCustomListBox* GetListBox() const;
    // The sum of every group's subtotal of the last filling.
    float GetEntriesSum() const { return m_EntriesSum; }
    const std::vector<uint32_t>& GetShownGroups() const { return m_ShownGroups; }
    const std::vector<int32_t>& GetUnfoldedUnits() const { return m_UnfoldedUnits; }

    // The laid-out colour of the total, used for totals not below zero
    // (one value for the program, set by the first page initialised).
    static uint32_t GetTotalsColour();

private:
    void FillGroups();
    void AddUnitGroup();
    void AddCityGroup();
    void AddTreatyGroup();
    void ShowTotal();
    void SaveShownGroups();
    void RemoveRows();

    CCustomListBox* m_List = nullptr;   // control 4, owned by the page's tree
    std::string m_Resource = "Gold";
    float m_EntriesSum = 0.0f;
    std::vector<uint32_t> m_ShownGroups;
    std::vector<int32_t> m_UnfoldedUnits;   // unit ids of the armies unfolded
    bool m_RowLayoutsQueued = false;
};
