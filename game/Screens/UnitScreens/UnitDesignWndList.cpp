// The design page's rows: one window per choice, upgrade group and header,
// appended in the rules' list order and mirroring the rules' marks; the
// tabs, the clicks and drops on rows, the body buttons and Clear.
#include "game/Screens/UnitScreens/UnitDesignWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/UnitScreens/UnitDesignCategoryEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
// Slot headers take indexes 0 to 11 of m_SlotHeaders, one for each equipment slot.
constexpr int32_t SLOT_COUNT = 12;
// The accessory header shares m_SlotHeaders with the slot headers and sits right behind them, at
// index 12.
constexpr size_t ACCESSORY_HEADER_INDEX = SLOT_COUNT;

// The rows leave the design list (which does not own them) and are
// deleted with their controls.
template <typename TRow>
void DeleteRows(CCustomListBox* list, std::vector<TRow*>& rows)
{
    // The row vectors are sized ahead of their windows, so null places are normal here.
    for (TRow* row : rows) {
        if (row != nullptr) {
            if (list != nullptr) {
                // The list has to let go of the row before the delete, or it would keep a pointer
                // to freed memory.
                list->ForgetEntry(row);
            }
            row->DeleteAllChildren();
            delete row;
        }
    }
    rows.clear();
}
} // namespace

// Deletes the choice rows together with the perk headers. Upgrade rows and slot headers stay.
void CUnitDesignWnd::DeleteChoiceRows()
{
    // The drag is dropped only when the dragged row is one of those about to go; a dragged upgrade
    // row stays valid. The search must come before the delete, which empties the vector.
    if (m_DraggedRow != nullptr &&
        std::find(m_ChoiceRows.begin(), m_ChoiceRows.end(), m_DraggedRow) != m_ChoiceRows.end()) {
        m_DraggedRow = nullptr;
    }
    DeleteRows(m_DesignList, m_ChoiceRows);
    DeleteRows(m_DesignList, m_PerkHeaders);
}

// The upgrade counterpart of DeleteChoiceRows: it takes the group rows and their headers, and ends
// a drag only if it holds one of these rows.
void CUnitDesignWnd::DeleteUpgradeRows()
{
    if (m_DraggedRow != nullptr &&
        std::find(m_UpgradeRows.begin(), m_UpgradeRows.end(), m_DraggedRow) != m_UpgradeRows.end()) {
        m_DraggedRow = nullptr;
    }
    DeleteRows(m_DesignList, m_UpgradeRows);
    DeleteRows(m_DesignList, m_UpgradeHeaders);
}

void CUnitDesignWnd::DeleteAllRows()
{
    DeleteChoiceRows();
    DeleteUpgradeRows();
    // Slot headers, the accessory header among them, depend on no choice, so they outlive
    // OnChoicesDeleted and go only here.
    DeleteRows(m_DesignList, m_SlotHeaders);
    m_DraggedRow = nullptr;
}

void CUnitDesignWnd::OnChoicesDeleted()
{
    // The rules start their indexes again: a row kept past its choice would
    // show another subject under the same position.
    if (m_DesignList != nullptr) {
        m_DesignList->RemoveAllEntries();
    }
    // Rows are deleted only when they outnumber the choices: 40 rows against 0 choices go, 40 rows
    // against 45 choices stay. The ones that stay are checked one by one in EnsureChoiceRow, which
    // replaces a row whose subject differs.
    if (m_ChoiceRows.size() > m_Rules.GetChoices().size()) {
        DeleteChoiceRows();
    }
    if (m_UpgradeRows.size() > m_Rules.GetUpgrades().size()) {
        DeleteUpgradeRows();
    }
}

