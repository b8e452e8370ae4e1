/*
 * Fills and runs the creator page that offers spellbook ranks and histories. Refresh builds the
 * rows from the ability bonus definitions on the first fill; later fills add the same rows again
 * with their state read back from the unit type. A history click ends in ApplyHistoryRow and a
 * changed spellbook rank in ApplySpellbookRank. Both read the points first, change the unit type,
 * store the new balance in g_pCreateSovereignWnd and then call UpdateEntryPoints, so that the rows
 * of both lists match what is left.
 */
#include "game/Screens/FrontEnd/CreateSovereignAttributesSubWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/CreateSovereignRows.h"
#include "game/Screens/FrontEnd/CreateSovereignSpellbookEntry.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"

#include <string>

CCreateSovereignAttributesSubWnd* g_pCreateSovereignAttributesSubWnd = nullptr;

namespace
{
constexpr const char* ATTRIBUTES_LAYOUT_FILE = "screens/CreateSovereignStatsSubWnd.zudedo";
constexpr const char* ATTRIBUTES_SPINNER_ROW_LAYOUT = "screens/CreateSovereignSpinnerEntryWnd.zudedo";
} // namespace

CCreateSovereignAttributesSubWnd::CCreateSovereignAttributesSubWnd(MWin* parent)
    : CCreateSovereignOptionPageWnd(parent, TEXT_TABLE, ATTRIBUTES_LAYOUT_FILE)
{
    g_pCreateSovereignAttributesSubWnd = this;
}

CCreateSovereignAttributesSubWnd::~CCreateSovereignAttributesSubWnd()
{
    // Cleared only while it still names this page: if a newer page has already put itself there,
    // deleting the older one must not hide it.
    if (g_pCreateSovereignAttributesSubWnd == this) {
        g_pCreateSovereignAttributesSubWnd = nullptr;
    }
    // This runs before the base destructor deletes the page's controls, so the lists the rows were
    // made with still exist while the rows go.
    DeleteRows();
}

void CCreateSovereignAttributesSubWnd::Initialize()
{
    // The position in this array is the control number, so the order must follow the CONTROL_
    // constants: the third name has index 2 and becomes CONTROL_SPELLBOOK_LIST.
    static constexpr const char* CONTROL_NAMES[CONTROL_COUNT] = {
        "Sovereign_Spellbook_Title",
        "Sovereign_Spellbook_Details_Title",
        "Sovereign_Spellbook_ListGrid",
        "Sovereign_History_Title",
        "Sovereign_History_Details_Title",
        "Sovereign_History_ListGrid",
        "Sovereign_Attributes_Page_Back",
    };
    InitializePage(CONTROL_NAMES, "SpellbookTitle", "HistoryTitle");
}

void CCreateSovereignAttributesSubWnd::LoadResources()
{
    LoadPageResources({ATTRIBUTES_SPINNER_ROW_LAYOUT, CREATE_SOVEREIGN_CHECKBOX_ENTRY_LAYOUT});
}

int CCreateSovereignAttributesSubWnd::PollResources()
{
    // Keep this list equal to the one in LoadResources; a layout named only here would be waited
    // for without this page having queued it.
    return PollPageResources({ATTRIBUTES_SPINNER_ROW_LAYOUT, CREATE_SOVEREIGN_CHECKBOX_ENTRY_LAYOUT});
}

void CCreateSovereignAttributesSubWnd::Refresh()
{
    // Spellbooks come first because dropping a forbidden spellbook refunds points, and FillHistory
    // judges affordability by the balance. The last call is still needed: neither fill tells the
    // spellbook rows the final points.
    FillSpellbooks();
    FillHistory();
    UpdateEntryPoints();
}

CCustomListBox* CCreateSovereignAttributesSubWnd::GetSpellbookList() const
{
    // Null also when the control exists but is not a list box, so callers test the result before
    // using it.
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_SPELLBOOK_LIST));
}

CCustomListBox* CCreateSovereignAttributesSubWnd::GetHistoryList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_HISTORY_LIST));
}

