/*
 * Shows ability options as tick rows in two lists, split by the sign of their cost, and applies a
 * choice to the unit type being edited. FillLists makes the rows once, then on each call puts them
 * back into the lists and works out ticks and disabled marks from the unit type and the points
 * remaining. ApplyRow changes the unit type, reports the new points to the creator window and
 * refills, since one choice can change what other rows may do. The lists only display the rows;
 * the page deletes them.
 */
#include "game/Screens/FrontEnd/CreateSovereignTalentsSubWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/CreateSovereignRows.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"

CCreateSovereignTalentsSubWnd* g_pCreateSovereignTalentsSubWnd = nullptr;

namespace
{
constexpr const char* TALENTS_LAYOUT_FILE = "screens/CreateSovereignTalentsSubWnd.zudedo";
} // namespace

CCreateSovereignTalentsSubWnd::CCreateSovereignTalentsSubWnd(MWin* parent)
    : CCreateSovereignOptionPageWnd(parent, TEXT_TABLE, TALENTS_LAYOUT_FILE)
{
    g_pCreateSovereignTalentsSubWnd = this;
}

CCreateSovereignTalentsSubWnd::~CCreateSovereignTalentsSubWnd()
{
    // The global is cleared only if it still points here, so a page created later keeps its
    // registration.
    if (g_pCreateSovereignTalentsSubWnd == this) {
        g_pCreateSovereignTalentsSubWnd = nullptr;
    }
    DeleteRows();
}

void CCreateSovereignTalentsSubWnd::Initialize()
{
    // A name too many does not compile, but one too few leaves a null pointer at the end of the
    // array.
    static constexpr const char* CONTROL_NAMES[CONTROL_COUNT] = {
        "Sovereign_Talents_Title",
        "Sovereign_Talents_Details_Title",
        "Sovereign_Talents_ListGrid",
        "Sovereign_Weaknesses_Title",
        "Sovereign_Weaknesses_Details_Title",
        "Sovereign_Weaknesses_ListGrid",
        "Sovereign_Talents_Page_Back",
    };
    InitializePage(CONTROL_NAMES, "TalentsTitle", "WeaknessesTitle");
}

void CCreateSovereignTalentsSubWnd::LoadResources()
{
    // Each tick row loads this layout in its constructor, so it is requested ahead of the first
    // FillLists. PollResources has to name the same layouts.
    LoadPageResources({CREATE_SOVEREIGN_CHECKBOX_ENTRY_LAYOUT});
}

int CCreateSovereignTalentsSubWnd::PollResources()
{
    return PollPageResources({CREATE_SOVEREIGN_CHECKBOX_ENTRY_LAYOUT});
}

void CCreateSovereignTalentsSubWnd::Refresh()
{
    FillLists();
}

CCustomListBox* CCreateSovereignTalentsSubWnd::GetTalentsList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_TALENTS_LIST));
}

CCustomListBox* CCreateSovereignTalentsSubWnd::GetWeaknessesList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_WEAKNESSES_LIST));
}