// Gives the row window for the choice at this index, reusing the one already there if it shows the
// same perk or item. The result is null for an index past the choices, an item choice without an
// item, or a failed allocation.
CUnitDesignEntryWnd* CUnitDesignWnd::EnsureChoiceRow(size_t index)
{
    const std::vector<SUnitDesignChoice>& choices = m_Rules.GetChoices();
    if (index >= choices.size()) {
        return nullptr;
    }
    // The vector only grows here, and existing rows keep their places. It must happen before the
    // reference to the element is taken below, since a resize can move the elements.
    if (m_ChoiceRows.size() < choices.size()) {
        m_ChoiceRows.resize(choices.size(), nullptr);
    }
    const SUnitDesignChoice& choice = choices[index];
    CUnitDesignEntryWnd*& row = m_ChoiceRows[index];
    // An item row and a perk row can meet at the same index after a refill, so the test follows
    // the kind of the new choice.
    const bool matches = row != nullptr && (choice.subject == SUnitDesignChoice::SUBJECT_PERK
                                                ? row->HasPerk(choice.perk)
                                                : row->HasItemType(choice.item));
    if (!matches) {
        if (row != nullptr) {
            // A drag must not go on with a row that is about to be deleted.
            if (m_DraggedRow == row) {
                m_DraggedRow = nullptr;
            }
            if (m_DesignList != nullptr) {
                m_DesignList->ForgetEntry(row);
            }
            row->DeleteAllChildren();
            delete row;
            // row refers to the vector's own element, so this clears the stored pointer too. If no
            // new row can be made, the place holds null and not a freed window.
            row = nullptr;
        }
        if (choice.subject == SUnitDesignChoice::SUBJECT_PERK) {
            row = new (std::nothrow) CUnitDesignEntryWnd(m_DesignList, this, choice.perk);
        } else if (choice.item != nullptr) {
            row = new (std::nothrow) CUnitDesignEntryWnd(m_DesignList, this, choice.item, nullptr,
                                                         INFO_CARD_BELOW_RIGHT);
        }
    }
    return row;
}

// Works as EnsureChoiceRow does, with the upgrade rule as the row's identity. A group without a
// rule loses its old row and gets none.
CUnitDesignEntryWnd* CUnitDesignWnd::EnsureUpgradeRow(size_t group)
{
    const std::vector<SUnitDesignChoice>& upgrades = m_Rules.GetUpgrades();
    if (group >= upgrades.size()) {
        return nullptr;
    }
    if (m_UpgradeRows.size() < upgrades.size()) {
        m_UpgradeRows.resize(upgrades.size(), nullptr);
    }
    CUnitDesignEntryWnd*& row = m_UpgradeRows[group];
    if (row != nullptr && row->PeekUpgradeRule() != upgrades[group].rule) {
        if (m_DraggedRow == row) {
            m_DraggedRow = nullptr;
        }
        if (m_DesignList != nullptr) {
            m_DesignList->ForgetEntry(row);
        }
        row->DeleteAllChildren();
        delete row;
        row = nullptr;
    }
    if (row == nullptr && upgrades[group].rule != nullptr) {
        row = new (std::nothrow) CUnitDesignEntryWnd(m_DesignList, this, upgrades[group].rule);
    }
    return row;
}

// Headers are never replaced, only relabelled, as nothing but the index tells them apart. Asking
// for index 12 first makes 13 places, with 0 to 11 null until their own headers are wanted.
CUnitDesignCategoryEntryWnd* CUnitDesignWnd::EnsureHeader(std::vector<CUnitDesignCategoryEntryWnd*>& headers,
                                                          size_t index, int32_t groupNumber, const char* title)
{
    if (headers.size() <= index) {
        headers.resize(index + 1, nullptr);
    }
    CUnitDesignCategoryEntryWnd*& header = headers[index];
    if (header == nullptr) {
        header = new (std::nothrow) CUnitDesignCategoryEntryWnd(m_DesignList);
        if (header == nullptr) {
            return nullptr;
        }
    }
    // Number and title are set on every call, so a header reused after the groups changed doesn't
    // keep its old title.
    header->SetGroupNumber(groupNumber);
    header->SetText(title != nullptr ? title : "");
    return header;
}

