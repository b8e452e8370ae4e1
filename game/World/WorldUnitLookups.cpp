/*
 * Finds units and other objects in the world, moves units off tiles and words the direction from
 * one place to another. The walks over the unit list hold UnitLock for reading. Moves are not
 * carried out here: they are posted as events, either to the unit's own listener or, for a whole
 * tile, to the world's. Much of the care goes into references, since cities, sovereigns, group
 * members and the mapper's objects are each released here after use, while collected units are
 * passed on with one.
 */
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/WorkCounts.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitTilePredicates.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/TileHolders.h"
#include "game/World/GameText.h"
#include "game/World/UnitIsThreatToPlayerCriteria.h"
#include "platform/os/CrtRandom.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace
{
// The kinds whose registered, live objects keep a dispersed unit off a tile.
const std::vector<int32_t> BLOCKING_KINDS = {
    GAME_OBJECT_KIND_GENERIC,        GAME_OBJECT_KIND_UNIT,           GAME_OBJECT_KIND_IMPROVEMENT,
    GAME_OBJECT_KIND_GOODIE_HUT,     GAME_OBJECT_KIND_DUNGEON,        GAME_OBJECT_KIND_QUEST_LOCATION,
    GAME_OBJECT_KIND_ORVANE_SHARD,   GAME_OBJECT_KIND_RESOURCE_HOARD, GAME_OBJECT_KIND_CITY_TILE,
    GAME_OBJECT_KIND_TACTICAL_UNIT};

// Land a unit may be dispersed to: open land (category 0) or forest (3).
bool IsDispersalTerrain(int32_t category)
{
    return category == 0 || category == 3;
}

// A free land tile of the square of the radius around (x, y), the centre
// excluded, drawn with the game's generator among all such tiles.
bool PickFreeTileNear(const CWorld& world, CSectorMapper& mapper, int32_t x, int32_t y, int32_t radius,
                      int32_t& outX, int32_t& outY)
{
    std::vector<std::pair<int32_t, int32_t>> free;
    for (int32_t tx = x - radius; tx <= x + radius; ++tx) {
        for (int32_t ty = y - radius; ty <= y + radius; ++ty) {
            // The order matters: the map test short-circuits the rest, so terrain and objects are
            // asked about only for tiles on the map. MapData is used unchecked, so the caller must
            // have made sure it is set.
            if ((tx == x && ty == y) || !world.IsTileOnMap(tx, ty) ||
                !IsDispersalTerrain(world.MapData->GetTileTerrainCategory(tx, ty)) ||
                mapper.CountObjectsOfKindsAtTile(tx, ty, BLOCKING_KINDS) != 0) {
                continue;
            }
            free.emplace_back(tx, ty);
        }
    }
    if (free.empty()) {
        return false;
    }
    // The remainder turns the draw into an index: with 5 free tiles a draw of 13 picks index 3.
    // The return for an empty list above also keeps the divisor from being zero.
    const auto& pick = free[size_t(platform::CrtRand()) % free.size()];
    outX = pick.first;
    outY = pick.second;
    return true;
}

// Tries the given radius and then, once only, the next larger one. Radius 1 offers at most 8 tiles
// and the retry at most 24. When both tries fail the out values are left as they were.
bool FindDispersalTile(const CWorld& world, CSectorMapper& mapper, int32_t x, int32_t y, int32_t radius,
                       int32_t& outX, int32_t& outY)
{
    if (PickFreeTileNear(world, mapper, x, y, radius, outX, outY)) {
        return true;
    }
    EchoDebugMessage("Could not disperse unit: incrementing radius and trying again.");
    return PickFreeTileNear(world, mapper, x, y, radius + 1, outX, outY);
}

// Asks a unit to move by posting an event to its listener. The centre is checked before the record
// is allocated, so none is built with nowhere to send it. A listener id of 0 is replaced by
// INVALID_LISTENER_ID.
void PostUnitMoveToTile(CUnit& unit, int32_t x, int32_t y)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        return;
    }
    CEvent event(CEventData_MoveToTile::EVENT_NAME, new (std::nothrow) CEventData_MoveToTile(x, y));
    const uint32_t listener = unit.GetListenerId();
    centre->PostTo(listener != 0 ? listener : INVALID_LISTENER_ID, event);
}

