/*
 * Lays out two summed stats of a unit as rows: physical defence as a table measured against the
 * pierce defence, combined attack as sources with indented lines per attack type. The two setup
 * methods run the stat calculation for each type of the group, gather totals and sources in a map
 * keyed by type name, and hand it to the matching row writer. The writers use the map up: a source
 * matched by name in another type's list is erased there, so it is not shown again. The order of
 * the steps therefore matters, pierce sources before the rest.
 */
#include "game/Screens/InfoCards/UnitStatBreakdownTables.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitStatCalcInfo_Unit.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "platform/os/AsciiText.h"

#include <vector>

namespace
{
// This type stands in the first cell of a table line and is therefore kept out of the columns.
constexpr const char* BREAKDOWN_REFERENCE_DEFENSE = "UnitStat_Defense_Pierce";

struct SDefenseColumnCell
{
    std::string text;
    // Kept in 64 bits so that it can hold a full 32-bit ARGB value or the default mark; the mark
    // is tested for before the value is narrowed to 32 bits.
    int64_t colour = INFO_CARD_DEFAULT_COLOUR;
};

uint32_t DefenseBetterColour()
{
    return InfoCardColourToARGB(0.0f, 1.0f, 0.0f, 1.0f);
}

uint32_t DefenseWorseColour()
{
    return InfoCardColourToARGB(1.0f, 0.0f, 0.0f, 1.0f);
}

// An entry is without effect only when all three hold at once: flat amount 0, percentage 0 and
// factor 1. The factor rests at 1, not 0, because it multiplies.
bool BreakdownEntryChangesStat(const SStatBreakdownEntry& entry)
{
    return entry.value != 0.0f || entry.percent != 0.0f || entry.multiplier != 1.0f;
}

// What another defence takes of a pierce source, against the pierce share:
// a larger percentage, then a larger factor, then a larger flat amount
// (for a flat source only) is better; the same order decides worse.
int64_t CompareDefenseToReference(const SStatBreakdownEntry& other, const SStatBreakdownEntry& reference)
{
    // The flat amount counts only when the other entry has neither percentage nor factor: against
    // a flat 3, a flat 5 is better, 2 is worse and 3 keeps the default colour.
    const bool flat = other.percent == 0.0f && other.multiplier == 1.0f;
    // The tests for better come first and one of them is enough, so an entry with a larger
    // percentage but a smaller factor is green, not red.
    if (other.percent > reference.percent || other.multiplier > reference.multiplier ||
        (flat && other.value > reference.value)) {
        return DefenseBetterColour();
    }
    if (other.percent < reference.percent || other.multiplier < reference.multiplier ||
        (flat && other.value < reference.value)) {
        return DefenseWorseColour();
    }
    return INFO_CARD_DEFAULT_COLOUR;
}

std::string BreakdownEntryValueText(const SStatBreakdownEntry& entry)
{
    std::string nameText;
    std::string valueText;
    FormatStatBreakdownEntry(entry, nameText, valueText);
    return valueText;
}

// Erasing shifts the later entries down, so references and indexes to this entry or later ones no
// longer hold afterwards; callers read what they need first.
void EraseBreakdownEntry(StatBreakdownList& list, size_t index)
{
    list.entries.erase(list.entries.begin() + std::ptrdiff_t(index));
}

// The defence types shown as columns: every type but the reference.
std::vector<std::string> DefenseColumnTypes(const StatBreakdownMap& lists)
{
    // The totals, the source lines and the footer all walk this one vector, which keeps a type in
    // the same column from top to bottom.
    std::vector<std::string> columns;
    for (const auto& [name, list] : lists) {
        if (name != BREAKDOWN_REFERENCE_DEFENSE) {
            columns.push_back(name);
        }
    }
    return columns;
}

// A table line: the source's cell stretching, then one cell per column.
CInfoCardListGridEntryWnd* BuildDefenseTableLine(CInfoCardWnd& window, const SStatBreakdownEntry& source,
                                                 const std::string& sourceValue,
                                                 const std::vector<SDefenseColumnCell>& cells)
{
    auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(window.AcquireEntryWnd(ListGrid));
    if (line == nullptr) {
        return nullptr;
    }
    if (auto* cell = dynamic_cast<CInfoCardSingleStatEntryWnd*>(window.AcquireEntryWnd(SingleStat))) {
        std::string nameText;
        std::string valueText;
        // Only the name is used from here; the value comes from the caller, which passes "-" for a
        // source the pierce defence does not have.
        FormatStatBreakdownEntry(source, nameText, valueText);
        cell->SetStat(StatBreakdownPicture(source.icon).c_str(), nameText.c_str(), sourceValue.c_str());
        line->AddCell(cell, 0, false, true);
    }
    for (const SDefenseColumnCell& column : cells) {
        auto* cell = dynamic_cast<CInfoCardDividedSingleStatEntryWnd*>(window.AcquireEntryWnd(DividedSingleStat));
        if (cell == nullptr) {
            continue;
        }
        cell->SetTitle(column.text.c_str());
        if (column.colour != INFO_CARD_DEFAULT_COLOUR) {
            cell->SetTitleColor(uint32_t(column.colour));
        }
        line->AddCell(cell, 0, false, false);
    }
    // The line is not in the grid yet: refreshing and adding it is left to the caller.
    return line;
}

void AddDefenseTotalsLine(CInfoCardWnd& window, CCustomListGrid& grid, const CUnitStatType& cardStat,
                          const StatBreakdownMap& lists, const std::vector<std::string>& columns, float pierceTotal)
{
    auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(window.AcquireEntryWnd(ListGrid));
    if (line == nullptr) {
        return;
    }
    if (CInfoCardEntryWnd* head = window.AcquireEntryWnd(LargeSingleStat)) {
        SetInfoCardRowTexts(head, StatBreakdownPicture(cardStat.GetIcon()).c_str(), cardStat.GetDisplayName().c_str(),
                            CUnit::FormatWholeNumberRoundedUp(pierceTotal).c_str());
        line->AddCell(head, 0, false, true);
    }
    for (const std::string& column : columns) {
        auto* cell =
            dynamic_cast<CInfoCardDividedLargeSingleStatEntryWnd*>(window.AcquireEntryWnd(DividedLargeSingleStat));
        if (cell == nullptr) {
            continue;
        }
        // The name is sure to be in the map: the columns were taken from its keys, and the row
        // builders erase entries, not keys.
        const float total = lists.at(column).total;
        cell->SetTitleAndImage(CUnit::FormatWholeNumberRoundedUp(total).c_str(),
                               StatBreakdownPicture(GetUnitStatIcon(column.c_str())).c_str());
        // Colours come from the exact totals, not from the rounded texts: 10.4 against a pierce
        // total of 10.2 is green although both read 11. Equal totals keep the cell's own colour.
        if (total > pierceTotal) {
            cell->SetTitleColor(DefenseBetterColour());
        } else if (total < pierceTotal) {
            cell->SetTitleColor(DefenseWorseColour());
        }
        line->AddCell(cell, 0, false, false);
    }
    line->RefreshGrid();
    grid.AddEntry(line, 0, false);
}

// One line per pierce source, matched by name in every column (the matches
// taken out of the columns' lists).
void AddPierceSourceLines(CInfoCardWnd& window, CCustomListGrid& grid, const StatBreakdownList& pierce,
                          StatBreakdownMap& lists, const std::vector<std::string>& columns)
{
    bool appended = false;
    // The first line that changes nothing anywhere stands in when no other
    // line is shown, so the table is never bare; it is built only then.
    const SStatBreakdownEntry* firstNeutral = nullptr;
    std::vector<SDefenseColumnCell> firstNeutralCells;
    // For a flat pierce source of 5, a column with a flat match of 3 shows it in red, one with 7
    // in green, and one without a match shows "-" in the default colour. The loop erases only from
    // the columns' lists, and the pierce list is not among them, so it can be walked and pointed
    // into throughout.
    for (const SStatBreakdownEntry& source : pierce.entries) {
        bool allNeutral = !BreakdownEntryChangesStat(source);
        std::vector<SDefenseColumnCell> cells;
        for (const std::string& column : columns) {
            StatBreakdownList& list = lists.at(column);
            const size_t found = FindStatBreakdownEntry(list, source.description);
            SDefenseColumnCell cell;
            if (found == list.entries.size()) {
                cell.text = "-";
            } else {
                const SStatBreakdownEntry& match = list.entries[found];
                cell.text = BreakdownEntryValueText(match);
                // A line counts as neutral only if neither the pierce source nor a match changes
                // anything; a single match that does is enough to show it.
                allNeutral = allNeutral && !BreakdownEntryChangesStat(match);
                // Text and colour are read before the erase, which ends the match reference.
                // Erasing also lets a second source of the same name find the next match, and
                // keeps matched sources from coming back in AddOtherSourceLines.
                cell.colour = CompareDefenseToReference(match, source);
                EraseBreakdownEntry(list, found);
            }
            cells.push_back(std::move(cell));
        }
        if (!allNeutral) {
            if (CInfoCardListGridEntryWnd* line =
                    BuildDefenseTableLine(window, source, BreakdownEntryValueText(source), cells)) {
                line->RefreshGrid();
                grid.AddEntry(line, 0, false);
                appended = true;
            }
        } else if (firstNeutral == nullptr) {
            // The cells are kept along with the source because they cannot be built again later:
            // the matches they were read from are already erased.
            firstNeutral = &source;
            firstNeutralCells = std::move(cells);
        }
    }
    if (!appended && firstNeutral != nullptr) {
        CInfoCardListGridEntryWnd* line =
            BuildDefenseTableLine(window, *firstNeutral, BreakdownEntryValueText(*firstNeutral), firstNeutralCells);
        if (line != nullptr) {
            grid.AddEntry(line, 0, false);
        }
    }
}

// The sources the pierce defence lacks, each once: the column it came from
// red, what the other columns take of it green.
void AddOtherSourceLines(CInfoCardWnd& window, CCustomListGrid& grid, StatBreakdownMap& lists,
                         const std::vector<std::string>& columns)
{
    // Runs over what AddPierceSourceLines left behind. A source shown for one column is erased
    // from the others, so it is gone when their turn as owner comes. If two columns share a source
    // that pierce lacks, the result is one line: red in the first column, green in the second
    // unless its entry is neutral.
    for (const std::string& owner : columns) {
        const StatBreakdownList& ownList = lists.at(owner);
        for (const SStatBreakdownEntry& source : ownList.entries) {
            std::vector<SDefenseColumnCell> cells;
            for (const std::string& column : columns) {
                SDefenseColumnCell cell;
                cell.text = "-";
                // The owner's entry is shown but not erased, since the loop is walking that very
                // list and an erase would invalidate the walk.
                if (column == owner) {
                    cell.text = BreakdownEntryValueText(source);
                    cell.colour = DefenseWorseColour();
                    cells.push_back(std::move(cell));
                    continue;
                }
                StatBreakdownList& list = lists.at(column);
                const size_t found = FindStatBreakdownEntry(list, source.description);
                if (found != list.entries.size()) {
                    // A neutral match reads "-" like no match, and is spent too.
                    if (!IsNeutralStatBreakdownEntry(list.entries[found])) {
                        cell.text = BreakdownEntryValueText(list.entries[found]);
                        cell.colour = DefenseBetterColour();
                    }
                    EraseBreakdownEntry(list, found);
                }
                cells.push_back(std::move(cell));
            }
            if (CInfoCardListGridEntryWnd* line = BuildDefenseTableLine(window, source, "-", cells)) {
                line->RefreshGrid();
                grid.AddEntry(line, 0, false);
            }
        }
    }
}

void AddDefenseFooterLine(CInfoCardWnd& window, CCustomListGrid& grid, const CUnitStatType& cardStat,
                          const std::vector<std::string>& columns)
{
    AppendStatBreakdownRow(grid, window.AcquireEntryWnd(DividerLine));
    auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(window.AcquireEntryWnd(ListGrid));
    if (line == nullptr) {
        return;
    }
    if (CInfoCardEntryWnd* description = window.AcquireEntryWnd(Text)) {
        description->SetText(cardStat.GetDescription().c_str());
        line->AddCell(description, 0, false, true);
    }
    for (const std::string& column : columns) {
        if (CInfoCardEntryWnd* title = window.AcquireEntryWnd(DividedText)) {
            title->SetText(GetUnitStatDisplayName(column.c_str()));
            line->AddCell(title, 0, false, false);
        }
    }
    grid.AddEntry(line, 0, false);
}

void AddAttackTypeLine(CInfoCardWnd& window, CCustomListGrid& grid, const std::string& attackType,
                       const SStatBreakdownEntry& entry)
{
    auto* row = dynamic_cast<CInfoCardIndentedSingleStatEntryWnd*>(window.AcquireEntryWnd(IndentedSingleStat));
    if (row == nullptr) {
        return;
    }
    std::string nameText;
    std::string valueText;
    FormatAttackTypeBreakdownEntry(attackType.c_str(), entry, nameText, valueText);
    row->SetStat(StatBreakdownPicture(GetUnitStatIcon(attackType.c_str())).c_str(), nameText.c_str(),
                 valueText.c_str());
    grid.AddEntry(row, 0, false);
}
} // namespace

