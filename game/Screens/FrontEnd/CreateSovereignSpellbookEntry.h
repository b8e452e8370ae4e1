#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class CAbilityBonusOption;
class CCustomListBox;
class CFactionConfig;
class CSpinner;

// One spellbook of the sovereign creator's attributes page: its picture,
// its name and a spinner of its ranks ("None", then rank 1, 2, ...). Ranks
// are cumulative: rank n means the options of ranks 1 to n are all chosen,
// so the cost of rank n is the summed cost of the first n options. Several
// ability bonuses naming the same spellbook feed one row.
//
// A spinner change the points cannot pay for is turned back here; an
// affordable one is applied to the sovereign by the attributes page.
//
// Ownership: the attributes page owns the row (the list does not); the
// rank options are held with a reference each.
//
// Threads: main thread.
class CCreateSovereignSpellbookEntry : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;
    static constexpr uint32_t CONTROL_SPINNER = 3;
    static constexpr uint32_t CONTROL_SPINNER_TITLE = 4;
    static constexpr uint32_t CONTROL_SPINNER_DOWN = 5;
    static constexpr uint32_t CONTROL_SPINNER_UP = 6;

    static constexpr const char* LAYOUT = "CreateSovereignSpinnerEntryWnd";

    // spellbookName is the "SpellbookType" text that groups the ranks.
    CCreateSovereignSpellbookEntry(CCustomListBox* list, const char* spellbookName);
    ~CCreateSovereignSpellbookEntry() override;

    // An option without a valid "SpellbookRank" is refused with a warning;
    // otherwise it goes after every option of a lower or equal rank.
    void AddSpellRankBonusOption(CAbilityBonusOption* option);
    // The spinner filled; the rank option of that internal name (any case)
    // becomes the current rank, none of that name shows "None".
    void ShowRank(const char* optionName);
    // The spinner filled and showing "None". notify 0 sets the current rank
    // to 0 quietly; notify 1 selects "None" as the player would, so that the
    // ranks taken are removed and refunded.
    void ShowNoRank(int32_t notify);
    // The creator's points remaining, as the affordability test reads them.
    void SetPointsAvailable(int32_t points) { m_PointsAvailable = points; }
    int32_t GetPointsAvailable() const { return m_PointsAvailable; }
    // 0 for none, n for ranks 1..n taken.
    int32_t GetSelectedRank() const { return m_CurrentRank; }
    // The spinner's index (0 "None"); 0 without spinner.
    int32_t GetSpinnerRank() const;
    // Borrowed; rank is 1-based; null out of range.
    CAbilityBonusOption* GetRankOption(int32_t rank) const;
    int32_t GetRankCount() const { return int32_t(m_RankOptions.size()); }
    // The summed cost of ranks 1..n (n clamped to the ranks held; 0 for 0).
    int32_t GetRankCost(int32_t rank) const;
    // False without faction; true without ranks; else the lowest rank's
    // allegiance prerequisites decide (none of them: allowed).
    bool IsAllowedForFaction(const CFactionConfig* faction) const;
    // Any letter case.
    bool MatchesSpellbookName(const char* name) const;
    const std::string& GetSpellbookName() const { return m_SpellbookName; }
    // Null when the layout lacks it.
    CSpinner* GetSpinner() const { return m_RankSpinner; }
    // The spinner to that index, as a click on its arrows would (the row is
    // notified). Nothing without spinner or out of range.
    void SelectSpinnerRank(int32_t rank);

    // Makes the row hot unless disabled (1; 0 when disabled).
    int OnMouseOver();
    // Row clicks select, spinner changes buy or refund ranks, the pointer
    // over the row makes it hot.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    // "None" and every rank's display name, the title and the picture.
    void FillSpinner();
    void OnSpinnerChanged();

    CSpinner* m_RankSpinner = nullptr;   // control 3, a child of the row
    std::string m_SpellbookName;
    int32_t m_CurrentRank = 0;
    int32_t m_PointsAvailable = 0;
    std::vector<SmartPtr<CAbilityBonusOption>> m_RankOptions;   // ascending "SpellbookRank"
};
