#pragma once

#include "game/Screens/FrontEnd/CreateSovereignOptionPage.h"

#include <cstdint>
#include <vector>

class CCreateSovereignCheckboxEntryWnd;
class CCreateSovereignSpellbookEntry;
class CCustomListBox;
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
// do not own them).
//
// Threads: main thread.
class CCreateSovereignAttributesSubWnd : public CCreateSovereignOptionPageWnd
{
public:
    static constexpr uint32_t CONTROL_SPELLBOOK_TITLE = CONTROL_FIRST_TITLE;
    static constexpr uint32_t CONTROL_SPELLBOOK_DETAILS = CONTROL_FIRST_DETAILS;
    static constexpr uint32_t CONTROL_SPELLBOOK_LIST = CONTROL_FIRST_LIST;
    static constexpr uint32_t CONTROL_HISTORY_TITLE = CONTROL_SECOND_TITLE;
    static constexpr uint32_t CONTROL_HISTORY_DETAILS = CONTROL_SECOND_DETAILS;
    static constexpr uint32_t CONTROL_HISTORY_LIST = CONTROL_SECOND_LIST;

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
    // Both lists filled, the rows told the points remaining.
    void Refresh() override;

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
    void ShowRowDetails(MWin* row) override;

    // Null before the controls are made.
    CCustomListBox* GetSpellbookList() const;
    CCustomListBox* GetHistoryList() const;
    const std::vector<CCreateSovereignSpellbookEntry*>& GetSpellbookRows() const { return m_SpellbookRows; }
    const std::vector<CCreateSovereignCheckboxEntryWnd*>& GetHistoryRows() const { return m_HistoryRows; }

private:
    int ApplyTickRow(CCreateSovereignCheckboxEntryWnd& row) override { return ApplyHistoryRow(row); }
    void DeleteRows();
    // Each unticked history row marked disabled when the points remaining
    // cannot pay what it costs beyond the history option it would replace.
    void MarkHistoryAffordability(int32_t points);

    std::vector<CCreateSovereignSpellbookEntry*> m_SpellbookRows;   // owned
    std::vector<CCreateSovereignCheckboxEntryWnd*> m_HistoryRows;   // owned
};

// The one page; null before the creator made it and once it is deleted.
extern CCreateSovereignAttributesSubWnd* g_pCreateSovereignAttributesSubWnd;