// Turns a list entry of the rules into its window, making the window on first use. Null means the
// index is out of range, the kind is unknown or the window could not be made.
CCustomListBoxEntry* CUnitDesignWnd::EnsureEntryRow(const SUnitDesignListEntry& entry)
{
    switch (entry.what) {
    case SUnitDesignListEntry::CHOICE:
        return entry.index >= 0 ? EnsureChoiceRow(size_t(entry.index)) : nullptr;
    case SUnitDesignListEntry::UPGRADE:
        return entry.index >= 0 ? EnsureUpgradeRow(size_t(entry.index)) : nullptr;
    case SUnitDesignListEntry::SLOT_HEADER:
        // The upper bound also keeps a slot entry from reaching the accessory header's place at
        // index 12.
        if (entry.index < 0 || entry.index >= SLOT_COUNT) {
            return nullptr;
        }
        // The title key is built from the slot index: entry.index 3 looks up "EquipmentType3".
        return EnsureHeader(m_SlotHeaders, size_t(entry.index), entry.index,
                            GetTableString(SLOT_TITLE_TABLE, ("EquipmentType" + std::to_string(entry.index)).c_str(),
                                           0, 0));
    case SUnitDesignListEntry::ACCESSORY_HEADER:
        // The group number -1 sets this header apart from the slots, which are numbered from 0.
        return EnsureHeader(m_SlotHeaders, ACCESSORY_HEADER_INDEX, -1,
                            GetTableString(SLOT_TITLE_TABLE, "AccessoryHeader", 0, 0));
    case SUnitDesignListEntry::UPGRADE_HEADER: {
        if (entry.index < 0 || size_t(entry.index) >= m_Rules.GetUpgrades().size()) {
            return nullptr;
        }
        std::string title;
        GetUpgradeCategoryText(m_Rules.GetUpgrades()[size_t(entry.index)].rule, title);
        return EnsureHeader(m_UpgradeHeaders, size_t(entry.index), entry.index, title.c_str());
    }
    case SUnitDesignListEntry::PERK_HEADER:
        if (entry.index < 0 || size_t(entry.index) >= m_Rules.GetPerkGroups().size()) {
            return nullptr;
        }
        return EnsureHeader(m_PerkHeaders, size_t(entry.index), entry.index,
                            m_Rules.GetPerkGroups()[size_t(entry.index)].title.c_str());
    default:
        return nullptr;
    }
}

