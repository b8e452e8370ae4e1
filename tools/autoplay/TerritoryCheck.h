#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorld;

// "--check-territory": after each turn, the territory grid against what
// should hold it. The sources are read from the game itself, not from the
// grid: every tile a city stands on reaches as far as the city's influence
// range, a standalone outpost (an improvement that holds land of its own,
// CImprovement::ExertsZoneOfControl) as far as its zone of control, every
// tile of a wildlands area holds itself. A breach is any of
//  - a tile owned by a player none of whose sources reaches it;
//  - a city whose built hub stands on a tile another player (or nobody) owns;
//  - a player that gained more tiles in the turn than its sources' reach
//    held tiles it did not own before (a count that jumps past its reach).
// Check returns one line per breach, empty when the territory holds.
class CTerritoryCheck
{
public:
    std::vector<std::string> Check(const CWorld& world);
    // The sources the last Check counted: "cities C, outposts O, wildlands
    // tiles W".
    const std::string& GetSourceSummary() const { return m_SourceSummary; }

private:
    // Last turn's owner of every tile, column-major; empty before the first.
    std::vector<int32_t> m_LastOwners;
    std::string m_SourceSummary;
};