// The lists are changed on the way. The totals line reads no entries, but the pierce sources must
// go before the others because they take their matches out of the columns. Without a pierce list
// its total counts as 0, and the sources are then all left to AddOtherSourceLines.
void WritePhysicalDefenseBreakdownRows(CInfoCardWnd& window, CCustomListGrid& grid, const CUnitStatType& cardStat,
                                       StatBreakdownMap& lists)
{
    const std::vector<std::string> columns = DefenseColumnTypes(lists);
    const auto pierce = lists.find(BREAKDOWN_REFERENCE_DEFENSE);
    const float pierceTotal = pierce != lists.end() ? pierce->second.total : 0.0f;
    AddDefenseTotalsLine(window, grid, cardStat, lists, columns, pierceTotal);
    AppendStatBreakdownRow(grid, window.AcquireEntryWnd(DividerLine));
    if (pierce != lists.end()) {
        AddPierceSourceLines(window, grid, pierce->second, lists, columns);
    }
    AddOtherSourceLines(window, grid, lists, columns);
    AddDefenseFooterLine(window, grid, cardStat, columns);
    FinishStatBreakdownCard(grid);
}

// Walks the types in the map's order and puts a source under the first type where it is not
// neutral. If a source gives 5 to one attack and 3 to a later one, the result is one heading with
// two indented lines, and the later type no longer has that entry when its turn comes.
void WriteCombinedAttackBreakdownRows(CInfoCardWnd& window, CCustomListGrid& grid, const CUnitStatType& cardStat,
                                      StatBreakdownMap& lists, float total)
{
    if (CInfoCardEntryWnd* head = window.AcquireEntryWnd(LargeSingleStat)) {
        SetInfoCardRowTexts(head, StatBreakdownPicture(cardStat.GetIcon()).c_str(), cardStat.GetDisplayName().c_str(),
                            CUnit::FormatWholeNumberRoundedUp(total).c_str());
        grid.AddEntry(head, 0, false);
    }
    AppendStatBreakdownRow(grid, window.AcquireEntryWnd(DividerLine));
    for (auto type = lists.begin(); type != lists.end(); ++type) {
        for (const SStatBreakdownEntry& source : type->second.entries) {
            // Skipped before the later types are searched, so a source neutral here but not there
            // keeps its later entry and gets its heading when that type is reached.
            if (IsNeutralStatBreakdownEntry(source)) {
                continue;
            }
            if (auto* row = dynamic_cast<CInfoCardSingleStatEntryWnd*>(window.AcquireEntryWnd(SingleStat))) {
                // The value stays blank: the amounts stand in the indented lines, one per attack
                // type.
                row->SetStat(StatBreakdownPicture(source.icon).c_str(), source.description.c_str(), "");
                grid.AddEntry(row, 0, false);
            }
            AddAttackTypeLine(window, grid, type->first, source);
            // The same source in a later type is shown here, under its
            // name, and not again.
            for (auto later = std::next(type); later != lists.end(); ++later) {
                StatBreakdownList& list = later->second;
                const size_t found = FindStatBreakdownEntry(list, source.description);
                if (found == list.entries.size()) {
                    continue;
                }
                if (!IsNeutralStatBreakdownEntry(list.entries[found])) {
                    AddAttackTypeLine(window, grid, later->first, list.entries[found]);
                }
                EraseBreakdownEntry(list, found);
            }
        }
        // Cleared only once the walk over it has ended; inside the loop only later types' lists
        // are changed.
        type->second.entries.clear();
    }
    AppendStatBreakdownRow(grid, window.AcquireEntryWnd(DividerLine));
    if (CInfoCardEntryWnd* description = window.AcquireEntryWnd(Text)) {
        description->SetText(cardStat.GetDescription().c_str());
        grid.AddEntry(description, 0, false);
    }
    FinishStatBreakdownCard(grid);
}

