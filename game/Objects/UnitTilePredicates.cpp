/*
 * Decides tile by tile whether a unit may be placed or sent there, for a search that calls
 * TestTile on one candidate after another. The constructors set the search's start tile and its
 * thoroughness through a shared helper. TestTile then asks the unit whether it can enter, and only
 * after that asks the sector mapper what stands on the tile. Objects collected from the mapper
 * carry references, which are released before the answer is returned.
 */
#include "game/Objects/UnitTilePredicates.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/Unit.h"

#include <vector>

namespace
{
void StartAtUnit(IBasicGameObjectTileFunctor& functor, const CUnit* unit, int32_t thoroughSearch)
{
    // Without a unit the search starts at 0, 0, which does no harm because TestTile then refuses
    // every tile.
    functor.m_StartX = unit != nullptr ? unit->GetTileX() : 0;
    functor.m_StartY = unit != nullptr ? unit->GetTileY() : 0;
    functor.m_FindBest = thoroughSearch != 0;
}

// A live object of the kinds on the tile that belongs to another owner.
bool HoldsForeignObject(CSectorMapper& mapper, int32_t x, int32_t y, const std::vector<int32_t>& kinds,
                        int32_t owner)
{
    std::vector<CBasicGameObject*> objects;
    mapper.CollectObjectsOfKindsAtTile(x, y, kinds, objects);
    // The answer is kept in a flag and the loop left by break, so that the release below runs on
    // both outcomes.
    bool foreign = false;
    for (const CBasicGameObject* object : objects) {
        if (object != nullptr && !object->IsDestroyed() && object->GetOwner() != owner) {
            foreign = true;
            break;
        }
    }
    ReleaseAllAndClear(objects);
    return foreign;
}
} // namespace

CIsTileValidDestinationFunctor::CIsTileValidDestinationFunctor(CUnit* unit, int32_t thoroughSearch)
    : m_Unit(unit)
{
    StartAtUnit(*this, unit, thoroughSearch);
}

// Defined here, where Unit.h is included: the header only forward-declares CUnit, and destroying
// the SmartPtr has to release one.
CIsTileValidDestinationFunctor::~CIsTileValidDestinationFunctor() = default;

bool CIsTileValidDestinationFunctor::TestTile(int32_t x, int32_t y)
{
    return m_Unit && m_Unit->CanEnterTile(x, y, 0);
}

CIsTileValidDestinationCheckEmptyFunctor::CIsTileValidDestinationCheckEmptyFunctor(CUnit* unit, int32_t rejectUnits,
                                                                                   int32_t rejectImprovements,
                                                                                   int32_t allowOwnObjects,
                                                                                   int32_t thoroughSearch)
    : CIsTileValidDestinationFunctor(unit, thoroughSearch)
    , m_RejectUnits(rejectUnits)
    , m_RejectImprovements(rejectImprovements)
    , m_AllowOwnObjects(allowOwnObjects)
{
}

bool CIsTileValidDestinationCheckEmptyFunctor::TestTile(int32_t x, int32_t y)
{
    // Must come first: it also refuses a null unit, which the code below dereferences unchecked.
    if (!CIsTileValidDestinationFunctor::TestTile(x, y)) {
        return false;
    }
    std::vector<int32_t> kinds;
    if (m_RejectUnits != 0) {
        kinds.push_back(GAME_OBJECT_KIND_UNIT);
    }
    if (m_RejectImprovements != 0) {
        kinds.push_back(GAME_OBJECT_KIND_IMPROVEMENT);
    }
    CSectorMapper* mapper = m_Unit->GetSectorMapper();
    // With neither kind to reject, or no mapper to ask, the entry test alone decides.
    if (kinds.empty() || mapper == nullptr) {
        return true;
    }
    if (m_AllowOwnObjects != 0) {
        return !HoldsForeignObject(*mapper, x, y, kinds, m_Unit->GetOwner());
    }
    std::vector<CBasicGameObject*> objects;
    mapper->CollectObjectsOfKindsAtTile(x, y, kinds, objects);
    // Stricter than HoldsForeignObject: anything the mapper returns refuses the tile, with no look
    // at its owner or at IsDestroyed.
    const bool empty = objects.empty();
    ReleaseAllAndClear(objects);
    return empty;
}

CIsTileValidForMoveOutOfTerritoryFunctor::CIsTileValidForMoveOutOfTerritoryFunctor(CUnit* unit,
                                                                                   int32_t thoroughSearch,
                                                                                   int32_t leftTerritory)
    : m_Unit(unit)
    , m_LeftTerritory(leftTerritory)
{
    StartAtUnit(*this, unit, thoroughSearch);
}

CIsTileValidForMoveOutOfTerritoryFunctor::~CIsTileValidForMoveOutOfTerritoryFunctor() = default;

bool CIsTileValidForMoveOutOfTerritoryFunctor::TestTile(int32_t x, int32_t y)
{
    if (!m_Unit || !m_Unit->CanEnterTile(x, y, 1)) {
        return false;
    }
    CSectorMapper* mapper = m_Unit->GetSectorMapper();
    if (mapper == nullptr) {
        return true;
    }
    // With 2 as the left territory, a tile owned by player 2 is refused even though the unit could
    // enter it. The test for -1 keeps a tile whose owner reads -1 from being refused when no
    // territory was named.
    if (m_LeftTerritory != -1 && mapper->GetTileOwner(x, y) == m_LeftTerritory) {
        return false;
    }
    return !HoldsForeignObject(*mapper, x, y, {GAME_OBJECT_KIND_UNIT}, m_Unit->GetOwner());
}
