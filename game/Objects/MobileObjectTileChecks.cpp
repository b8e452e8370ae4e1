// What a mobile object does about the tiles it steps onto and the objects
// standing there: the entry tests and the meetings, in the order of the
// interaction priorities.
#include "game/Objects/MobileObject.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
constexpr uint32_t LAST = 0xFFFFFFFFu;

// The order in which the objects of a tile are met before and after a step
// (codes 2 and 3); lower first.
uint32_t TileInteractionPriorityA(int32_t kind, int32_t code)
{
    static const uint32_t table[GAME_OBJECT_KIND_COUNT] = {0, 0, 1, 5, 22, 22, 22, 22, 22, 3, 3,
                                               3, 22, 22, 4, 22, 22, 2, 22, 0, 0, 0};
    if (kind < 0 || kind >= GAME_OBJECT_KIND_COUNT) {
        return LAST;
    }
    // On arrival the wildlands are met after everything else on the tile.
    if (kind == GAME_OBJECT_KIND_WILDLANDS_TILE && code == CMobileGameObject::COLLISION_ARRIVAL) {
        return 21;
    }
    return table[kind];
}

// The order during a path search (codes 1 and 4).
uint32_t TileInteractionPriorityB(int32_t kind)
{
    static const uint32_t table[GAME_OBJECT_KIND_COUNT] = {LAST, LAST, 5,  22, 22, 22, 22, 22, 22, 2,    3,
                                               LAST, 22,   22, 4,  22, 22, 5,  LAST, LAST, 1, LAST};
    return kind >= 0 && kind < GAME_OBJECT_KIND_COUNT ? table[kind] : LAST;
}

// A boat of the player that is not destroyed stands on the tile.
bool TileChecksHasOwnBoatAt(const CWorld& world, int32_t x, int32_t y, int32_t player)
{
    CSharedReadGuard hold(world.UnitLock);
    for (const CWorldUnit* boat : world.Boats) {
        if (boat != nullptr && boat->GetOwner() == player && boat->GetTileX() == x && boat->GetTileY() == y &&
            !boat->IsDestroyed()) {
            return true;
        }
    }
    return false;
}

// The player's own zone-of-control rule lets its units through the tile; a
// player the world does not know may not pass. Each refusal is tallied for
// the developer programs' turn reports.
bool TileChecksZoneOfControlLetsThrough(const CWorld& world, int32_t player, int32_t x, int32_t y)
{
    const CPlayer* found = world.GetPlayer(player);
    if (found == nullptr) {
        return false;
    }
    if (found->IsZOCTileTraverseable(y, x, GetWorldSectorMapper()) != 0) {
        return true;
    }
    world.AddTurnTally(player, CWorld::TALLY_ZOC_REFUSALS);
    return false;
}
} // namespace

bool CMobileGameObject::CanEnterTile(int32_t x, int32_t y, int32_t checkTerritory)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr || !mapper->IsTileInBounds(x, y)) {
        return false;
    }
    const CWorld* world = GetWorld();
    const int32_t owner = GetOwner();
    if (world != nullptr && GetMapLayer() != MAP_LAYER_TACTICAL) {
        const bool ownBoat = owner != -1 && TileChecksHasOwnBoatAt(*world, x, y, owner);
        if (CTerrainType* type = world->GetTileTerrainType(x, y)) {
            const bool passable = type->IsPassableBy(m_MovementType) != 0;
            type->Release();
            // A land unit boards its owner's boat on the water.
            if (!passable && !(ownBoat && m_MovementType != MOVEMENT_TYPE_WATER)) {
                return false;
            }
        }
        // Two of one owner's vessels never share a tile.
        if (m_MovementType == MOVEMENT_TYPE_WATER && ownBoat) {
            return false;
        }
    }
    if (checkTerritory != 0 && !CanCrossTile(x, y)) {
        return false;
    }
    if (world != nullptr && owner != -1 && world->IsWildCreaturesPlayer(owner) != 0 && !GetGameContext().IsCampaign()) {
        // Creatures keep out of the dungeons and quest sites they guard.
        if (mapper->IsObjectOfKindAtTile(x, y, GAME_OBJECT_KIND_DUNGEON) ||
            mapper->IsObjectOfKindAtTile(x, y, GAME_OBJECT_KIND_QUEST_LOCATION)) {
            return false;
        }
    }
    return true;
}