void CCreateSovereignTalentsSubWnd::FillLists()
{
    CCustomListBox* talents = GetTalentsList();
    CCustomListBox* weaknesses = GetWeaknessesList();
    const CUnitType* type = m_UnitType.Get();
    // This test comes before the lists are emptied, so without a unit type they keep what they
    // show.
    if (talents == nullptr || weaknesses == nullptr || type == nullptr) {
        return;
    }
    // The scroll positions are read before the lists are emptied and set again once the rows are
    // back, so a click does not make the view jump.
    const uint32_t talentsShown = talents->GetScrollIndex();
    const uint32_t weaknessesShown = weaknesses->GetScrollIndex();
    talents->RemoveAllEntries();
    weaknesses->RemoveAllEntries();
    const int32_t points = PointsRemaining();
    // Rows are made only while none exist; later calls reuse them with their options. A changed
    // set of bonuses shows up only after DeleteRows.
    if (m_Rows.empty()) {
        for (int32_t index = 0; index < GetAbilityBonusCount(); ++index) {
            SmartPtr<CAbilityBonus> bonus;
            bonus.Attach(GetAbilityBonusByIndex(index));
            if (!bonus || bonus->HasAbilityBonusType(CAbilityBonus::KIND_CHAMPION_TALENT) == 0) {
                continue;
            }
            for (CAbilityBonusOption* option : bonus->GetOptions()) {
                if (option == nullptr) {
                    continue;
                }
                // A negative cost, which gives points, makes a weakness; a cost of zero counts as
                // a talent. The same test picks the list again when the row is added below.
                auto* row = new CCreateSovereignCheckboxEntryWnd(option->GetCost() < 0 ? weaknesses : talents);
                row->SetOption(option);
                m_Rows.push_back(row);
            }
        }
    }
    for (CCreateSovereignCheckboxEntryWnd* row : m_Rows) {
        const CAbilityBonusOption* option = row->GetOption();
        const bool taken = type->HasAbilityBonusOption(option);
        row->SetTicked(taken ? 1 : 0);
        (option->GetCost() < 0 ? weaknesses : talents)->AddEntry(row, 0, false);
        const int32_t cost = option->GetCost();
        bool disabled = false;
        if (taken) {
            // Dropping a weakness takes its points back; a talent can
            // always be dropped while the account is not overdrawn.
            disabled = points < -cost;
        } else {
            // Taking an option gives back what is held of the same bonus, so only the difference
            // must be covered. With cost 3 and 2 held, 1 point is enough; a negative difference is
            // never blocked.
            const int32_t net = cost - HeldCostOfBonus(*type, *option);
            disabled = net >= 0 && points < net;
        }
        row->SetDisabled(disabled, false);
    }
    talents->SetScrollIndex(talentsShown);
    weaknesses->SetScrollIndex(weaknessesShown);
    talents->LayoutRows();
    weaknesses->LayoutRows();
}

int CCreateSovereignTalentsSubWnd::ApplyRow(CCreateSovereignCheckboxEntryWnd& row)
{
    CUnitType* type = m_UnitType.Get();
    CAbilityBonusOption* option = row.GetOption();
    // The row window itself stays enabled when marked, so a click can still arrive and the mark
    // has to be tested here.
    if (type == nullptr || option == nullptr || row.IsMarkedDisabled() != 0) {
        return 0;
    }
    // The balance is read once before the unit type changes and then adjusted by hand. Dropping a
    // weakness of cost -2 with 5 points leaves 3.
    int32_t points = PointsRemaining();
    if (type->HasAbilityBonusOption(option)) {
        row.SetTicked(0);
        type->RemoveAbilityBonusOption(option);
        points += option->GetCost();
    } else {
        // The option of the same bonus it replaces is refunded.
        points += HeldCostOfBonus(*type, *option);
        row.SetTicked(1);
        type->AddAbilityBonusOption(option);
        points -= option->GetCost();
    }
    if (g_pCreateSovereignWnd != nullptr) {
        g_pCreateSovereignWnd->SetPointsRemaining(points);
    }
    FillLists();
    return 1;
}

void CCreateSovereignTalentsSubWnd::ShowRowDetails(MWin* row)
{
    auto* tick = dynamic_cast<CCreateSovereignCheckboxEntryWnd*>(row);
    CCustomListBox* list = tick != nullptr ? tick->GetOwnerList() : nullptr;
    // While the list has a selected row, the details text is left alone, so pointing at other rows
    // does not replace it.
    if (list == nullptr || list->GetSelectedEntry() != nullptr) {
        return;
    }
    const CAbilityBonusOption* option = tick->GetOption();
    const char* text = option != nullptr ? option->GetDescription().c_str() : "";
    if (list == GetTalentsList()) {
        SetFormattedText(CONTROL_TALENTS_DETAILS, text);
    } else if (list == GetWeaknessesList()) {
        SetFormattedText(CONTROL_WEAKNESSES_DETAILS, text);
    }
}

void CCreateSovereignTalentsSubWnd::DeleteRows()
{
    // The row pointers are plain and owned here; clearing the vector afterwards lets FillLists
    // build new ones and keeps a second call harmless.
    for (CCreateSovereignCheckboxEntryWnd* row : m_Rows) {
        delete row;
    }
    m_Rows.clear();
}
