/*
 * Shows how a city's amount of one resource comes about. SetupInfoCard resolves the stored city id
 * and resource name, and has the total and its lines calculated together. WriteBreakdownRows then
 * sorts the lines into two groups in a single pass: multipliers are inserted near the top,
 * additive lines are appended below them. CBreakdownCardRows keeps the moving insert position that
 * makes this work.
 */
#include "game/Screens/InfoCards/CityResourceBreakdownInfoCard.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/City/City.h"
#include "game/City/CityResourceBreakdown.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "game/World/World.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

namespace
{
constexpr const char* BREAKDOWN_CARD_NAME = "CCityResourceBreakdownInfoCard";

// Lets a formatted number be used inside an expression, as FormatNumber writes into a string
// passed to it.
std::string NumberText(float value, int decimals)
{
    std::string text;
    FormatNumber(text, value, decimals, false);
    return text;
}

// A line that scales the city's amount rather than adding to it, and its
// factor (1 for an additive line).
float LineMultiplier(const SCityResourceLine& line)
{
    // The first factor wins unless it is exactly 1: factors 1 and 1.25 give 1.25, factors 1.5 and
    // 1.25 give 1.5.
    return line.factor != 1.0f ? line.factor : line.factor2;
}

// Rows are appended at the end or inserted at a moving point (the
// multiplier blocks stand above the additive lines).
class CBreakdownCardRows
{
public:
    // Keeps references only, so it must not outlive the window and the grid; it is used as a local
    // of WriteBreakdownRows.
    CBreakdownCardRows(CInfoCardWnd& window, CCustomListGrid& grid) : m_Window(window), m_Grid(grid) {}

    CInfoCardEntryWnd* Acquire(int32_t lineType) { return m_Window.AcquireEntryWnd(lineType); }
    void Append(CInfoCardEntryWnd* row)
    {
        // Acquiring a row can give null. Append and Insert both accept that, so callers can pass
        // the result straight on.
        if (row != nullptr) {
            m_Grid.AddEntry(row, 0, false);
        }
    }
    void Insert(CInfoCardEntryWnd* row)
    {
        if (row != nullptr) {
            // The position moves only when a row really went in; the next row then lands below it,
            // which keeps a block in the order it was written.
            m_Grid.InsertEntry(row, m_InsertAt++, 0, false);
        }
    }
    void SetInsertPoint(uint32_t index) { m_InsertAt = index; }
    void AdvanceInsertPoint() { ++m_InsertAt; }

    // Fills the row but does not place it: the caller chooses between Append and Insert. Null when
    // no row could be had.
    CInfoCardEntryWnd* LargeStat(const std::string& icon, const char* label, const std::string& value)
    {
        CInfoCardEntryWnd* row = Acquire(LargeSingleStat);
        if (row != nullptr) {
            SetInfoCardRowTexts(row, ResolveScreenPicture(BREAKDOWN_CARD_NAME, icon).c_str(), label, value.c_str());
        }
        return row;
    }

private:
    CInfoCardWnd& m_Window;
    CCustomListGrid& m_Grid;
    uint32_t m_InsertAt = 0;
};
} // namespace

CCityResourceBreakdownInfoCard::CCityResourceBreakdownInfoCard(const CCity* city, const char* resourceName)
    : CInfoCardToolTipBase(INFO_CARD_CITY_RESOURCE_BREAKDOWN),
      m_CityId(city != nullptr ? city->GetCityID() : -1),
      m_ResourceName(resourceName != nullptr ? resourceName : "")
{
    // City 7 and "Gold" give "7_Gold". A longer key is cut to the buffer.
    char key[160];
    std::snprintf(key, sizeof(key), "%" PRId64 "_%s", int64_t(m_CityId), m_ResourceName.c_str());
    SetText(key);
}

CCityResourceBreakdownInfoCard::~CCityResourceBreakdownInfoCard() = default;

void CCityResourceBreakdownInfoCard::Clear()
{
    m_CityId = -1;
    m_ResourceName.clear();
}

void CCityResourceBreakdownInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    const CWorld* world = GetWorld();
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (grid == nullptr || world == nullptr) {
        return;
    }
    SmartPtr<CCity> city;
    city.Attach(world->GetCityByID(m_CityId));
    // From here to the type check, each early return leaves the grid untouched, as the old rows
    // are removed only in WriteBreakdownRows.
    if (!city) {
        return;
    }
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(m_ResourceName.c_str()));
    if (!type) {
        EchoDebugMessage("WARNING: CCityResourceBreakdownInfoCard::SetupInfoCard called with invalid resource type "
                         "name %s",
                         m_ResourceName.c_str());
        return;
    }
    std::vector<SCityResourceLine> lines;
    // Total and lines come from the same calculation, so the heading and the rows below it
    // describe the same state of the city.
    const float total = CalcCityResourceBreakdown(city.Get(), type.Get(), &lines, nullptr);
    WriteBreakdownRows(*window, *grid, *type, total, lines);
}

void CCityResourceBreakdownInfoCard::WriteBreakdownRows(CInfoCardWnd& window, CCustomListGrid& grid,
                                                       const CResourceType& type, float total,
                                                       const std::vector<SCityResourceLine>& lines)
{
    grid.RemoveAllEntries();
    CBreakdownCardRows rows(window, grid);
    CInfoCardEntryWnd* head = rows.LargeStat(type.GetIcon(), type.GetDisplayName().c_str(), NumberText(total, 1));
    rows.Append(head);
    // The insert point starts right below the heading and moves past the divider when there are
    // lines. With both rows in place it is 2, the index where the first multiplier block goes.
    rows.SetInsertPoint(head != nullptr ? 1 : 0);
    if (!lines.empty()) {
        rows.Append(rows.Acquire(DividerLine));
        rows.AdvanceInsertPoint();
    }
    const std::string cityLabel = "City " + type.GetDisplayName();
    // Each multiplier takes four rows. For an additive line A, a multiplier M and an additive line
    // B, the card reads: heading, divider, M's factor, divider, city amount, divider, A, B.
    // Several multipliers keep their order among themselves, and so do the additive lines.
    for (const SCityResourceLine& line : lines) {
        const float multiplier = LineMultiplier(line);
        // An exact comparison is enough, as LineMultiplier hands on the stored factors without
        // calculating.
        if (multiplier == 1.0f) {
            auto* row = dynamic_cast<CInfoCardSingleStatEntryWnd*>(rows.Acquire(SingleStat));
            if (row != nullptr) {
                std::string label;
                std::string value;
                FormatBreakdownLine(line, label, value);
                row->SetStat(ResolveScreenPicture(BREAKDOWN_CARD_NAME, line.icon).c_str(), label.c_str(),
                             value.c_str());
                rows.Append(row);
            }
            continue;
        }
        // A multiplier: its factor, then the city's amount it acts on.
        rows.Insert(rows.LargeStat(line.icon, line.label.c_str(), NumberText(multiplier * 100.0f, 0) + "%"));
        // The row above shows the factor in percent of the whole, not as a change: 1.25 reads
        // "125%".
        rows.Insert(rows.Acquire(DividerLine));
        rows.Insert(rows.LargeStat(type.GetIcon(), cityLabel.c_str(), NumberText(line.value, 1)));
        rows.Insert(rows.Acquire(DividerLine));
    }
    // A type without a description gets no closing divider either.
    if (!type.GetDescription().empty()) {
        rows.Append(rows.Acquire(DividerLine));
        if (CInfoCardEntryWnd* text = rows.Acquire(Text)) {
            text->SetText(type.GetDescription().c_str());
            rows.Append(text);
        }
    }
    // Runs last, so that the inserted and the appended rows are all there to be evened out.
    EqualiseInfoCardRowWidths(&grid, MIN_WIDTH);
}

void CCityResourceBreakdownInfoCard::FormatBreakdownLine(const SCityResourceLine& line, std::string& label,
                                                        std::string& value)
{
    // The negative value counts only when the positive one is exactly 0; the share below is chosen
    // in the same way.
    const float amount = line.value != 0.0f ? line.value : line.negativeValue;
    FormatNumber(value, amount, 1, false);
    // Only amounts above 0 need a sign added. An amount of 0 stays bare.
    if (amount > 0.0f) {
        value = "+" + value;
    }
    label = line.label;
    const float share = line.positiveShare != 0.0f ? line.positiveShare : line.negativeShare;
    // A share of 0 adds nothing to the label. A line "Market" with value 3.5 and a positive share
    // of 0.25 gives "+3.5" and "Market (25%)".
    if (share != 0.0f) {
        label += " (" + NumberText(share * 100.0f, 0) + "%)";
    }
}