// Rebuilds the list's content from the rules' entries. Windows that still fit are reused, so a
// refill mostly changes order and filters.
void CUnitDesignWnd::OnDesignListFilled()
{
    m_DraggedRow = nullptr;
    if (m_DesignList == nullptr) {
        return;
    }
    m_DesignList->RemoveAllEntries();
    for (const SUnitDesignListEntry& entry : m_Rules.GetListEntries()) {
        CCustomListBoxEntry* row = EnsureEntryRow(entry);
        // A row that could not be made leaves a gap the page's walks over
        // the list skip: list position and entry stay paired through
        // FindEntryOfRow, not through the position.
        if (row != nullptr) {
            // The filter key is a tab number: SelectTab hands its tab to SetFilter, and the two
            // are matched.
            m_DesignList->AddEntry(row, uint32_t(entry.filter), false);
        }
    }
    if (m_Rules.HasOfferedPerks()) {
        SetControlDisabled(CONTROL_TAB_PERKS, false, false);
        // The empty text takes away the "no perks" tooltip an earlier fill may have set.
        SetControlToolTipText(CONTROL_TAB_PERKS, "", TOOLTIP_WINDOW_BASIC);
    } else {
        SetControlDisabled(CONTROL_TAB_PERKS, true, true);
        SetControlToolTipText(CONTROL_TAB_PERKS, GetString("NoPerksTooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    // Rows made just now carry no marks yet; this copies chosen, greyed and error text onto them.
    SyncRows();
}

// Copies one choice's state to its row, and never the other way: the rules hold the state, the row
// shows it.
void CUnitDesignWnd::MirrorChoice(CUnitDesignEntryWnd* row, const SUnitDesignChoice& choice)
{
    if (row == nullptr) {
        return;
    }
    row->SetGroupKey(choice.groupKey);
    row->SetChosen(choice.chosen);
    if (choice.greyed != 0) {
        row->SetDisabled(true, true);
        row->SetErrorText(choice.errorText.c_str());
    } else {
        // Un-greying empties the row's error text.
        row->SetDisabled(false, false);
    }
}

// Brings the rows in line with the rules. It has to follow every change made to m_Rules, because
// toggling one choice can alter the marks of others.
void CUnitDesignWnd::SyncRows()
{
    const std::vector<SUnitDesignChoice>& choices = m_Rules.GetChoices();
    // Both bounds are needed: rows may not have been made for all choices yet, or may outnumber
    // them. Null rows are passed over in MirrorChoice.
    for (size_t index = 0; index < choices.size() && index < m_ChoiceRows.size(); ++index) {
        MirrorChoice(m_ChoiceRows[index], choices[index]);
    }
    const std::vector<SUnitDesignChoice>& upgrades = m_Rules.GetUpgrades();
    for (size_t group = 0; group < upgrades.size() && group < m_UpgradeRows.size(); ++group) {
        MirrorChoice(m_UpgradeRows[group], upgrades[group]);
    }
    if (m_DesignList == nullptr) {
        return;
    }
    // The headers take the filter the rules gave them (a slot header shows
    // under the tab that last showed rows under it).
    bool changed = false;
    for (const SUnitDesignListEntry& entry : m_Rules.GetListEntries()) {
        // Choice and upgrade rows keep the filter they were added with; only headers move between
        // tabs.
        if (entry.what == SUnitDesignListEntry::CHOICE || entry.what == SUnitDesignListEntry::UPGRADE) {
            continue;
        }
        CCustomListBoxEntry* row = EnsureEntryRow(entry);
        if (row != nullptr && row->GetFilterKey() != uint32_t(entry.filter)) {
            row->SetFilterKey(uint32_t(entry.filter));
            changed = true;
        }
    }
    // The filter is applied once after the loop, and only if a header moved, which spares the list
    // needless work.
    if (changed && m_DesignList->IsFiltered()) {
        m_DesignList->ApplyFilter();
    }
}

// Finds a row's entry by its place in the row vectors: the row at m_ChoiceRows[5] gives CHOICE
// with index 5. Headers are not searched, so they give false, and entry is then left untouched.
// Its filter is not filled in.
bool CUnitDesignWnd::FindEntryOfRow(const CCustomListBoxEntry* row, SUnitDesignListEntry& entry) const
{
    if (row == nullptr) {
        return false;
    }
    const auto choice = std::find(m_ChoiceRows.begin(), m_ChoiceRows.end(), row);
    // A row kept beyond the end of the choices has no choice behind it and doesn't count as found.
    if (choice != m_ChoiceRows.end() && size_t(choice - m_ChoiceRows.begin()) < m_Rules.GetChoices().size()) {
        entry.what = SUnitDesignListEntry::CHOICE;
        entry.index = int32_t(choice - m_ChoiceRows.begin());
        return true;
    }
    const auto upgrade = std::find(m_UpgradeRows.begin(), m_UpgradeRows.end(), row);
    if (upgrade != m_UpgradeRows.end() && size_t(upgrade - m_UpgradeRows.begin()) < m_Rules.GetUpgrades().size()) {
        entry.what = SUnitDesignListEntry::UPGRADE;
        entry.index = int32_t(upgrade - m_UpgradeRows.begin());
        return true;
    }
    return false;
}

CUnitDesignEntryWnd* CUnitDesignWnd::FindItemRow(const CGameItemType* item) const
{
    const int32_t index = m_Rules.FindItemChoice(item);
    // A negative index means the rules have no such choice. The size check covers a choice whose
    // row was not made yet.
    return index >= 0 && size_t(index) < m_ChoiceRows.size() ? m_ChoiceRows[size_t(index)] : nullptr;
}

CUnitDesignEntryWnd* CUnitDesignWnd::FindPerkRow(const CAbilityBonusOption* perk) const
{
    const int32_t index = m_Rules.FindPerkChoice(perk);
    return index >= 0 && size_t(index) < m_ChoiceRows.size() ? m_ChoiceRows[size_t(index)] : nullptr;
}

CUnitDesignEntryWnd* CUnitDesignWnd::GetUpgradeRow(int32_t group) const
{
    return group >= 0 && size_t(group) < m_UpgradeRows.size() ? m_UpgradeRows[size_t(group)] : nullptr;
}

void CUnitDesignWnd::SelectTab(int32_t tab)
{
    const uint32_t control = GetTabControl(tab);
    if (control >= CONTROL_COUNT) {
        return;
    }
    // The old tab is switched off before the new one is switched on. PressBodyButton selects the
    // current tab again, and in the reverse order that tab would end up unselected.
    SetControlSelected(GetTabControl(GetCurrentTab()), false);
    SetControlSelected(control, true);
    const SUnitDesignChoice* shown = m_Rules.SelectTab(tab);
    // Comes before the filter is applied, as selecting a tab can give slot headers a new filter
    // key.
    SyncRows();
    if (m_DesignList != nullptr) {
        m_DesignList->SetFilter(uint32_t(tab), false);
        m_DesignList->ApplyFilter();
    }
    if (shown != nullptr) {
        ShowChoiceDetails(*shown);
    } else {
        ClearDetails();
    }
}

// Toggles the choice behind a row and returns what the rules report. Headers, unknown rows and,
// with honourGreyed, greyed rows give 0 and change nothing.
int32_t CUnitDesignWnd::ToggleListRow(CCustomListBoxEntry* row, bool honourGreyed)
{
    SUnitDesignListEntry entry;
    if (m_DesignList == nullptr || !FindEntryOfRow(row, entry)) {
        return 0;
    }
    const SUnitDesignChoice* choice = m_Rules.GetEntryChoice(entry);
    if (choice == nullptr || (honourGreyed && choice->greyed != 0)) {
        return 0;
    }
    const int32_t changed = m_Rules.ToggleRow(entry);
    SyncRows();
    return changed;
}

// The three buttons act as one group: at most one is selected, and a value matching no body clears
// them all.
void CUnitDesignWnd::SetBodyButtons(int32_t selectedBody)
{
    SetControlSelected(CONTROL_MALE_BUTTON, selectedBody == BODY_MALE);
    SetControlSelected(CONTROL_FEMALE_BUTTON, selectedBody == BODY_FEMALE);
    SetControlSelected(CONTROL_THIRD_BUTTON, selectedBody == BODY_THIRD);
}

void CUnitDesignWnd::PressBodyButton(int32_t body)
{
    SetBodyButtons(body);
    m_Rules.ChangeBody(body);
    SyncRows();
    // Selecting the current tab again refreshes the filter and the details for the new body.
    SelectTab(GetCurrentTab());
}

void CUnitDesignWnd::RollAppearance()
{
    // Male stands when neither of the other two buttons is checked.
    int32_t body = BODY_MALE;
    if (IsControlChecked(CONTROL_FEMALE_BUTTON)) {
        body = BODY_FEMALE;
    } else if (IsControlChecked(CONTROL_THIRD_BUTTON)) {
        body = BODY_THIRD;
    }
    // The body passed is the one the buttons already show, so unlike PressBodyButton this leaves
    // them alone.
    m_Rules.ChangeBody(body);
    SyncRows();
    SelectTab(GetCurrentTab());
}

void CUnitDesignWnd::ClearDesign()
{
    m_Rules.ClearDesign();
    // Availability is worked out anew before the sync, since SyncRows only copies the greyed marks
    // and does not compute them.
    m_Rules.UpdateRowAvailability();
    SyncRows();
}
