/*
 * Gathers the units of one map tile, and on request the members of their armies, for the army unit
 * list. The constructor does all the work in two passes over one list, and IsListed keeps a unit
 * from entering it twice.
 */
#include "game/Screens/ArmyMessageData.h"

#include "engine/BasicGameObject.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Screens/ArmyUnitListWnd.h"

#include <algorithm>

namespace
{
bool IsListed(const std::vector<SmartPtr<CUnit>>& units, const CUnit* unit)
{
    return std::any_of(units.begin(), units.end(),
                       [unit](const SmartPtr<CUnit>& listed) { return listed.Get() == unit; });
}
} // namespace

CArmyMessageData::CArmyMessageData(int32_t tileX, int32_t tileY, int32_t expandArmies) : m_TileX(tileX), m_TileY(tileY)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (GetArmyUnitListWnd() == nullptr || mapper == nullptr) {
        return;
    }
    std::vector<CBasicGameObject*> found;
    mapper->CollectObjectsAtTile(tileX, tileY, GAME_OBJECT_KIND_UNIT, found);
    for (CBasicGameObject* object : found) {
        if (auto* unit = dynamic_cast<CUnit*>(object); unit != nullptr && !IsListed(m_Units, unit)) {
            m_Units.emplace_back(unit);
        }
        // Each collected object comes with a reference, given back here whether or not the object
        // was kept; a listed unit lives on through the list's own reference.
        object->Release();
    }
    if (expandArmies == 0) {
        return;
    }
    // The leaders stand for their armies on the map: their members follow
    // the units found.
    const size_t collected = m_Units.size();
    // The bound is the count before expansion, so added members are not expanded in turn: with 2
    // units found and 3 members added, only indices 0 and 1 are visited.
    for (size_t index = 0; index < collected; ++index) {
        CUnit* leader = m_Units[index].Get();
        if (!leader->IsArmy() || !leader->HasGroupedObjects()) {
            continue;
        }
        for (uint32_t member = 0; member < leader->GetArmyMemberCount(); ++member) {
            SmartPtr<CUnit> unit;
            // Attach takes over the reference GetArmyMember returns without adding one; the copy
            // pushed into the list adds its own.
            unit.Attach(leader->GetArmyMember(member));
            if (unit && !IsListed(m_Units, unit.Get())) {
                m_Units.push_back(unit);
            }
        }
    }
}

CArmyMessageData::~CArmyMessageData() = default;
