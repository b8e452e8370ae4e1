#pragma once

#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CUnit;

// The tile tests the sector mapper's nearest-tile search runs around a unit
// (CSectorMapper::FindNearestFreeTile): where the unit may stand as a
// destination, as a destination that must also be free of others' objects,
// and where a unit leaving another player's territory may be put down. Each
// holds a reference on its unit and starts the search on the unit's tile;
// with thoroughSearch every ring is visited and the nearest passing tile
// kept, else the first passing tile wins. Without a unit every tile fails.
//
// Threads: the caller's, for the length of one search.
class CIsTileValidDestinationFunctor : public IBasicGameObjectTileFunctor
{
public:
    CIsTileValidDestinationFunctor(CUnit* unit, int32_t thoroughSearch);
    ~CIsTileValidDestinationFunctor() override;

    // The unit may enter the tile (territory not checked).
    bool TestTile(int32_t x, int32_t y) override;

protected:
    SmartPtr<CUnit> m_Unit;
};

// The destination test, and then the tile holds no unit (rejectUnits) and
// no improvement (rejectImprovements) of any owner; with allowOwnObjects
// only a live object of another owner than the unit's refuses the tile.
class CIsTileValidDestinationCheckEmptyFunctor : public CIsTileValidDestinationFunctor
{
public:
    CIsTileValidDestinationCheckEmptyFunctor(CUnit* unit, int32_t rejectUnits, int32_t rejectImprovements,
                                             int32_t allowOwnObjects, int32_t thoroughSearch);

    bool TestTile(int32_t x, int32_t y) override;

private:
    int32_t m_RejectUnits;
    int32_t m_RejectImprovements;
    int32_t m_AllowOwnObjects;
};

// A tile the unit may enter with the territory checked, where no live unit
// of another owner stands. A tile of leftTerritory's land (a player index,
// -1 for none) is refused too: the unit is being put out of it, and a
// border open to the unit must not take it back in.
class CIsTileValidForMoveOutOfTerritoryFunctor : public IBasicGameObjectTileFunctor
{
public:
    CIsTileValidForMoveOutOfTerritoryFunctor(CUnit* unit, int32_t thoroughSearch, int32_t leftTerritory = -1);
    ~CIsTileValidForMoveOutOfTerritoryFunctor() override;

    bool TestTile(int32_t x, int32_t y) override;

private:
    SmartPtr<CUnit> m_Unit;
    int32_t m_LeftTerritory;
};