// Checks window, grid and unit itself, because it is public and SetupInfoCard passes the window on
// without having looked at its grid.
void CUnitStatBreakdownInfoCard::SetupInfoCard_PhysicalDefense(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (grid == nullptr || !m_Unit) {
        return;
    }
    grid->RemoveAllEntries();
    SmartPtr<CUnitStatType> cardStat;
    cardStat.Attach(FindUnitStatType(m_StatName.c_str()));
    if (!cardStat) {
        EchoDebugMessage("WARNING: CUnitStatBreakdownInfoCard::SetupInfoCard called with invalid unit stat tyep %s",
                         m_StatName.c_str());
        return;
    }
    UnitStatTypeList types;
    GetPhysicalDefenseStatTypes(types);
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(m_Unit.Get(), nullptr);
    StatBreakdownMap lists;
    for (const SmartPtr<CUnitStatType>& type : types) {
        // The map entry is created here, so a type other than pierce gets its column even when the
        // calculation records no source for it.
        StatBreakdownList& list = lists[type->GetInternalName()];
        list.total =
            UnitStatCalcHelpers::CalculateStatWithBreakdown(type->GetInternalName(), &subject, &list.entries, nullptr);
    }
    WritePhysicalDefenseBreakdownRows(*window, *grid, *cardStat, lists);
}

