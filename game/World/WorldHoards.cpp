// The world's resource hoards and shards: their factories, placement near a
// tile or a player, removal from a tile and the raze.
#include "game/World/GameText.h"
#include "game/World/World.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Events/HoardEventRecords.h"
#include "game/Game/ResourceHoard.h"
#include "game/Game/ResourceHoardFunctors.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/WorldEventPost.h"

#include <new>
#include <string>
#include <vector>

namespace
{
// Tries of a random land tile for a spawn without a player.
constexpr int32_t HOARD_RANDOM_TILE_TRIES = 50;

// "<text> <number>" from the "DefaultObjectNames" table; a given name that
// is empty counts as none.
std::string HoardDefaultName(const char* name, const char* key, int32_t number)
{
    if (name != nullptr && name[0] != '\0') {
        return name;
    }
    const char* text = GetGameTextOrKey("DefaultObjectNames", key);
    // Without a text the key itself is used, so shard 7 becomes "OrvaneShard 7".
    return std::string(text != nullptr ? text : key) + " " + std::to_string(number);
}

// Hoards, huts and quest locations face one of the four straight
// directions when the caller leaves the facing open.
int32_t HoardFacing(int32_t facing)
{
    return facing >= 0 && facing < 8 ? facing : 2 * (platform::CrtRand() % 4);
}

// Takes over the caller's reference: a hoard passes it on in the result, any other object is
// released and gives null. A null object simply comes back as null.
CResourceHoard* AsHoard(CBasicGameObject* object)
{
    CResourceHoard* hoard = dynamic_cast<CResourceHoard*>(object);
    if (hoard == nullptr && object != nullptr) {
        object->Release();
    }
    return hoard;
}

// Marks destroyed and unregisters every registered object of the kind on
// the world map's tile; the number taken.
int32_t TakeObjectsOfKindAtTile(int32_t x, int32_t y, int32_t kind)
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    std::vector<CBasicGameObject*> found;
    // The objects are collected first and unregistered afterwards, so the mapper is not changed
    // while it is being searched. Each one comes with a reference, which the loop releases.
    mapper->CollectObjectsAtTile(x, y, kind, found);
    for (CBasicGameObject* object : found) {
        object->SetDestroyed(true, true);
        object->SetRegistered(false);
        object->Release();
    }
    return int32_t(found.size());
}

// The prop standing on the world map's tile goes: a hoard or shard takes
// its place.
void TakeWorldPropAtTile(const CWorld& world, int32_t x, int32_t y)
{
    CWorldProp* prop = world.GetWorldPropAtTile(x, y, false);
    if (prop != nullptr) {
        prop->SetDestroyed(true, true);
        prop->SetRegistered(false);
        prop->Release();
    }
}

// The steps a new hoard and a new shard share after their creation.
void SetUpHoard(CResourceHoard* hoard, int32_t x, int32_t y, int32_t facing, bool registerFirst)
{
    // Hoards are registered before they get their tile, shards after it; the two callers choose
    // the order with this flag.
    if (registerFirst) {
        hoard->SetRegistered(true);
        hoard->SetTilePosition(x, y, 0.0f, 0.0f, true);
    } else {
        hoard->SetTilePosition(x, y, 0.0f, 0.0f, true);
        hoard->SetRegistered(true);
    }
    hoard->SetFacing(HoardFacing(facing));
    hoard->ApplyFacing();
    hoard->RequestRebuild(true);
}
} // namespace

// Returns a reference the caller must release, or null. The last parameter is ignored: a shard
// always takes its number from NextShardID, which rises even if the creation fails but not for a
// null type.
CResourceHoard* CWorld::CreateShard(const char* name, int32_t x, int32_t y, CResourceType* type, int32_t facing,
                                    int32_t)
{
    if (type == nullptr) {
        return nullptr;
    }
    const int32_t id = NextShardID;
    const std::string shardName = HoardDefaultName(name, "OrvaneShard", id);
    CResourceHoard* shard = AsHoard(CreateShardObject(type, id, shardName.c_str()));
    ++NextShardID;
    if (shard == nullptr) {
        return nullptr;
    }
    // Only the prop is removed here, not another shard on the tile. ExchangeShardForEnvironment
    // therefore takes the old shards away before it calls this.
    TakeWorldPropAtTile(*this, x, y);
    SetUpHoard(shard, x, y, facing, false);
    AddShard(shard);
    return shard;
}

