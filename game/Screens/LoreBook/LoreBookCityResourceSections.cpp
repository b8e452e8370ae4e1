// The lore book's sections of one resource of one city, over the city's
// own breakdown of the resource.
#include "game/Screens/LoreBook/LoreBookCityResourceSections.h"

#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/CityResourceBreakdown.h"
#include "game/Defs/ResourceType.h"
#include "game/Screens/LoreBook/LoreBookSections.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"
#include "game/World/GameText.h"

#include <cstdio>
#include <cstring>

namespace
{
// Turns the breakdown of one resource in one city into list rows, totals and summary texts.
// ResourceLineAmount alone decides which section takes a line and with what amount.
// AddResourceSection, which makes rows, and SumLoreBookResourceLines, which makes none, both go
// through it, so they agree for the same lines. The public section functions only pick a kind, and
// MakeLoreBookResourceSummary works from finished totals. Nothing is kept between calls: each
// section works the breakdown out anew.
constexpr const char* RESOURCE_SECTIONS_TABLE = "LoreBookWnd";

// The values index the sections table in AddResourceSection, so a kind added or moved here needs
// the same change there.
enum EResourceSectionKind
{
    RESOURCE_SECTION_PRODUCTION,
    RESOURCE_SECTION_CONSUMPTION,
    RESOURCE_SECTION_MULTIPLIERS,
    RESOURCE_SECTION_USAGE_MULTIPLIERS
};

// A share line carries a fraction, not an amount. One non-zero share is enough to keep it out of
// production and consumption.
bool IsResourceShareLine(const SCityResourceLine& line)
{
    return line.positiveShare != 0.0f || line.negativeShare != 0.0f;
}

// What the line gives to the section of that kind; 0 when it is not one of
// its lines.
float ResourceLineAmount(const SCityResourceLine& line, EResourceSectionKind kind)
{
    switch (kind) {
    case RESOURCE_SECTION_PRODUCTION:
        // Both factors must be exactly 1: a line with value 5 gives 5, but the same line with
        // factor 1.5 gives 0 here.
        return !IsResourceShareLine(line) && line.factor == 1.0f && line.factor2 == 1.0f && line.value > 0.0f
                   ? line.value
                   : 0.0f;
    case RESOURCE_SECTION_CONSUMPTION:
        if (IsResourceShareLine(line)) {
            return 0.0f;
        }
        // An effect that takes a share away counts as consumption.
        if (line.factor != 1.0f && line.value < 0.0f) {
            // Returns before negativeValue is read, so such a line is counted once: factor 0.5
            // with value -3 gives -3.
            return line.value;
        }
        // Positive amounts are dropped, which keeps the consumption total at 0 or below. A plain
        // line with value 5 and negativeValue -2 shows in both sections, as 5 and as -2.
        return line.negativeValue < 0.0f ? line.negativeValue : 0.0f;
    case RESOURCE_SECTION_MULTIPLIERS:
        return line.positiveShare;
    case RESOURCE_SECTION_USAGE_MULTIPLIERS:
        return line.negativeShare;
    }
    return 0.0f;
}

std::string ResourceSectionValue(float amount, EResourceSectionKind kind)
{
    if (kind == RESOURCE_SECTION_MULTIPLIERS || kind == RESOURCE_SECTION_USAGE_MULTIPLIERS) {
        std::string text;
        FormatPercent(text, amount);
        return text;
    }
    return FormatLoreBookNumber(amount);
}

float AddResourceSection(const CCity* city, const CResourceType* resource, CCustomListBox* list,
                         CCustomListBox* overflow, EResourceSectionKind kind)
{
    // overflow is not tested here; it goes to PlaceSectionRows as it came.
    if (city == nullptr || resource == nullptr || list == nullptr) {
        return 0.0f;
    }
    std::vector<SCityResourceLine> lines;
    CalcCityResourceBreakdown(city, resource, &lines, nullptr);
    // Indexed by kind, in the order of EResourceSectionKind.
    static const struct
    {
        const char* headerKey;
        const char* totalPicture;
    } sections[] = {{"Produces", "Production_Icon.png"},
                    {"Consumption", "Consumption_Icon.png"},
                    {"Multipliers", "Multiplier_Icon.png"},
                    {"UsageMultipliers", "Multiplier_Icon.png"}};
    float total = 0.0f;
    std::vector<CCustomListBoxEntry*> longRows;
    std::vector<CCustomListBoxEntry*> shortRows;
    for (const SCityResourceLine& line : lines) {
        const float amount = ResourceLineAmount(line, kind);
        // Zero means that the line belongs to another section, so it gets no row. When every line
        // is skipped, the header and the "Total" row are still placed.
        if (amount == 0.0f) {
            continue;
        }
        total += amount;
        // The length picks the group only; the row itself is built the same way for both. Within a
        // group the rows keep the order of the breakdown.
        const bool isLong = line.label.size() >= LORE_BOOK_LONG_TITLE_LENGTH;
        CCustomListBoxEntry* row = MakeLoreBookValueRow(list, line.icon.c_str(), line.label.c_str(),
                                                        ResourceSectionValue(amount, kind).c_str(), nullptr);
        (isLong ? longRows : shortRows).push_back(row);
    }
    // One text serves the header and the "Total" row, so the two cannot differ by rounding.
    const std::string totalText = ResourceSectionValue(total, kind);
    std::string header;
    FormatString(header, "%s (%s)", GetGameText(RESOURCE_SECTIONS_TABLE, sections[kind].headerKey), totalText.c_str());
    std::vector<CCustomListBoxEntry*> rows;
    rows.push_back(MakeLoreBookHeaderRow(list, header.c_str(), false));
    rows.push_back(MakeLoreBookValueRow(list, sections[kind].totalPicture, GetGameText(RESOURCE_SECTIONS_TABLE, "Total"),
                                        totalText.c_str(), nullptr));
    rows.insert(rows.end(), longRows.begin(), longRows.end());
    rows.insert(rows.end(), shortRows.begin(), shortRows.end());
    PlaceSectionRows(rows, list, overflow);
    return total;
}

std::string SummaryNumber(float value, bool plus)
{
    std::string text;
    FormatNumber(text, value, 1, false);
    return plus ? "+" + text : text;
}

std::string SummaryMultiplier(float fraction)
{
    char buffer[64];
    // The fraction becomes a whole percentage: 0.5 prints "50%", 1.0 prints "+100%" and -0.25
    // prints "-25%".
    std::snprintf(buffer, sizeof(buffer), fraction >= 1.0f ? "+%.0f%%" : "%.0f%%", double(fraction) * 100.0);
    return buffer;
}
} // namespace

