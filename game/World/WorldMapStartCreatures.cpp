// The creature groups a map names for the start of the game: each record
// makes its creature and party spawn-count times, one army under the first
// unit made.
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"

#include <string>

namespace
{
// The display name of the type, else a name of "CoreNameRuleset".
std::string NameCreature(const CUnitType& type)
{
    if (!type.GetDisplayName().empty()) {
        return type.GetDisplayName();
    }
    // Without a name generator the result is an empty string.
    std::string name;
    if (const CNameGenerator* generator = GetNameGenerator()) {
        generator->GenerateName("CoreNameRuleset", name, -1, 1);
    }
    return name;
}

// The leader of a finished group is stationed in the city of its owner
// whose improvement stands on its tile.
void StationLeader(CWorld& world, CUnit& leader)
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    const int32_t x = leader.GetTileX();
    const int32_t y = leader.GetTileY();
    // The sign checks stand before the casts to uint32_t, which would hide a negative tile
    // coordinate.
    if (mapper == nullptr || world.MapData == nullptr || x < 0 || y < 0 ||
        world.MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
        return;
    }
    SmartPtr<CBasicGameObject> found;
    found.Attach(mapper->FindObjectOfKindAtTile(x, y, GAME_OBJECT_KIND_IMPROVEMENT));
    const CImprovement* improvement = dynamic_cast<const CImprovement*>(found.Get());
    if (improvement == nullptr) {
        return;
    }
    SmartPtr<CCity> city;
    // The city is found through the improvement's owning city ID, so any improvement of a city
    // will do, not just its hub.
    city.Attach(world.GetCityByID(improvement->GetOwnerCityID()));
    if (city && city->GetOwnerPlayerId() == leader.GetOwner()) {
        leader.SetCity(city.Get());
    }
}
} // namespace

void CWorld::SpawnMapStartCreatures()
{
    unsigned long groups = 0;
    unsigned long units = 0;
    for (const SMapStartCreature& record : MapStartCreatures) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(record.unitTypeName.c_str()));
        if (!type) {
            continue;
        }
        CWildlandsInstance* wildlands = GetWildlandsTileObject(record.x, record.y);
        int32_t owner = record.owner;
        // A valid recorded owner is kept even on a wildlands tile, unlike for map-start
        // improvements; the tile only decides which fallback player is used.
        if (owner < 0 || GetPlayer(owner) == nullptr) {
            owner = wildlands != nullptr ? WildlandsPlayerIndex : WildCreaturesPlayerIndex;
        }
        // Declared outside the pass loop, so the units of all passes join one army. The smart
        // pointer keeps the leader alive until the record is finished.
        SmartPtr<CUnit> leader;
        // Makes one unit and reports success. The first takes the leader's place, handing over its
        // creation reference; later ones join the leader's army and then give theirs up.
        auto makeUnit = [&](CUnitType& unitType) -> bool {
            const std::string name = NameCreature(unitType);
            CWorldUnit* made = CreateUnit(owner, name.c_str(), record.x, record.y, &unitType, record.level, NO_ID,
                                          record.wanderRadius);
            CUnit* unit = dynamic_cast<CUnit*>(made);
            // An object that is not a CUnit still carries a reference, which must be released
            // before reporting failure.
            if (unit == nullptr) {
                if (made != nullptr) {
                    made->Release();
                }
                return false;
            }
            ++units;
            if (!leader) {
                leader.Attach(unit);
            } else {
                JoinUnitToArmy(unit, leader.Get());
                unit->Release();
            }
            return true;
        };
        // A spawn count of 2 with two party members makes six units if all succeed: one leader and
        // five followers. A count of zero or less makes none.
        for (int32_t pass = 0; pass < record.spawnCount; ++pass) {
            // If the main creature can't be made, the remaining passes are abandoned, but units
            // from earlier passes stay. A failed party member, by contrast, is just left out.
            if (!makeUnit(*type)) {
                break;
            }
            for (const std::string& memberName : type->GetNPCPartyMembers()) {
                SmartPtr<CUnitType> member;
                member.Attach(FindUnitTypeByName(memberName.c_str()));
                if (!member) {
                    EchoDebugMessage("WARNING: Couldn't find unit type %s as party member for new creature %s",
                                     memberName.c_str(), type->GetInternalName());
                    continue;
                }
                makeUnit(*member);
            }
        }
        if (!leader) {
            continue;
        }
        ++groups;
        if (wildlands != nullptr) {
            // Only the leader is handed to the wildlands and stationed, once the whole group
            // exists.
            wildlands->AddObject(leader.Get());
        }
        StationLeader(*this, *leader);
    }
    if (!MapStartCreatures.empty()) {
        DebugMessage("Placed %lu map-start creature groups of %lu units", groups, units);
    }
    MapStartCreatures.clear();
}