// Makes a hoard, clears its tile and adds it to the world. The caller gets a reference it must
// release, or null for a missing type or a failed creation.
CResourceHoard* CWorld::CreateResourceHoard(const char* name, int32_t x, int32_t y, CResourceType* type,
                                            int32_t facing, int32_t id)
{
    if (type == nullptr) {
        return nullptr;
    }
    // With the counter at 5, NO_ID gives hoard 5 and an explicit 40 gives hoard 40; the counter
    // stands at 6 after either.
    const int32_t hoardId = id == NO_ID ? NextResourceHoardID : id;
    const std::string hoardName = HoardDefaultName(name, "ResourceHoard", hoardId);
    // The counter rises by one in every case, an explicit id lifting it no
    // further: saved hoards keep their ids and the saved counter follows.
    ++NextResourceHoardID;
    CResourceHoard* hoard = AsHoard(CreateResourceHoardObject(type, hoardId, hoardName.c_str()));
    if (hoard == nullptr) {
        return nullptr;
    }
    // Only a tile on the map is cleared, and this happens before the hoard is registered, so the
    // clearing cannot take the new hoard itself.
    if (IsTileOnMap(x, y) && IsLoadingGame == 0) {
        // One deposit a tile: what stood there gives way, units, the river
        // and the terrain excepted.
        ClearTileObjects(x, y, true, false, true, false, true, true, true, true, true, true);
    } else if (IsTileOnMap(x, y)) {
        // A saved game's hoards come back to the tiles they shared with the
        // saved improvements; only the mountain, forest or swamp the
        // terrain made again before the objects came back gives way.
        ClearTileObjects(x, y, false, false, true, false, true, false, false, false, false, false);
    }
    SetUpHoard(hoard, x, y, facing, true);
    AddResourceHoard(hoard);
    return hoard;
}

// The hoard lands on a free tile around the given one, not on the tile itself, because
// FindHoardTileNear leaves the centre out. If no tile fits, nothing on the map changes.
void CWorld::PlaceResourceNearTile(int32_t x, int32_t y, const char* resourceName, int32_t radius)
{
    CResourceType* type = FindResourceTypeTimed(resourceName);
    if (type == nullptr) {
        EchoDebugMessage("WARNING: CWorld::PlaceResourceNearTile: no resource type '%s'",
                         resourceName != nullptr ? resourceName : "");
        return;
    }
    int32_t foundX = -1;
    int32_t foundY = -1;
    if (FindHoardTileNear(*type, x, y, radius, foundX, foundY) != 0) {
        TakeWorldPropAtTile(*this, x, y);
        // Facing 9 leaves the direction to chance, and NO_ID takes the next free number. The world
        // keeps the hoard in its list, so the returned reference is released at once.
        CResourceHoard* hoard = CreateResourceHoard(type->GetDisplayName().c_str(), foundX, foundY, type, 9, NO_ID);
        if (hoard != nullptr) {
            hoard->Release();
        }
    }
    type->Release();
}

// Finds a tile and posts the spawn instead of making the hoard here. In a networked game only the
// host goes on, so the machines do not each draw a tile of their own.
int32_t CWorld::SpawnResourceNearPlayer(const char* resourceName, int32_t playerIndex, int32_t radius)
{
    const IGameContext& context = GetGameContext();
    if (context.GetGameType() == IGameContext::GAME_NETWORKED && !context.IsHost()) {
        return 0;
    }
    // The name is tried as a resource first and as a shard second, so a name known to both gives
    // the resource.
    CResourceType* type = FindResourceTypeTimed(resourceName);
    if (type == nullptr) {
        type = FindResourceShardType(resourceName);
    }
    if (type == nullptr) {
        return 0;
    }
    int32_t x = -1;
    int32_t y = -1;
    if (playerIndex == -1) {
        // The loop ends as soon as x holds a tile, or after 50 tries. This branch does not look at
        // the terrains the type allows, while the player branch does so through FindHoardTileNear.
        for (int32_t i = 0; i < HOARD_RANDOM_TILE_TRIES && x < 0; ++i) {
            int32_t tryX = -1;
            int32_t tryY = -1;
            // The order matters: the terrain and the objects are looked up only once
            // PickRandomTile has filled in the coordinates.
            if (PickRandomTile(tryX, tryY) != 0 && MapData->GetTileTerrainCategory(tryX, tryY) == 0 &&
                IsObjectAtTile(tryX, tryY, true, true, true, true, true, true, true, true, true) == 0) {
                x = tryX;
                y = tryY;
            }
        }
    } else if (const CPlayer* player = GetPlayer(playerIndex)) {
        int32_t startX = -1;
        int32_t startY = -1;
        player->GetStartTile(startX, startY);
        FindHoardTileNear(*type, startX, startY, radius, x, y);
    }
    const int32_t posted = PostSpawnResourceHoard(std::string(), x, y, type->GetInternalName(), type->IsShard(),
                                                  std::string(), 0, 0);
    // Released only after the post, which still reads the type's name and its shard flag.
    type->Release();
    return posted;
}