bool CMobileGameObject::CanCrossTile(int32_t x, int32_t y)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return false;
    }
    const CWorld* world = GetWorld();
    if (world != nullptr && GetGameContext().IsCampaign()) {
        return true;
    }
    const int32_t tileOwner = mapper->GetTileOwner(x, y);
    const int32_t owner = GetOwner();
    if (tileOwner == -1 || tileOwner == owner) {
        return true;
    }
    if (owner == -1) {
        return false;
    }
    return world == nullptr || TileChecksZoneOfControlLetsThrough(*world, owner, x, y);
}

int CMobileGameObject::ResolveCollision(int32_t code, int32_t x, int32_t y, int32_t* count)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (code == COLLISION_BEFORE_STEP) {
        // The world map's own blocked flag, whichever layer the object is on.
        const CWorld* world = GetWorld();
        const bool blocked = mapper != nullptr && world != nullptr && world->IsTileBlockedOnMap(x, y, nullptr, 0);
        if (blocked || !CanEnterTile(x, y, 0)) {
            CancelMove();
            return 1;
        }
    }
    if (code == COLLISION_BEFORE_STEP || code == COLLISION_ARRIVAL) {
        if (IsMultiplayerClient() || CollectTileObjects(x, y, code) == 0) {
            return 0;
        }
        // The hooks may gather again; meet the objects of this gathering.
        std::vector<CBasicGameObject*> met;
        met.swap(m_InteractionList);
        const int result = InteractWithList(met, code);
        ReleaseAllAndClear(met);
        return result;
    }

    // Codes 1 and 4: may a path pass, and what stands there.
    m_InteractionStop = false;
    if (mapper == nullptr) {
        return 0;
    }
    const int32_t owner = GetOwner();
    // Path searches ask this for every step they weigh: the kind lists are
    // made once, not on the heap for every call.
    static const std::vector<int32_t> SEEN_KINDS = {GAME_OBJECT_KIND_GOODIE_HUT, GAME_OBJECT_KIND_QUEST_LOCATION,
                                                    GAME_OBJECT_KIND_DUNGEON,    GAME_OBJECT_KIND_CITY_TILE,
                                                    GAME_OBJECT_KIND_UNIT,       GAME_OBJECT_KIND_TACTICAL_UNIT,
                                                    GAME_OBJECT_KIND_IMPROVEMENT};
    static const std::vector<int32_t> EXPLORED_KINDS = {GAME_OBJECT_KIND_GOODIE_HUT, GAME_OBJECT_KIND_QUEST_LOCATION,
                                                        GAME_OBJECT_KIND_DUNGEON, GAME_OBJECT_KIND_CITY_TILE,
                                                        GAME_OBJECT_KIND_IMPROVEMENT};
    static const std::vector<int32_t> UNEXPLORED_KINDS = {GAME_OBJECT_KIND_DUNGEON, GAME_OBJECT_KIND_CITY_TILE,
                                                          GAME_OBJECT_KIND_IMPROVEMENT};
    const bool ownLocal = IsOwnedByLocalPlayer();
    // A searching player learns nothing of a tile it cannot see.
    const std::vector<int32_t>* kinds = &SEEN_KINDS;
    if (mapper->IsTileHiddenFromPlayer(x, y, owner) && code != COLLISION_WAY_TEST && ownLocal) {
        kinds = mapper->IsTileExploredByPlayer(x, y, owner) ? &EXPLORED_KINDS : &UNEXPLORED_KINDS;
    }

    std::vector<CBasicGameObject*> objects;
    mapper->CollectObjectsOfKindsAtTile(x, y, *kinds, objects);
    std::stable_sort(objects.begin(), objects.end(), [](const CBasicGameObject* a, const CBasicGameObject* b) {
        return TileInteractionPriorityB(a->GetKind()) < TileInteractionPriorityB(b->GetKind());
    });
    for (CBasicGameObject* object : objects) {
        InteractWithObject(object, object->GetPosition(), COLLISION_PATH_SEARCH);
        if (m_InteractionStop) {
            break;
        }
        if (count != nullptr && object->GetKind() == GAME_OBJECT_KIND_UNIT && object->GetOwner() == owner && object != this &&
            CountsOwnUnit() != 0) {
            ++*count;
        }
    }
    ReleaseAllAndClear(objects);
    return m_InteractionStop ? 1 : 0;
}

