// The choose sovereign screen's information lists: the sovereign's
// histories and abilities, the faction's strengths, weaknesses, unique
// equipment and buildings, and the starting equipment grid.
#include "game/Screens/FrontEnd/ChooseSovereignWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/FrontEnd/ChooseSovereignRows.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/RecruitWndEntries.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <vector>

namespace
{
// Appended (index -1) or put at the index.
void PlaceSovereignInfoRow(CCustomListBox& list, CCustomListBoxEntry* row, int32_t index)
{
    // An insertion moves the row at that index and those after it down by one, which
    // FillFactionInfo counts on when it puts its headers in last.
    if (index < 0) {
        list.AddEntry(row, 0, false);
    } else {
        list.InsertEntry(row, uint32_t(index), 0, false);
    }
}

bool IsHistoryOption(const CAbilityBonusOption& option)
{
    SmartPtr<CAbilityBonus> bonus;
    bonus.Attach(FindAbilityBonus(option.GetAbilityBonusName().c_str()));
    // An option whose bonus is unknown is no history, so FillSovereignInfo sorts it by its cost
    // like other abilities.
    if (!bonus) {
        return false;
    }
    const std::vector<int32_t>& kinds = bonus->GetAbilityBonusTypes();
    // A bonus may have several kinds; one history kind among them is enough.
    return std::find(kinds.begin(), kinds.end(), int32_t(CAbilityBonus::KIND_CHAMPION_HISTORY)) != kinds.end();
}

template <class T>
bool HasPrereqNaming(const std::vector<CPrereqType*>& prereqs, const T& isUnique)
{
    for (const CPrereqType* prereq : prereqs) {
        // Null entries are passed over, and an empty list gives false: something without
        // prerequisites is not unique to a faction.
        if (prereq != nullptr && isUnique(prereq->GetAttribute())) {
            return true;
        }
    }
    return false;
}
} // namespace

void CChooseSovereignWnd::FillSovereignInfo()
{
    CCustomListBox* list = GetInfoList();
    if (list == nullptr) {
        return;
    }
    // Emptied even when no type is selected, so that the rows of the previous sovereign do not
    // stay.
    EmptyList(list);
    if (!m_UnitType) {
        return;
    }
    // One reference each, released below.
    std::vector<CAbilityBonusOption*> options;
    // The vector holds raw pointers with a reference each, so there must be no return between here
    // and the release loop.
    m_UnitType->GetVisibleAbilityBonusOptions(options);
    std::vector<CAbilityBonusOption*> strengths;
    std::vector<CAbilityBonusOption*> weaknesses;
    for (CAbilityBonusOption* option : options) {
        // Histories become rows at once and so stand above the abilities header, while the others
        // wait in two groups. Costs of 2, -1 and 0 give the order 2, 0, -1, since a cost of zero
        // counts as a strength.
        if (IsHistoryOption(*option)) {
            AddLargeHeader(*list, option->GetDisplayName().c_str(), option, -1);
        } else if (option->GetCost() >= 0) {
            strengths.push_back(option);
        } else {
            weaknesses.push_back(option);
        }
    }
    AddHeader(*list, "AbilitiesHeader", -1);
    for (CAbilityBonusOption* option : strengths) {
        AddAbility(*list, option, -1);
    }
    for (CAbilityBonusOption* option : weaknesses) {
        AddAbility(*list, option, -1);
    }
    // Runs over options alone, because strengths and weaknesses borrow the same pointers. The rows
    // are made by now and hold references of their own.
    for (CAbilityBonusOption* option : options) {
        option->Release();
    }
    list->LayoutRows();
}

void CChooseSovereignWnd::FillFactionInfo()
{
    CCustomListBox* list = GetInfoList();
    if (list == nullptr || !m_Faction) {
        return;
    }
    // The faction's block begins here. With 5 rows present and the options strength A, weakness B,
    // strength C, A goes to 5, B is appended at 6, and C is put at 5 + 1 = 6, moving B to 7.
    const int32_t first = int32_t(list->GetEntryCount());
    int32_t strengths = 0;
    int32_t weaknesses = 0;
    for (const std::string& name : m_Faction->GetAbilityBonusOptionNames()) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name.c_str()));
        if (!option) {
            continue;
        }
        if (option->GetCost() < 0) {
            AddAbility(*list, option.Get(), -1);
            ++weaknesses;
        } else {
            AddAbility(*list, option.Get(), first + strengths);
            ++strengths;
        }
    }
    // Headers go in from the bottom up, so the indexes above stay valid. In the example the
    // weakness header goes to 7, then the strength header and the faction's name each to 5,
    // leaving the name at 5, A at 7, C at 8 and B at 10.
    if (weaknesses > 0) {
        AddHeader(*list, "FactionWeaknessHeader", first + strengths);
    }
    if (strengths > 0) {
        AddHeader(*list, "FactionStrengthHeader", first);
    }
    AddLargeHeader(*list, m_Faction->GetShortName().c_str(), nullptr, first);
    // Items and buildings are appended, so they follow the weaknesses and need no index.
    AddUniqueItems(*list);
    AddUniqueImprovements(*list);
    list->LayoutRows();
}