void CCreateSovereignAttributesSubWnd::FillSpellbooks()
{
    CCustomListBox* list = GetSpellbookList();
    CUnitType* type = m_UnitType.Get();
    // Leaving before RemoveAllEntries keeps the list as it was when there is no unit type to read
    // from.
    if (list == nullptr || type == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    // The definitions are read only while there are no rows. Later fills reuse the row objects, so
    // pointers to them stay valid until DeleteRows.
    if (m_SpellbookRows.empty()) {
        for (int32_t index = 0; index < GetAbilityBonusCount(); ++index) {
            SmartPtr<CAbilityBonus> bonus;
            bonus.Attach(GetAbilityBonusByIndex(index));
            if (!bonus || bonus->HasAbilityBonusType(CAbilityBonus::KIND_CHAMPION_SPELLBOOK) == 0 ||
                bonus->GetSpellbookType().empty()) {
                continue;
            }
            const char* name = bonus->GetSpellbookType().c_str();
            CCreateSovereignSpellbookEntry* row = nullptr;
            // Bonuses that name the same spellbook share one row: if two of them bring 3 and 2
            // options, a single row receives all five.
            for (CCreateSovereignSpellbookEntry* each : m_SpellbookRows) {
                if (each->MatchesSpellbookName(name)) {
                    row = each;
                    break;
                }
            }
            if (row == nullptr) {
                row = new CCreateSovereignSpellbookEntry(list, name);
                m_SpellbookRows.push_back(row);
            }
            for (CAbilityBonusOption* option : bonus->GetOptions()) {
                row->AddSpellRankBonusOption(option);
            }
        }
    }
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName(type->GetFactionToLead().c_str()));
    for (CCreateSovereignSpellbookEntry* row : m_SpellbookRows) {
        SmartPtr<CAbilityBonusOption> best;
        CAbilityBonusOption* found = nullptr;
        type->FindBestSpellbookOption(row->GetSpellbookName().c_str(), &found);
        best.Attach(found);
        // The row learns the ranks this type holds (none shows "None")
        // before anything else: a row left from another sovereign must not
        // refund that one's.
        row->ShowRank(best ? best->GetInternalName() : "");
        if (!row->IsAllowedForFaction(faction.Get())) {
            // "None" as the player would choose it: the ranks go, refunded.
            row->ShowNoRank(1);
            // The row is left out of the list but stays in m_SpellbookRows, so UpdateEntryPoints
            // still reaches it and a later fill can show it again for a faction that may have it.
            continue;
        }
        list->AddEntry(row, 0, false);
    }
    list->LayoutRows();
}

void CCreateSovereignAttributesSubWnd::FillHistory()
{
    CCustomListBox* list = GetHistoryList();
    if (list == nullptr) {
        return;
    }
    // Every accepted history choice refills this list, so the scroll position is saved before the
    // rows are removed and put back once they are in again; otherwise the player could lose their
    // place after a click.
    const uint32_t firstShown = list->GetScrollIndex();
    list->RemoveAllEntries();
    if (m_HistoryRows.empty()) {
        for (int32_t index = 0; index < GetAbilityBonusCount(); ++index) {
            SmartPtr<CAbilityBonus> bonus;
            bonus.Attach(GetAbilityBonusByIndex(index));
            if (!bonus || bonus->HasAbilityBonusType(CAbilityBonus::KIND_CHAMPION_HISTORY) == 0) {
                continue;
            }
            for (CAbilityBonusOption* option : bonus->GetOptions()) {
                if (option == nullptr) {
                    continue;
                }
                auto* row = new CCreateSovereignCheckboxEntryWnd(list);
                row->SetOption(option);
                m_HistoryRows.push_back(row);
            }
        }
    }
    const CUnitType* type = m_UnitType.Get();
    for (CCreateSovereignCheckboxEntryWnd* row : m_HistoryRows) {
        // Ticks are derived from the unit type on each fill, which is what unticks the history
        // that was just replaced. Without a type every row is unticked.
        row->SetTicked(type != nullptr && type->HasAbilityBonusOption(row->GetOption()) ? 1 : 0);
        list->AddEntry(row, 0, false);
    }
    MarkHistoryAffordability(PointsRemaining());
    list->SetScrollIndex(firstShown);
    list->LayoutRows();
}

void CCreateSovereignAttributesSubWnd::UpdateEntryPoints()
{
    const int32_t points = PointsRemaining();
    for (CCreateSovereignSpellbookEntry* row : m_SpellbookRows) {
        row->SetPointsAvailable(points);
    }
    MarkHistoryAffordability(points);
}

void CCreateSovereignAttributesSubWnd::MarkHistoryAffordability(int32_t points)
{
    const CUnitType* type = m_UnitType.Get();
    for (CCreateSovereignCheckboxEntryWnd* row : m_HistoryRows) {
        const CAbilityBonusOption* option = row->GetOption();
        bool unaffordable = false;
        if (type != nullptr && option != nullptr && !type->HasAbilityBonusOption(option)) {
            // Choosing this option gives back the cost of the one it replaces. With a cost of 5
            // and a held option of 3 the net is 2: 1 point disables the row, 2 points leave it
            // enabled. An equal or cheaper option has a net of 0 or less and stays enabled
            // whatever the balance.
            const int32_t net = option->GetCost() - HeldCostOfBonus(*type, *option);
            unaffordable = net > 0 && points < net;
        }
        row->SetDisabled(unaffordable, false);
    }
}

