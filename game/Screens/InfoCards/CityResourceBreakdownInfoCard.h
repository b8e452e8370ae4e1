#pragma once

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CCustomListGrid;
class CResourceType;
struct SCityResourceLine;

// Where one resource of a city comes from (kind 10): the per-turn total
// under the resource's icon, then every contribution as the city resource
// calculation lists them: multipliers as blocks of their own (the factor,
// then the city's amount it acts on), additive lines with their share, and
// the resource's description. Keyed "%ld_%s" (city id, resource name).
//
// The city is kept by id and looked up each time the card is shown: a card
// for a city gone writes nothing. Callers whose figures change while the
// key stays set the refresh-once mark (SetRefreshOnce).
//
// Threads: main thread.
class CCityResourceBreakdownInfoCard : public CInfoCardToolTipBase
{
public:
    static constexpr int16_t MIN_WIDTH = 150;

    // city null: id -1 (a card that writes nothing). resourceName: an
    // internal name ("Gold"); null counts as "".
    CCityResourceBreakdownInfoCard(const CCity* city, const char* resourceName);
    CCityResourceBreakdownInfoCard(const CCityResourceBreakdownInfoCard& other) = default;
    ~CCityResourceBreakdownInfoCard() override;

    // City id -1, the resource name emptied.
    void Clear() override;
    // Nothing without a window, a world, a grid or the city; an unknown
    // resource name logs a warning and leaves the rows as they were.
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return false; }
    bool FitWidthToRows() const override { return true; }

    // The rows for a calculated breakdown: the grid emptied, the total
    // under the resource's icon, the lines, the description, one width.
    static void WriteBreakdownRows(CInfoCardWnd& window, CCustomListGrid& grid, const CResourceType& type,
                                   float total, const std::vector<SCityResourceLine>& lines);
    // A line's label ("label (50%)" with a share) and value (its own text
    // or "+2", "-1", at most one decimal).
    static void FormatBreakdownLine(const SCityResourceLine& line, std::string& label, std::string& value);

    int32_t GetCityId() const { return m_CityId; }
    const std::string& GetResourceName() const { return m_ResourceName; }

private:
    int32_t m_CityId = -1;
    std::string m_ResourceName;
};
