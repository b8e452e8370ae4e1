#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Objects/IMobileObjectWorld.h"

#include <cstdint>

class CMapData;

// The world's movement rules as far as the map grid knows them: terrain
// types, roads and blocked tiles of a CMapData; everything about players and
// the game context keeps the neutral answers of IMobileObjectWorld. Serves
// the map editor, which moves objects over a map without players, and the
// tests of movement on a bare grid; a game's world answers for itself.
//
// Threads: as IMobileObjectWorld; the map is only read.
class CMapDataMobileWorld : public IMobileObjectWorld
{
public:
    // Holds a reference on the map; null answers as a map without tiles.
    explicit CMapDataMobileWorld(CMapData* map);
    ~CMapDataMobileWorld() override;

    bool TileHasRoad(int32_t x, int32_t y) const override;
    CTerrainType* GetTileTerrainType(int32_t x, int32_t y) const override;
    bool IsTileBlockedOnMap(int32_t x, int32_t y) const override;

    CMapData* GetMap() const { return m_Map.Get(); }

private:
    // Negative coordinates are off the map, not huge unsigned ones.
    bool IsOnMap(int32_t x, int32_t y) const;

    SmartPtr<CMapData> m_Map;
};
