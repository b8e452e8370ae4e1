// The custom faction's strengths and weaknesses: bought from the points
// budget ("RemCustomizationPts"), a weakness adding its points back. Two
// options of one ability bonus exclude each other: choosing one gives back
// the other that a row of the list held, and the price a row is locked by
// is its cost less what such a replacement gives back. The rows' ticks and
// the faction's chosen options are kept the same at every step; the
// faction's list of one sign is taken again from the ticks when the tab is
// left and when the faction is saved.
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Screens/FrontEnd/CustomizeFactionAbilityEntryWnd.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>
#include <vector>

namespace
{
// The list's ability rows that show an option, in list order.
std::vector<CCustomizeFactionAbilityEntryWnd*> AbilityRowsOf(const CCustomListBox* list)
{
    std::vector<CCustomizeFactionAbilityEntryWnd*> rows;
    if (list == nullptr) {
        return rows;
    }
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        auto* row = dynamic_cast<CCustomizeFactionAbilityEntryWnd*>(list->GetEntry(index));
        if (row != nullptr && row->GetOption() != nullptr) {
            rows.push_back(row);
        }
    }
    return rows;
}

bool SameOptionName(const CAbilityBonusOption* a, const CAbilityBonusOption* b)
{
    return a != nullptr && b != nullptr && platform::EqualsNoCase(a->GetInternalName(), b->GetInternalName());
}
} // namespace

int32_t CCustomizeFactionWnd::GetPoints() const
{
    return m_Faction ? m_Faction->GetRemainingCustomizationPoints() : 0;
}

void CCustomizeFactionWnd::AddAbilityRow(CAbilityBonusOption* option)
{
    if (m_OptionList == nullptr || !m_Faction || option == nullptr) {
        return;
    }
    auto* row = new (std::nothrow) CCustomizeFactionAbilityEntryWnd(m_OptionList);
    if (row == nullptr) {
        return;
    }
    row->SetOption(option);
    m_OptionList->AddEntry(row, 0, true);
    row->SetChecked(m_Faction->HasAbilityBonusOption(option->GetInternalName()) ? 1 : 0);
    row->SetLocked(0);
}

void CCustomizeFactionWnd::SyncTabSelections()
{
    CFactionConfig* faction = m_Faction.Get();
    if (faction == nullptr || m_OptionList == nullptr) {
        return;
    }
    if (m_Tab == TAB_STRENGTHS) {
        faction->RemoveAbilityBonusOptionsByCost(0);
    } else if (m_Tab == TAB_WEAKNESSES) {
        faction->RemoveAbilityBonusOptionsByCost(1);
    } else {
        return;
    }
    for (CCustomizeFactionAbilityEntryWnd* row : AbilityRowsOf(m_OptionList)) {
        if (row->IsChecked() != 0) {
            faction->AddAbilityBonusOption(row->GetOptionName());
        }
    }
}

void CCustomizeFactionWnd::OnAbilityToggled(CAbilityBonusOption* option, int32_t chosen)
{
    CFactionConfig* faction = m_Faction.Get();
    if (faction == nullptr || option == nullptr) {
        return;
    }
    const char* name = option->GetInternalName();
    // Paid for, or given back, only when the faction's choice changes: a
    // tick that already agreed with the faction costs nothing twice.
    if (chosen != 0) {
        if (!faction->HasAbilityBonusOption(name)) {
            faction->AddAbilityBonusOption(name);
            faction->SetRemainingCustomizationPoints(faction->GetRemainingCustomizationPoints() - option->GetCost());
        }
    } else if (faction->RemoveAbilityBonusOption(name) != 0) {
        faction->SetRemainingCustomizationPoints(faction->GetRemainingCustomizationPoints() + option->GetCost());
    }
    RefreshAbilityAvailability(option, chosen);
    RefreshPointsDisplay();
}

void CCustomizeFactionWnd::RefreshAbilityAvailability(CAbilityBonusOption* toggled, int32_t chosen)
{
    CFactionConfig* faction = m_Faction.Get();
    if (faction == nullptr || m_OptionList == nullptr) {
        return;
    }
    const std::vector<CCustomizeFactionAbilityEntryWnd*> rows = AbilityRowsOf(m_OptionList);
    // The option just chosen replaces every other option of its bonus that
    // a row holds: those are given back first, so that the prices below
    // see the faction as it now is.
    if (toggled != nullptr && chosen != 0) {
        for (CCustomizeFactionAbilityEntryWnd* row : rows) {
            CAbilityBonusOption* held = row->GetOption();
            if (SameOptionName(held, toggled) || !row->ConflictsWith(toggled) ||
                faction->RemoveAbilityBonusOption(held->GetInternalName()) == 0) {
                continue;
            }
            faction->SetRemainingCustomizationPoints(faction->GetRemainingCustomizationPoints() + held->GetCost());
            row->SetChecked(0);
        }
    }
    const int32_t points = faction->GetRemainingCustomizationPoints();
    for (CCustomizeFactionAbilityEntryWnd* row : rows) {
        const CAbilityBonusOption* option = row->GetOption();
        int32_t price = option->GetCost();
        if (row->IsChecked() != 0) {
            // Unticking gives a strength's cost back and takes a weakness's
            // points away again.
            price = -price;
        } else {
            for (const CCustomizeFactionAbilityEntryWnd* other : rows) {
                const CAbilityBonusOption* held = other->GetOption();
                if (!SameOptionName(held, option) && row->ConflictsWith(held) &&
                    faction->HasAbilityBonusOption(held->GetInternalName())) {
                    price -= held->GetCost();
                }
            }
        }
        row->SetLocked(points < price ? 1 : 0);
    }
}

void CCustomizeFactionWnd::RefreshPointsDisplay()
{
    const int32_t points = GetPoints();
    if (GetControl(CONTROL_POINTS_VALUE) != nullptr) {
        const std::string text = FormatCheckedText("customisation points", "%ld %s", "%ld %s",
                                                   {SFormatArg::Int(points), SFormatArg::Text(GetString("pts", 0, 0))});
        SetStaticText(CONTROL_POINTS_VALUE, text.c_str());
    }
    if (GetControl(CONTROL_SAVE) != nullptr) {
        SetControlDisabled(CONTROL_SAVE, points < 0, points < 0);
    }
}
