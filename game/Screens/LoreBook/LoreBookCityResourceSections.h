#pragma once

#include <string>
#include <vector>

class CCity;
class CCustomListBox;
class CResourceType;
struct SCityResourceLine;

// The sections of one resource of one city: what produces it, what
// consumes it, what multiplies its production and its use. The lines and
// numbers are the city's own breakdown (CalcCityResourceBreakdown), so the
// page explains exactly the amount the city makes.
//
// Each section: a header "%s (%s)" with its total, a "Total" row, then the
// long rows (titles of 20 characters or more), then the others; placed
// whole with PlaceSectionRows (list, overflow). Each returns its total;
// without a city, a resource type or a list no rows and the neutral value
// 0 (a multiplier fraction of 0 leaves production as it is).
//
// Threads: game thread.

// The four numbers of a breakdown: production P (positive amounts),
// consumption C (0 or negative), the production multiplier fraction Mp and
// the usage multiplier fraction Mu.
struct SLoreBookResourceTotals
{
    float production = 0.0f;
    float consumption = 0.0f;
    float multiplier = 0.0f;
    float usageMultiplier = 0.0f;
};
// The totals of the lines, worked out apart from any list.
SLoreBookResourceTotals SumLoreBookResourceLines(const std::vector<SCityResourceLine>& lines);

float AddProductionSection(const CCity* city, const CResourceType* resource, CCustomListBox* list,
                           CCustomListBox* overflow);
float AddConsumptionSection(const CCity* city, const CResourceType* resource, CCustomListBox* list,
                            CCustomListBox* overflow);
float AddMultipliersSection(const CCity* city, const CResourceType* resource, CCustomListBox* list,
                            CCustomListBox* overflow);
float AddUsageMultipliersSection(const CCity* city, const CResourceType* resource, CCustomListBox* list,
                                 CCustomListBox* overflow);

// One row of the page's summary: picture, "LoreBookWnd" key of its title,
// value text ("" for the header).
struct SLoreBookSummaryRow
{
    std::string picture;
    std::string key;
    std::string value;
};
// The summary of the totals (W = (Mp + 1) × P, U = (Mu + 1) × C): header
// (its value is W), "Production", "Multiplier", "WeightedProduction",
// with C not 0 also "Consumption", "UsageMultiplier", "WeightedUsage",
// then "TotalProduction" (W + U). A multiplier prints with "+" from 1.0.
std::vector<SLoreBookSummaryRow> MakeLoreBookResourceSummary(const SLoreBookResourceTotals& totals,
                                                             const std::string& resourceIcon);