// Gathers every fitting tile of the square around x and y, then draws one of them, so the position
// in the square gives no preference. Radius 1 offers at most 8 tiles; radius 0 holds only the
// centre, which is skipped, so it finds nothing. On failure both results are -1.
int32_t CWorld::FindHoardTileNear(const CResourceType& type, int32_t x, int32_t y, int32_t radius,
                                  int32_t& foundX, int32_t& foundY) const
{
    foundX = -1;
    foundY = -1;
    if (MapData == nullptr || radius < 0) {
        return 0;
    }
    std::vector<std::pair<int32_t, int32_t>> candidates;
    for (int32_t row = y - radius; row <= y + radius; ++row) {
        for (int32_t column = x - radius; column <= x + radius; ++column) {
            // The map test must come first, because the lookups below cast the coordinates to
            // unsigned.
            if ((column == x && row == y) || !IsTileOnMap(column, row)) {
                continue;
            }
            const int32_t terrain = MapData->GetTileTerrainTypeIndex(uint32_t(column), uint32_t(row));
            // A tile needs terrain category 0, a terrain the type allows unless the type has no
            // restriction, and no object of the kinds asked about.
            if (MapData->GetTileTerrainCategory(column, row) != 0 ||
                (!type.HasNoTerrainRestriction() && !type.IsTerrainAllowed(terrain)) ||
                IsObjectAtTile(column, row, true, true, true, true, true, true, true, true, true) != 0) {
                continue;
            }
            candidates.emplace_back(column, row);
        }
    }
    // This return also keeps the remainder below from dividing by zero.
    if (candidates.empty()) {
        return 0;
    }
    const auto& chosen = candidates[size_t(platform::CrtRand()) % candidates.size()];
    foundX = chosen.first;
    foundY = chosen.second;
    return 1;
}

// Returns the number of hoards taken, not a plain yes or no. Shards are another object kind and
// stay; DestroyShardsAtTile is their counterpart.
int32_t CWorld::RemoveResourceHoardsAtTile(int32_t x, int32_t y)
{
    return TakeObjectsOfKindAtTile(x, y, GAME_OBJECT_KIND_RESOURCE_HOARD);
}

int32_t CWorld::DestroyShardsAtTile(int32_t x, int32_t y)
{
    return TakeObjectsOfKindAtTile(x, y, GAME_OBJECT_KIND_ORVANE_SHARD);
}

int CWorld::PostRazeResourceHoard(int32_t x, int32_t y, int32_t playerIndex)
{
    return PostWorldEvent(*this, CEventData_RazeResourceHoard::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_RazeResourceHoard(x, y, playerIndex);
    });
}

// A player can raze only on a tile that player owns. Negative players are refused before the
// comparison, so they cannot match a tile whose owner is also reported as negative.
int32_t CWorld::RazeResourceHoardsAtTile(int32_t x, int32_t y, int32_t playerIndex)
{
    if (playerIndex < 0 || GetTileOwner(x, y) != playerIndex) {
        return 0;
    }
    if (RemoveResourceHoardsAtTile(x, y) == 0) {
        return 0;
    }
    // The view is refreshed only when something was really removed.
    GetGamePresentation().RequestMapViewRefresh();
    return 1;
}

// Restores the link between a hoard and the improvement that works it. It takes the first live
// improvement on the hoard's tile that carries a hoard name but no hoard yet, links it and stops,
// so one call links at most one improvement.
void CWorld::RelinkImprovementToHoard(CResourceHoard* hoard)
{
    if (hoard == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(ImprovementLock);
    for (CWorldMapObject* object : Improvements) {
        CImprovement* improvement = dynamic_cast<CImprovement*>(object);
        if (improvement != nullptr && !improvement->IsDestroyed() && improvement->PeekResourceHoard() == nullptr &&
            !improvement->GetResourceHoardName().empty() && improvement->GetTileX() == hoard->GetTileX() &&
            improvement->GetTileY() == hoard->GetTileY()) {
            improvement->SetResourceHoard(hoard);
            return;
        }
    }
}

// The caller must release the hoard it gets. Without a mapper or a match the result is null.
CResourceHoard* CWorld::FindResourceHoardOfTypeInRadius(const char* kindName, int32_t x, int32_t y,
                                                        int32_t radius, bool includeShards) const
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return nullptr;
    }
    CFindResourcesHoardsOfResourceType find(kindName, nullptr, includeShards);
    CBasicGameObject* found = nullptr;
    if (!mapper->FindObjectInRadius(x, y, radius, &find, &found)) {
        return nullptr;
    }
    return AsHoard(found);
}

