/*
 * Takes the four low bits that mark the quarters an improvement's tile design fills, and counts
 * them: 1011 gives 3.
 */
#include "game/Defs/ImprovementType.h"

#include "game/Defs/ImprovementTypeSeams.h"

#include <bit>

uint32_t CImprovementType::GetTileDesignSubTileData() const
{
    return GetImprovementTypeArt().GetTileDesignQuarters(*this) & 0xFu;
}

int32_t CImprovementType::GetSubTileCount() const
{
    return std::popcount(GetTileDesignSubTileData());
}
