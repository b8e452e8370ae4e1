#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CCreateSovereignCheckboxEntryWnd;
class CCreateSovereignSpellbookEntry;
class CCustomListBox;
class CCustomListBoxEntry;
class CUnitType;

// Page 1 of the sovereign creator: the spellbooks the sovereign starts
// with (ranks bought with customisation points, one row per spellbook) and
// its history (one option of the "Champion_History" bonuses, always one
// chosen). Every change is made on the creator's unit type and charged to
// the creator's points; a change the points cannot pay for is refused.
//
// Made by the creator and attached to its page container; the one page is
// kept in g_pCreateSovereignAttributesSubWnd.
//
// Ownership: the rows are made on the first fill and owned here (the lists
// do not own them); the unit type is held with a reference.
//
// Threads: main thread.
class CCreateSovereignAttributesSubWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_SPELLBOOK_TITLE = 0;
    static constexpr uint32_t CONTROL_SPELLBOOK_DETAILS = 1;
    static constexpr uint32_t CONTROL_SPELLBOOK_LIST = 2;
    static constexpr uint32_t CONTROL_HISTORY_TITLE = 3;
    static constexpr uint32_t CONTROL_HISTORY_DETAILS = 4;
    static constexpr uint32_t CONTROL_HISTORY_LIST = 5;
    // The page's ground; it hands the lists' notices on to the page.
    static constexpr uint32_t CONTROL_BACK = 6;

    static constexpr const char* LAYOUT = "CreateSovereignStatsSubWnd";
    static constexpr const char* TEXT_TABLE = "CreateSovereignAttributesSubWnd";

    explicit CCreateSovereignAttributesSubWnd(MWin* parent = nullptr);
    ~CCreateSovereignAttributesSubWnd() override;

    // Once: the controls from the layout, the titles, the lists' settings.
    void Initialize() override;
    // The two row layouts queued once, then the base.
    void LoadResources() override;
    // 0 until the row layouts are ready; initializes once the layout is in.
    int PollResources() override;
    // Initializes when data is given; the data is not read.
    void SetMessageData(CMessageData* data) override;
    // Both lists filled, the rows told the points remaining.
    void Refresh() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Held with a reference; null lets go.
    void SetUnitType(CUnitType* type);
    // Borrowed; null without one.
    CUnitType* GetUnitType() const { return m_UnitType.Get(); }

    // The spellbook rows of the type's faction shown with the ranks taken;
    // ranks of a spellbook the faction may not have are removed and refunded.
    void FillSpellbooks();
    void FillHistory();
    // Every spellbook row told the creator's points remaining.
    void UpdateEntryPoints();
    // The row's spinner rank made the type's: ranks added or removed and
    // their cost charged or refunded. The row has checked affordability.
    void ApplySpellbookRank(CCreateSovereignSpellbookEntry& row);
    // The row's option chosen in place of the history option held, the
    // difference charged. Refused (0) for a disabled row, without type, and
    // when the points remaining cannot pay the difference; 1 when chosen or
    // already held.
    int ApplyHistoryRow(CCreateSovereignCheckboxEntryWnd& row);
    // Control 1 or 4 shows the description of what the row offers.
    void ShowRowDetails(MWin* row);
    // A tick row of any list is deselected and made the hot row, so that
    // the tick, not the selection, shows the choice. The talents page uses
    // it too. Nothing for other rows.
    static void ReleaseRowSelection(CCustomListBoxEntry* row);

    // Null before the controls are made.
    CCustomListBox* GetSpellbookList() const;
    CCustomListBox* GetHistoryList() const;
    const std::vector<CCreateSovereignSpellbookEntry*>& GetSpellbookRows() const { return m_SpellbookRows; }
    const std::vector<CCreateSovereignCheckboxEntryWnd*>& GetHistoryRows() const { return m_HistoryRows; }

private:
    void DeleteRows();
    // Each unticked history row marked disabled when the points remaining
    // cannot pay what it costs beyond the history option it would replace.
    void MarkHistoryAffordability(int32_t points);

    bool m_RowLayoutsQueued = false;
    std::vector<CCreateSovereignSpellbookEntry*> m_SpellbookRows;   // owned
    std::vector<CCreateSovereignCheckboxEntryWnd*> m_HistoryRows;   // owned
    SmartPtr<CUnitType> m_UnitType;
};

// The one page; null before the creator made it and once it is deleted.
extern CCreateSovereignAttributesSubWnd* g_pCreateSovereignAttributesSubWnd;