// Walks all units under the read lock and calls the predicate with that lock held, so a predicate
// should stay short and must not change the unit list. The result is a plain pointer with no
// reference added, unlike the units from CollectUnitsMatching, so callers must not release it on
// this function's account.
template <typename Qualifies>
CUnit* FindStrongestUnit(const CWorld& world, Qualifies qualifies)
{
    CSharedReadGuard hold(world.UnitLock);
    AddWorkCount(EWorkCount::WorldUnitWalks);
    AddWorkCount(EWorkCount::WorldUnitsWalked, world.Units.size());
    uint32_t best = 0;
    CUnit* chosen = nullptr;
    for (CWorldUnit* object : world.Units) {
        auto* unit = dynamic_cast<CUnit*>(object);
        if (unit == nullptr || !qualifies(*unit)) {
            continue;
        }
        const auto rating = static_cast<uint32_t>(unit->GetPowerRating());
        // The strict comparison keeps the first of several equally strong units. As best starts at
        // 0, a unit rated 0 is not chosen, and the answer can be null even though some units
        // qualify.
        if (rating > best) {
            best = rating;
            chosen = unit;
        }
    }
    return chosen;
}
}

// Sends the lookup to the getter for the kind. A non-null result carries a reference that the
// caller releases; NO_ID and kinds without a case give null.
CBasicGameObject* CWorld::GetObjectByKindAndID(int32_t kind, int32_t id) const
{
    if (id == NO_ID) {
        return nullptr;
    }
    switch (kind) {
    case GAME_OBJECT_KIND_UNIT:
        return GetUnitByID(id);
    case GAME_OBJECT_KIND_IMPROVEMENT:
        return GetImprovementByID(id);
    case GAME_OBJECT_KIND_GOODIE_HUT:
        return GetGoodieHutByID(id, false);
    case GAME_OBJECT_KIND_DUNGEON:
        return GetDungeonByID(id);
    case GAME_OBJECT_KIND_QUEST_LOCATION:
        return GetQuestLocationByID(id);
    case GAME_OBJECT_KIND_ORVANE_SHARD:
        return GetShardByID(id);
    case GAME_OBJECT_KIND_RESOURCE_HOARD:
        return GetResourceHoardByID(id);
    case GAME_OBJECT_KIND_TACTICAL_UNIT: {
        // The battle lends its units; the caller releases like any other.
        CWorldUnit* unit = GetTacticalUnitByID(id);
        if (unit != nullptr) {
            unit->AddRef();
        }
        return unit;
    }
    default:
        return nullptr;
    }
}

CUnit* CWorld::GetStrongestChampion() const
{
    return FindStrongestUnit(*this, [](const CUnit& unit) { return unit.IsChampion(); });
}

// A unit counts as a creature through its owner's faction, not through anything of its own, so a
// unit without an owner or a faction config is passed over.
CUnit* CWorld::GetStrongestCreatureUnit() const
{
    return FindStrongestUnit(*this, [this](const CUnit& unit) {
        const CPlayer* owner = GetPlayer(unit.GetOwner());
        CFactionConfig* config = owner != nullptr ? owner->GetFactionConfig() : nullptr;
        const bool creature = config != nullptr && config->GetFactionKind() == CFactionConfig::KIND_CREATURE;
        // The config came with a reference, which is given back only after the kind has been read
        // into the local.
        if (config != nullptr) {
            config->Release();
        }
        return creature;
    });
}

void CWorld::DestroyGroupMembers(CUnit* group)
{
    if (group == nullptr) {
        return;
    }
    // The members are gathered before the first Destroy. If destroying one took it out of the
    // group, a walk by index would skip the member that moved into its place.
    std::vector<CBasicGameObject*> members;
    for (uint32_t i = 0; i < group->GetGroupedObjectCount(); ++i) {
        // The group hands each member out with a reference for the caller.
        if (CBasicGameObject* member = group->GetGroupedObject(i)) {
            members.push_back(member);
        }
    }
    for (CBasicGameObject* object : members) {
        if (auto* member = dynamic_cast<CUnit*>(object)) {
            member->Destroy(1, 1);
        }
    }
    // Released in a loop of its own, so that the references hold every member until all of them
    // have been destroyed. The group itself goes last.
    for (CBasicGameObject* object : members) {
        object->Release();
    }
    group->Destroy(1, 1);
}