void CChooseSovereignWnd::FillEquipment()
{
    CCustomListBox* grid = GetEquipmentList();
    if (grid == nullptr) {
        return;
    }
    EmptyList(grid);
    if (!m_UnitType) {
        return;
    }
    for (int32_t index = 0; index < m_UnitType->GetEquipmentCount(); ++index) {
        SmartPtr<CGameItemType> item;
        item.Attach(m_UnitType->GetEquipmentByIndex(index));
        // An index without an item gives no row, while an item the sovereign carries twice gets
        // two.
        if (!item) {
            continue;
        }
        auto* row = new CRecruitWndItemEntry(grid);
        row->SetItemType(item.Get());
        grid->AddEntry(row, 0, false);
    }
    grid->LayoutRows();
}

void CChooseSovereignWnd::AddHeader(CCustomListBox& list, const char* key, int32_t index)
{
    auto* row = new CChooseSovereignHeaderEntryWnd(&list);
    row->SetText(GetString(key, 0, 0));
    PlaceSovereignInfoRow(list, row, index);
}

void CChooseSovereignWnd::AddLargeHeader(CCustomListBox& list, const char* text, CAbilityBonusOption* history,
                                         int32_t index)
{
    auto* row = new CChooseSovereignLargeHeaderEntryWnd(&list);
    row->SetText(text);
    // Reads m_Faction, so UpdateFaction must have run for this sovereign; without a faction the
    // header is white.
    row->SetColor(GetFactionColor());
    // The faction's name is passed without a history and gets no card.
    if (history != nullptr) {
        SmartPtr<CAbilityBonusOptionInfoCard> card(new CAbilityBonusOptionInfoCard(history, nullptr));
        row->SetControlToolTip(CChooseSovereignLargeHeaderEntryWnd::CONTROL_BACK, card.Get());
    }
    PlaceSovereignInfoRow(list, row, index);
}

void CChooseSovereignWnd::AddAbility(CCustomListBox& list, CAbilityBonusOption* option, int32_t index)
{
    auto* row = new CChooseSovereignAbilityEntryWnd(&list);
    row->SetAbility(option, true);
    PlaceSovereignInfoRow(list, row, index);
}

bool CChooseSovereignWnd::IsUniqueToFaction(const std::string& prereqName) const
{
    // An empty name is refused first, so a prerequisite without an attribute cannot match an empty
    // option name.
    if (!m_Faction || prereqName.empty()) {
        return false;
    }
    // A prerequisite may name the faction itself or one of its ability options; case does not
    // matter in either comparison.
    if (platform::EqualsNoCase(prereqName, m_Faction->GetInternalName())) {
        return true;
    }
    for (const std::string& option : m_Faction->GetAbilityBonusOptionNames()) {
        if (platform::EqualsNoCase(prereqName, option)) {
            return true;
        }
    }
    return false;
}

void CChooseSovereignWnd::AddUniqueItems(CCustomListBox& list)
{
    const auto isUnique = [this](const std::string& name) { return IsUniqueToFaction(name); };
    // The header is added with the first match, so a faction without unique items gets no empty
    // section.
    bool first = true;
    for (int32_t index = 0; index < GetGameItemTypeCount(); ++index) {
        SmartPtr<CGameItemType> item;
        item.Attach(GetGameItemTypeByIndex(index, 0));
        if (!item) {
            continue;
        }
        bool unique = false;
        // Stops at the first prerequisite that names the faction; further ones need not name it.
        for (int32_t i = 0; i < item->GetPrereqCount() && !unique; ++i) {
            SmartPtr<CPrereqType> prereq;
            prereq.Attach(item->GetPrereq(i));
            unique = prereq && isUnique(prereq->GetAttribute());
        }
        if (!unique) {
            continue;
        }
        if (first) {
            AddHeader(list, "UniqueEquipment", -1);
            first = false;
        }
        auto* row = new CRecruitWndItemEntry(&list);
        row->SetItemType(item.Get());
        list.AddEntry(row, 0, false);
    }
}

void CChooseSovereignWnd::AddUniqueImprovements(CCustomListBox& list)
{
    const auto isUnique = [this](const std::string& name) { return IsUniqueToFaction(name); };
    bool first = true;
    for (int32_t index = 0; index < GetImprovementTypeCount(); ++index) {
        SmartPtr<CImprovementType> improvement;
        improvement.Attach(GetImprovementTypeByIndex(index));
        // The null test comes first because the other two read the improvement. Hidden
        // improvements are dropped even if they are unique to the faction.
        if (!improvement || improvement->GetHideInZarididorur() != 0 ||
            !HasPrereqNaming(improvement->GetPrereqs(), isUnique)) {
            continue;
        }
        if (first) {
            AddHeader(list, "UniqueImprovements", -1);
            first = false;
        }
        auto* row = new CRecruitWndImprovementEntry(&list);
        row->SetImprovementType(improvement.Get(), m_Faction.Get());
        list.AddEntry(row, 0, false);
    }
}