int32_t CMobileGameObject::CollectTileObjects(int32_t x, int32_t y, int32_t code)
{
    ReleaseInteractionList();
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    mapper->CollectObjectsAtTile(x, y, 0, m_InteractionList);
    std::stable_sort(m_InteractionList.begin(), m_InteractionList.end(),
                     [code](const CBasicGameObject* a, const CBasicGameObject* b) {
                         return TileInteractionPriorityA(a->GetKind(), code) <
                                TileInteractionPriorityA(b->GetKind(), code);
                     });
    return int32_t(m_InteractionList.size());
}

int CMobileGameObject::InteractWithList(const std::vector<CBasicGameObject*>& objects, int32_t code)
{
    int result = 0;
    for (CBasicGameObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        if (InteractWithObject(object, object->GetPosition(), code) != 0) {
            result = 1;
            // On arrival every object of the tile is met, not only the first.
            if (code != COLLISION_ARRIVAL) {
                break;
            }
        }
    }
    return result;
}

int CMobileGameObject::InteractWithObject(CBasicGameObject* other, const SVector3& position, int32_t code)
{
    if (other == nullptr || other == this || other->IsDestroyed()) {
        return 0;
    }
    switch (other->GetKind()) {
    case GAME_OBJECT_KIND_UNIT:
        return OnMeetUnit(other, position, code);
    case GAME_OBJECT_KIND_IMPROVEMENT:
        return OnMeetImprovement(other, position, code);
    case GAME_OBJECT_KIND_GOODIE_HUT:
        return OnMeetGoodieHut(other, position, code);
    case GAME_OBJECT_KIND_DUNGEON:
        return OnMeetDungeon(other, position, code);
    case GAME_OBJECT_KIND_QUEST_LOCATION:
        return OnMeetQuestLocation(other, position, code);
    case GAME_OBJECT_KIND_CITY_TILE:
        return OnMeetCityTile(other, position, code);
    case GAME_OBJECT_KIND_TACTICAL_UNIT:
        return OnMeetTacticalUnit(other, position, code);
    case GAME_OBJECT_KIND_WILDLANDS_TILE:
        return OnMeetWildlandsTile(other, position, code);
    default:
        return 0;
    }
}

int CMobileGameObject::OnMeetCityTile(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CMobileGameObject::OnMeetImprovement(CBasicGameObject* /*other*/, const SVector3& /*position*/,
                                         int32_t /*code*/)
{
    return 0;
}

int CMobileGameObject::OnMeetGoodieHut(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CMobileGameObject::OnMeetDungeon(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CMobileGameObject::OnMeetQuestLocation(CBasicGameObject* /*other*/, const SVector3& /*position*/,
                                           int32_t /*code*/)
{
    return 0;
}

int CMobileGameObject::OnMeetUnit(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CMobileGameObject::OnMeetHarbor(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CMobileGameObject::OnMeetTacticalUnit(CBasicGameObject* /*other*/, const SVector3& /*position*/,
                                          int32_t /*code*/)
{
    return 0;
}

int CMobileGameObject::OnMeetWildlandsTile(CBasicGameObject* /*other*/, const SVector3& /*position*/,
                                           int32_t /*code*/)
{
    return 0;
}

int CMobileGameObject::CountsCityOnTile(const CCity* /*city*/)
{
    return 0;
}

int CMobileGameObject::CountsOwnUnit()
{
    return 1;
}