void CUnitStatBreakdownInfoCard::SetupInfoCard_CombinedAttack(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (grid == nullptr || !m_Unit) {
        return;
    }
    grid->RemoveAllEntries();
    SmartPtr<CUnitStatType> cardStat;
    cardStat.Attach(FindUnitStatType(m_StatName.c_str()));
    if (!cardStat) {
        EchoDebugMessage("WARNING: CUnitStatBreakdownInfoCard::SetupInfoCard_CombinedAttack called with invalid unit "
                         "stat type %s",
                         m_StatName.c_str());
        return;
    }
    // The same group the unit's stat sums, so the card's total is the row's.
    UnitStatTypeList types;
    if (platform::EqualsNoCase(m_StatName, "UnitStat_CombinedPhysicalAttack")) {
        GetPhysicalAttackStatTypes(types);
    } else {
        GetAttackStatTypes(types);
    }
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(m_Unit.Get(), nullptr);
    StatBreakdownMap lists;
    float total = 0.0f;
    for (const SmartPtr<CUnitStatType>& type : types) {
        StatBreakdownList& list = lists[type->GetInternalName()];
        // Starts at 1 and is passed by address, so that the calculation can reset it; if it is
        // still set afterwards, the type counts as having no flat value.
        list.noFlatValue = 1;
        list.total = UnitStatCalcHelpers::CalculateStatWithBreakdown(type->GetInternalName(), &subject, &list.entries,
                                                                     &list.noFlatValue);
        // Summed before the sources may be cleared, so the lines shown need not account for the
        // whole head row: a type of 12 with a flat value and one of 1 without give a total of 13,
        // while only the sources of the 12 are listed.
        total += list.total;
        // A type the unit has no flat value for adds its total, no sources:
        // a modifier of an attack the unit lacks explains nothing.
        if (list.noFlatValue != 0) {
            list.entries.clear();
        }
    }
    WriteCombinedAttackBreakdownRows(*window, *grid, *cardStat, lists, total);
}
