#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstddef>
#include <cstdint>

class CSaveArchive;

// A tile where a player gathers units: the player keeps its points in a list
// found by tile, a city keeps the one its new units go to, and the computer
// players make points of kind 2 near their cities.
//
// Threads: the game thread.
class CRallyPoint : public CCoreRefCount
{
public:
    static constexpr int32_t MAX_KIND = 3;
    // Four int32 values.
    static constexpr size_t RECORD_BYTES = 16;

    // A kind outside 0..3 is taken as 0.
    CRallyPoint(int32_t tileX, int32_t tileY, int32_t ownerIndex, int32_t kind);

    // Four int32: tile x, tile y, owner index, kind. Load stores them as
    // read (a kind outside 0..3 as 0); 0 for a null archive or a record cut
    // short, the point then unchanged.
    int Load(CSaveArchive* archive);
    int Save(CSaveArchive* archive) const;

    int32_t GetTileX() const { return m_TileX; }
    int32_t GetTileY() const { return m_TileY; }
    int32_t GetOwnerIndex() const { return m_OwnerIndex; }
    int32_t GetKind() const { return m_RallyKind; }

private:
    int32_t m_TileX;
    int32_t m_TileY;
    int32_t m_OwnerIndex;
    int32_t m_RallyKind = 0;
};