void CCreateSovereignAttributesSubWnd::ApplySpellbookRank(CCreateSovereignSpellbookEntry& row)
{
    CUnitType* type = m_UnitType.Get();
    if (type == nullptr) {
        return;
    }
    const int32_t held = row.GetSelectedRank();
    const int32_t wanted = row.GetSpinnerRank();
    if (held == wanted) {
        return;
    }
    const int32_t points = PointsRemaining();
    // Only one of the two loops runs. Going from rank 3 to 1 removes 3, then 2; going from 1 to 3
    // adds 3, then 2. The rank at the lower end is left untouched in both cases.
    for (int32_t rank = held; rank > wanted; --rank) {
        type->RemoveAbilityBonusOption(row.GetRankOption(rank));
    }
    // The unit type keeps each rank beside the lower ones of its bonus.
    for (int32_t rank = wanted; rank > held; --rank) {
        type->AddAbilityBonusOption(row.GetRankOption(rank));
    }
    if (g_pCreateSovereignWnd != nullptr) {
        // The old rank's cost is returned and the new one's taken in one step: with 10 points, a
        // held rank costing 2 and a wanted one costing 5, 10 + 2 - 5 leaves 7.
        g_pCreateSovereignWnd->SetPointsRemaining(points + row.GetRankCost(held) - row.GetRankCost(wanted));
    }
    UpdateEntryPoints();
    CCustomListBox* list = GetSpellbookList();
    // The details text belongs to the hot row, so a rank change on another row must not overwrite
    // it.
    if (list != nullptr && list->GetHotEntry() == &row) {
        ShowRowDetails(&row);
    }
}

int CCreateSovereignAttributesSubWnd::ApplyHistoryRow(CCreateSovereignCheckboxEntryWnd& row)
{
    CUnitType* type = m_UnitType.Get();
    CAbilityBonusOption* option = row.GetOption();
    // HandleMessage already skips disabled rows, but this method is public and can be called
    // without that check.
    if (type == nullptr || option == nullptr || row.IsMarkedDisabled() != 0) {
        return 0;
    }
    if (type->HasAbilityBonusOption(option)) {
        return 1;
    }
    int32_t points = PointsRemaining();
    // Only what the option costs beyond the one it replaces is charged, and
    // a history the points cannot pay for is refused: the account never
    // goes below zero through a change of history.
    const int32_t net = option->GetCost() - HeldCostOfBonus(*type, *option);
    if (net > 0 && points < net) {
        return 0;
    }
    row.SetTicked(1);
    const int32_t refunded = type->AddAbilityBonusOption(option);
    // Uses the refund reported by the unit type, not the estimate in net. With 4 points, a cost of
    // 5 and a refund of 3, the balance becomes 4 + 3 - 5 = 2.
    points = points + refunded - option->GetCost();
    FillHistory();
    if (g_pCreateSovereignWnd != nullptr) {
        g_pCreateSovereignWnd->PickDefaultDescription();
        g_pCreateSovereignWnd->SetPointsRemaining(points);
    }
    // FillHistory above marked the rows while the creator still held the old balance, so they are
    // marked again now that the new one is stored.
    UpdateEntryPoints();
    return 1;
}

void CCreateSovereignAttributesSubWnd::ShowRowDetails(MWin* row)
{
    CCustomListBox* spellbooks = GetSpellbookList();
    CCustomListBox* histories = GetHistoryList();
    if (auto* spellbook = dynamic_cast<CCreateSovereignSpellbookEntry*>(row)) {
        // Hovering changes the text only while nothing is selected in the list, and only for a row
        // that belongs to this page's own list.
        if (spellbooks == nullptr || spellbook->GetOwnerList() != spellbooks ||
            spellbooks->GetSelectedEntry() != nullptr) {
            return;
        }
        // Describes the rank the spinner shows, which may differ from the rank held. Where there
        // is no option for it, the text is cleared.
        const CAbilityBonusOption* option = spellbook->GetRankOption(spellbook->GetSpinnerRank());
        SetFormattedText(CONTROL_SPELLBOOK_DETAILS, option != nullptr ? option->GetDescription().c_str() : "");
        return;
    }
    if (auto* history = dynamic_cast<CCreateSovereignCheckboxEntryWnd*>(row)) {
        if (histories == nullptr || history->GetOwnerList() != histories ||
            histories->GetSelectedEntry() != nullptr) {
            return;
        }
        const CAbilityBonusOption* option = history->GetOption();
        SetFormattedText(CONTROL_HISTORY_DETAILS, option != nullptr ? option->GetDescription().c_str() : "");
    }
}

void CCreateSovereignAttributesSubWnd::DeleteRows()
{
    for (CCreateSovereignSpellbookEntry* row : m_SpellbookRows) {
        delete row;
    }
    // Emptying the vectors matters beyond avoiding stale pointers: an empty vector is what makes
    // the fill methods build rows.
    m_SpellbookRows.clear();
    for (CCreateSovereignCheckboxEntryWnd* row : m_HistoryRows) {
        delete row;
    }
    m_HistoryRows.clear();
}
