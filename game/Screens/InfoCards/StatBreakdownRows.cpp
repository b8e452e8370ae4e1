/*
 * Turns the recorded sources of a stat into the name and value texts of a breakdown card, and
 * builds the rows that carry such texts. The formatting functions work on one entry at a time and
 * overwrite the strings they are handed. Rows are borrowed from the card window, filled, and then
 * appended to its list. Widths are evened out last, once the rows are in the list.
 */
#include "game/Screens/InfoCards/StatBreakdownRows.h"

#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenPictures.h"

namespace
{
constexpr int16_t BREAKDOWN_CARD_MIN_WIDTH = 200;
constexpr uint16_t LABEL_LINE_INDENT = 30;
constexpr uint16_t LABEL_LINE_GAP = 15;
constexpr uint16_t LABEL_LINE_MARGIN = 30;

std::string BreakdownRowOneDecimal(float value)
{
    std::string text;
    FormatNumber(text, value, 1, false);
    return text;
}

// A factor reads "x 1.5"; an amount is signed, a gain with "+".
std::string BreakdownRowValueText(const SStatBreakdownEntry& entry)
{
    // The factor wins when an entry carries both: value 2 with multiplier 1.5 reads "x 1.5" and
    // the 2 is not shown.
    if (entry.multiplier != 1.0f) {
        return "x " + BreakdownRowOneDecimal(entry.multiplier);
    }
    const std::string amount = BreakdownRowOneDecimal(entry.value);
    // Only the plus has to be added, as a negative number brings its own minus. A value of 0 gets
    // no sign.
    return entry.value > 0.0f ? "+" + amount : amount;
}

std::string BreakdownNameWithPercent(const std::string& name, float percent)
{
    // The percentage is kept as a fraction: 0.25 on "Sword" gives "Sword (25%)", and 0 leaves the
    // name bare.
    if (percent == 0.0f) {
        return name;
    }
    std::string share;
    FormatNumber(share, percent * 100.0f, 0, false);
    return name + " (" + share + "%)";
}

// A spacer cell of the line's height.
CInfoCardEntryWnd* AcquireLabelLineSpacer(CInfoCardWnd& window, uint16_t width, int32_t height)
{
    CInfoCardEntryWnd* spacer = window.AcquireEntryWnd(Spacer);
    if (spacer != nullptr) {
        // A negative height would wrap in the unsigned cast (-1 becomes 65535), so it is held at
        // 0.
        spacer->SetSize(width, uint16_t(height > 0 ? height : 0));
    }
    return spacer;
}
} // namespace

bool IsNeutralStatBreakdownEntry(const SStatBreakdownEntry& entry)
{
    // The comparison is exact, so an entry of value 0.01 still counts as a source.
    return entry.value == 0.0f && entry.multiplier == 1.0f;
}

size_t FindStatBreakdownEntry(const StatBreakdownList& list, const std::string& name)
{
    // The result can equal entries.size(), so compare it with that before using it as an index.
    for (size_t index = 0; index < list.entries.size(); ++index) {
        if (list.entries[index].description == name) {
            return index;
        }
    }
    return list.entries.size();
}

void FormatStatBreakdownEntry(const SStatBreakdownEntry& entry, std::string& nameText, std::string& valueText)
{
    valueText = BreakdownRowValueText(entry);
    nameText = BreakdownNameWithPercent(entry.description, entry.percent);
    // The level part follows the percentage: "Sword" with percent 0.25 and 0.5 per level gives
    // "Sword (25%) (+0.5 per level)".
    if (entry.perLevelValue != 0.0f) {
        const std::string amount = BreakdownRowOneDecimal(entry.perLevelValue);
        nameText += entry.perLevelValue > 0.0f ? " (+" + amount + " per level)" : " (" + amount + " per level)";
    }
}

void FormatAttackTypeBreakdownEntry(const char* attackTypeName, const SStatBreakdownEntry& entry, std::string& nameText,
                                    std::string& valueText)
{
    valueText = BreakdownRowValueText(entry);
    nameText = BreakdownNameWithPercent(GetUnitStatDisplayName(attackTypeName), entry.percent);
}

void AddInfoCardLabelValueLine(const char* label, const char* value, CInfoCardWnd& window, CCustomListGrid& listGrid)
{
    // The cast gives null both for a missing row and for a row of another class, so one test
    // covers both.
    auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(window.AcquireEntryWnd(ListGrid));
    if (line == nullptr) {
        return;
    }
    // The line's own height is only the fallback for when no label cell can be had.
    int32_t height = line->GetHeight();
    if (CInfoCardEntryWnd* labelCell = window.AcquireEntryWnd(SingleLine)) {
        labelCell->SetText(label);
        labelCell->FitWidthToContent();
        height = labelCell->GetHeight();
        line->AddCell(labelCell, 0, false, false);
    }
    // The spacers are made after the label because they copy its height.
    if (CInfoCardEntryWnd* indent = AcquireLabelLineSpacer(window, LABEL_LINE_INDENT, height)) {
        line->AddCell(indent, 0, true, false);
    }
    // The one cell added with the last flag set, which lets it take up the spare width and push
    // the value to the right.
    if (CInfoCardEntryWnd* gap = AcquireLabelLineSpacer(window, LABEL_LINE_GAP, height)) {
        line->AddCell(gap, 0, false, true);
    }
    if (CInfoCardEntryWnd* valueCell = window.AcquireEntryWnd(SingleLine)) {
        valueCell->SetText(value);
        valueCell->FitWidthToContent();
        line->AddCell(valueCell, 0, false, false);
    }
    if (CInfoCardEntryWnd* margin = AcquireLabelLineSpacer(window, LABEL_LINE_MARGIN, height)) {
        line->AddCell(margin, 0, false, false);
    }
    line->SetSize(uint16_t(line->GetWidth()), uint16_t(height > 0 ? height : 0));
    line->RefreshGrid();
    listGrid.AddEntry(line, 0, false);
}

void FinishStatBreakdownCard(CCustomListBox& listGrid)
{
    EqualiseInfoCardRowWidths(&listGrid, BREAKDOWN_CARD_MIN_WIDTH);
}

void AppendStatBreakdownRow(CCustomListBox& listGrid, CInfoCardEntryWnd* row)
{
    // Lets a caller pass on the result of an acquire without testing it first.
    if (row != nullptr) {
        listGrid.AddEntry(row, 0, false);
    }
}

std::string StatBreakdownPicture(const std::string& icon)
{
    return ResolveScreenPicture("CUnitStatBreakdownInfoCard", icon);
}
