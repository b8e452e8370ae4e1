// Where a computer player's city would put an improvement.
#include "game/AI/AIFaction.h"

#include "game/City/City.h"
#include "game/Objects/TileFootprint.h"

// Asks the city to find a footprint for the improvement type and treats a footprint without tiles
// as no place at all.
int32_t CAIFaction::CanCityBuildImprovementAt(CCity* city, CImprovementType* type, CTileFootprint* outPlacement,
                                              int32_t* outValue) const
{
    // The outputs stay untouched when an argument is null.
    if (city == nullptr || type == nullptr || outPlacement == nullptr || outValue == nullptr) {
        return 0;
    }
    *outValue = -1;
    if (city->FindPlacement(type, outPlacement, outValue) == 0 || outPlacement->GetNumTiles() == 0) {
        return 0;
    }
    return 1;
}