// Gathers a target for each unit on the tile into one record and posts it to the world's own
// listener, so the units still stand where they were when this returns.
void CWorld::DisperseUnitsAtTile(int32_t x, int32_t y, int32_t radius)
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    // PickFreeTileNear relies on MapData being set, so this test must stay ahead of the search.
    // The event centre is checked here too, before the record is allocated.
    if (MapData == nullptr || mapper == nullptr || !IsTileOnMap(x, y) || GetGameEventCenter() == nullptr) {
        return;
    }
    std::vector<CBasicGameObject*> units;
    mapper->CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_UNIT, units);
    if (units.empty()) {
        return;
    }
    auto* record = new (std::nothrow) CEventData_DisperseUnitsAtTile(x, y);
    for (CBasicGameObject* object : units) {
        auto* unit = dynamic_cast<CUnit*>(object);
        int32_t targetX = -1;
        int32_t targetY = -1;
        if (unit != nullptr && record != nullptr) {
            // Each member of a group gets a target of its own, entered ahead of the unit that
            // holds them. A member for which no tile is found is left out of the record.
            for (uint32_t i = 0; i < unit->GetGroupedObjectCount(); ++i) {
                CBasicGameObject* member = unit->GetGroupedObject(i);
                if (member == nullptr) {
                    continue;
                }
                if (FindDispersalTile(*this, *mapper, x, y, radius, targetX, targetY)) {
                    record->AddUnit(member->GetObjectID(), targetX, targetY);
                }
                member->Release();
            }
            if (FindDispersalTile(*this, *mapper, x, y, radius, targetX, targetY)) {
                record->AddUnit(unit->GetObjectID(), targetX, targetY);
            }
        }
        // Outside the condition on purpose: the mapper's reference must be given back even for an
        // object that is no CUnit or when the record could not be allocated.
        object->Release();
    }
    CGameEventCenter* centre = GetGameEventCenter();
    CEvent event(CEventData_DisperseUnitsAtTile::EVENT_NAME, record);
    centre->PostTo(static_cast<uint32_t>(GetListenerID()), event);
}

// Sends each listed unit to the nearest free tile. Past the first check the list's references are
// used up here and the list is emptied, so the caller must not release those units again. In
// multiplayer the host alone does this.
void CWorld::RelocateDisplacedUnits(std::vector<CUnit*>& units)
{
    const IGameContext& context = GetGameContext();
    if (context.IsMultiplayer() && !context.IsHost()) {
        return;
    }
    CSectorMapper* mapper = GetWorldSectorMapper();
    for (CUnit* unit : units) {
        if (unit == nullptr) {
            continue;
        }
        // A unit in an army is not moved, and one without a free tile stays put, yet both still
        // reach the Release below.
        if (!unit->IsInArmy() && mapper != nullptr) {
            CIsTileValidDestinationCheckEmptyFunctor functor(unit, 1, 1, 1, 1);
            int32_t x = -1;
            int32_t y = -1;
            if (mapper->FindNearestFreeTile(&functor, &x, &y)) {
                PostUnitMoveToTile(*unit, x, y);
            }
        }
        unit->Release();
    }
    units.clear();
}

// Only the signs of the differences count, not the distance. Codes start at 0 for smaller y and go
// round by way of smaller x: 2 is smaller x, 4 larger y, 6 larger x, with the diagonals between
// them and 8 for the same tile. From (5, 5) to (9, 4), dx is 4 and dy is -1, which gives 7. The
// numbers become part of text keys, so they can't be reordered alone.
int32_t CWorld::GetDirectionToTile(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t dx = x2 - x1;
    const int32_t dy = y2 - y1;
    if (dx == 0) {
        return dy < 0 ? 0 : (dy > 0 ? 4 : 8);
    }
    if (dx < 0) {
        return dy < 0 ? 1 : (dy == 0 ? 2 : 3);
    }
    return dy > 0 ? 5 : (dy == 0 ? 6 : 7);
}