SLoreBookResourceTotals SumLoreBookResourceLines(const std::vector<SCityResourceLine>& lines)
{
    SLoreBookResourceTotals totals;
    for (const SCityResourceLine& line : lines) {
        // A line is offered to all four kinds because it may count in more than one: a
        // positiveShare of 0.2 and a negativeShare of -0.1 go to the two multiplier totals.
        totals.production += ResourceLineAmount(line, RESOURCE_SECTION_PRODUCTION);
        totals.consumption += ResourceLineAmount(line, RESOURCE_SECTION_CONSUMPTION);
        totals.multiplier += ResourceLineAmount(line, RESOURCE_SECTION_MULTIPLIERS);
        totals.usageMultiplier += ResourceLineAmount(line, RESOURCE_SECTION_USAGE_MULTIPLIERS);
    }
    return totals;
}

float AddProductionSection(const CCity* city, const CResourceType* resource, CCustomListBox* list,
                           CCustomListBox* overflow)
{
    return AddResourceSection(city, resource, list, overflow, RESOURCE_SECTION_PRODUCTION);
}

float AddConsumptionSection(const CCity* city, const CResourceType* resource, CCustomListBox* list,
                            CCustomListBox* overflow)
{
    return AddResourceSection(city, resource, list, overflow, RESOURCE_SECTION_CONSUMPTION);
}

float AddMultipliersSection(const CCity* city, const CResourceType* resource, CCustomListBox* list,
                            CCustomListBox* overflow)
{
    return AddResourceSection(city, resource, list, overflow, RESOURCE_SECTION_MULTIPLIERS);
}

float AddUsageMultipliersSection(const CCity* city, const CResourceType* resource, CCustomListBox* list,
                                 CCustomListBox* overflow)
{
    return AddResourceSection(city, resource, list, overflow, RESOURCE_SECTION_USAGE_MULTIPLIERS);
}

std::vector<SLoreBookSummaryRow> MakeLoreBookResourceSummary(const SLoreBookResourceTotals& totals,
                                                             const std::string& resourceIcon)
{
    // The fractions are added to 1 before multiplying. P = 10 with Mp = 0.25 gives 12.5; C = -4
    // with Mu = 0.5 gives a usage of -6.
    const float weighted = (totals.multiplier + 1.0f) * totals.production;
    // Without consumption the three usage rows are left out and usage stays 0, so the last row
    // equals the weighted production.
    const bool consumes = totals.consumption != 0.0f;
    const float usage = consumes ? (totals.usageMultiplier + 1.0f) * totals.consumption : 0.0f;
    std::vector<SLoreBookSummaryRow> rows;
    rows.push_back({"", "Summary", SummaryNumber(weighted, false)});
    rows.push_back({"Production_Icon.png", "Production", SummaryNumber(totals.production, true)});
    rows.push_back({"Multiplier_Icon.png", "Multiplier", SummaryMultiplier(totals.multiplier)});
    rows.push_back({resourceIcon, "WeightedProduction", SummaryNumber(weighted, true)});
    if (consumes) {
        rows.push_back({"Consumption_Icon.png", "Consumption", SummaryNumber(totals.consumption, false)});
        rows.push_back({"Multiplier_Icon.png", "UsageMultiplier", SummaryMultiplier(totals.usageMultiplier)});
        rows.push_back({resourceIcon, "WeightedUsage", SummaryNumber(usage, false)});
    }
    // Usage carries the minus sign of consumption, so adding it subtracts: 12.5 + -6 prints as
    // 6.5.
    rows.push_back({resourceIcon, "TotalProduction", SummaryNumber(weighted + usage, false)});
    return rows;
}