// Each object the helper answers with a nonzero value counts as one, however large that value is.
// The two locks are taken one after the other, never together, and the helper runs while one is
// held.
int32_t CWorld::CountResourceHoards(IResourceHoardFunctorHelper& helper, bool includeShards)
{
    int32_t count = 0;
    {
        CRecursiveLockGuard hold(ResourceHoardLock);
        for (CResourceHoard* hoard : ResourceHoards) {
            count += helper.Apply(hoard) != 0 ? 1 : 0;
        }
    }
    if (includeShards) {
        CRecursiveLockGuard hold(ShardLock);
        for (CResourceHoard* shard : Shards) {
            count += helper.Apply(shard) != 0 ? 1 : 0;
        }
    }
    return count;
}

// Replaces a life or death shard with the shard type of the new environment and moves the
// improvement that worked it to the new shard. Every check comes before the old shard is touched,
// so an early return of 0 leaves the map as it was.
int32_t CWorld::ExchangeShardForEnvironment(int32_t x, int32_t y, int32_t environment)
{
    CResourceHoard* old = FindShardAtTile(x, y);
    if (old == nullptr) {
        return 0;
    }
    // No reference is taken for this type, so every early return below reads it before it releases
    // the old shard.
    const CResourceType* oldType = old->PeekResourceType();
    if (oldType == nullptr || (oldType->HasFlag(CResourceType::FLAG_LIFE_SHARD) == 0 &&
                               oldType->HasFlag(CResourceType::FLAG_DEATH_SHARD) == 0)) {
        old->Release();
        return 0;
    }
    CEnvironmentType* environmentType = FindEnvironmentTypeByCode(environment);
    if (environmentType == nullptr) {
        EchoDebugMessage("OnEnvironmentChange_Shard() unable to find environment type with ID = %lu",
                         static_cast<unsigned long>(environment));
        old->Release();
        return 0;
    }
    // The name is kept in a string of its own because the environment type is released on the next
    // line.
    const std::string shardName = environmentType->GetLifeShardType();
    environmentType->Release();
    // An environment that names no shard, or the same one, needs no exchange.
    if (shardName.empty() || shardName == oldType->GetInternalName()) {
        old->Release();
        return 0;
    }
    CResourceType* newType = FindResourceShardType(shardName.c_str());
    if (newType == nullptr) {
        EchoDebugMessage("OnEnvironmentChange_Shard() unable to find shard type with name = %s", shardName.c_str());
        old->Release();
        return 0;
    }
    // The improvement must be found while it still points at the old shard. The extra reference
    // keeps it alive after the lock is let go, until the new shard is linked.
    CImprovement* worker = nullptr;
    {
        CRecursiveLockGuard hold(ImprovementLock);
        for (CWorldMapObject* object : Improvements) {
            CImprovement* improvement = dynamic_cast<CImprovement*>(object);
            if (improvement != nullptr && !improvement->IsDestroyed() && improvement->PeekResourceHoard() == old) {
                worker = improvement;
                worker->AddRef();
                break;
            }
        }
    }
    // Read before the old shard is destroyed, so that the new one can face the same way.
    const int32_t facing = old->GetFacing();
    old->SetDestroyed(true, true);
    old->SetRegistered(false);
    // Takes any other shard still registered on the tile, so the new one stands there alone.
    DestroyShardsAtTile(x, y);
    // No name is passed, so the new shard gets a default name with a fresh number instead of the
    // old shard's name.
    CResourceHoard* shard = CreateShard(nullptr, x, y, newType, facing, -1);
    newType->Release();
    if (worker != nullptr) {
        // If the creation failed this passes null, so the improvement does not keep a link to the
        // destroyed shard.
        worker->SetResourceHoard(shard);
        worker->Release();
    }
    // The old shard is held until here, so the pointer stays valid through the destruction and the
    // relinking.
    old->Release();
    if (shard == nullptr) {
        return 0;
    }
    shard->Release();
    return 1;
}