// Prefers the capital's hub, then the sovereign's tile, then the start tile. Cities that are no
// capital also write x and y in passing, but only a capital ends the search. The result is 0 when
// the start tile was the last resort and a coordinate is still -1.
int32_t CWorld::GetPlayerHomeTile(const CPlayer& player, int32_t& x, int32_t& y) const
{
    for (uint32_t i = 0; i < player.GetNumCities(); ++i) {
        CCity* city = player.GetCityByIndex(i);
        if (city == nullptr) {
            continue;
        }
        const bool capital = city->IsCapital();
        x = city->GetHubTileX();
        y = city->GetHubTileY();
        // Whether it is the capital and where its hub lies were copied out above, so the city
        // isn't touched after its release.
        city->Release();
        if (capital) {
            return 1;
        }
    }
    if (CBasicGameObject* sovereign = player.GetSovereign()) {
        x = sovereign->GetTileX();
        y = sovereign->GetTileY();
        sovereign->Release();
        return 1;
    }
    player.GetStartTile(x, y);
    return x != -1 && y != -1 ? 1 : 0;
}

const char* CWorld::GetDirectionTextToTile(const CPlayer* player, int32_t x, int32_t y) const
{
    if (player == nullptr) {
        return nullptr;
    }
    int32_t homeX = -1;
    int32_t homeY = -1;
    GetPlayerHomeTile(*player, homeX, homeY);
    std::string key;
    // With the home at (10, 10) and the target at (10, 4) the code is 0 and the key "Direction0";
    // the home tile itself gives "Direction8". The cast makes the argument match %lu, which a
    // variadic call doesn't do by itself.
    FormatString(key, "Direction%lu", static_cast<unsigned long>(GetDirectionToTile(homeX, homeY, x, y)));
    return GetGameText("General", key.c_str());
}

const char* CWorld::GetDirectionTextToCity(const CPlayer* player, const CCity* city) const
{
    if (player == nullptr || city == nullptr) {
        return nullptr;
    }
    return GetDirectionTextToTile(player, city->GetHubTileX(), city->GetHubTileY());
}

// Points from the first player's home to the other's, so swapping the two gives the opposite
// direction.
const char* CWorld::GetDirectionTextToPlayer(const CPlayer* player, const CPlayer* other) const
{
    if (player == nullptr || other == nullptr) {
        return nullptr;
    }
    int32_t x = -1;
    int32_t y = -1;
    GetPlayerHomeTile(*other, x, y);
    return GetDirectionTextToTile(player, x, y);
}

// Appends to the caller's list without clearing it and returns 1 or 0, not a number of units. A
// null criterion finds nothing.
int32_t CWorld::CollectUnitsMatching(std::vector<CUnit*>& out, const CWorldUnitMeetsCriteria* criterion) const
{
    if (criterion == nullptr) {
        return 0;
    }
    // The answer says whether this search found a unit: units the caller's
    // list held before would otherwise report a threat that is not there.
    const size_t before = out.size();
    CSharedReadGuard hold(UnitLock);
    AddWorkCount(EWorkCount::WorldUnitWalks);
    AddWorkCount(EWorkCount::WorldUnitsWalked, Units.size());
    for (CWorldUnit* object : Units) {
        CUnit* unit = dynamic_cast<CUnit*>(object);
        if (unit == nullptr || !criterion->IsOffered(*unit) || criterion->Test(unit) == 0) {
            continue;
        }
        // The reference is taken while UnitLock is still held, since the caller goes on using the
        // unit after the lock is gone. The caller releases each one.
        unit->AddRef();
        out.push_back(unit);
    }
    return out.size() > before ? 1 : 0;
}

// The criterion can live on the stack because the search has finished with it before returning.
// The units added to the list carry references for the caller to release.
int32_t CWorld::FindThreatsToPlayer(std::vector<CUnit*>& out, int32_t playerIndex) const
{
    const CUnitIsThreatToPlayer threat(playerIndex, 1, 1);
    return CollectUnitsMatching(out, &threat);
}
