// Forests, swamps, mountains, terrain cloth-map objects and river pieces:
// their creation, the tile queries that find them, the clearing of a tile
// and the painting of a tile with another terrain type.
#include "game/World/GameText.h"
#include "game/World/World.h"

#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapRiverData.h"
#include "game/Objects/Forest.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Mountain.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/RiverObject.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/TerrainClothMapObject.h"
#include "game/Objects/WorldSectorMapper.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// A mountain block is at most this many tiles on a side.
constexpr int32_t MAX_MOUNTAIN_BLOCK = 8;
// A forest's sound carries this far, full up to the second distance.
constexpr float FOREST_SOUND_MAX_DISTANCE = 1500.0f;
constexpr float FOREST_SOUND_MIN_DISTANCE = 250.0f;

// Gives the mapper of the battle map or of the world map. It can be null, and the callers here
// read that as a tile with nothing on it.
CSectorMapper* MapperOf(bool tactical)
{
    return tactical ? GetTacticalSectorMapper() : static_cast<CSectorMapper*>(GetWorldSectorMapper());
}

// "<text> <number>", the text from the "DefaultObjectNames" table.
std::string DefaultObjectName(const char* key, int32_t number)
{
    // With the key "Forest" and number 12 the result is the table's text followed by " 12". A null
    // text falls back to the key itself, so the name is never built from a null pointer.
    const char* text = GetGameTextOrKey("DefaultObjectNames", key);
    return std::string(text != nullptr ? text : key) + " " + std::to_string(number);
}

// Every registered object of the kind on the tile, each with a reference.
std::vector<CBasicGameObject*> CollectAtTile(CSectorMapper* mapper, int32_t x, int32_t y, int32_t kind)
{
    // The list owns one reference for each object in it, so whoever calls this must pass the list
    // to ReleaseAll on the way out. A null mapper gives an empty list, which needs no special
    // handling.
    std::vector<CBasicGameObject*> objects;
    if (mapper != nullptr) {
        mapper->CollectObjectsAtTile(x, y, kind, objects);
    }
    return objects;
}

void ReleaseAll(std::vector<CBasicGameObject*>& objects)
{
    for (CBasicGameObject* object : objects) {
        object->Release();
    }
    // Emptied because the pointers no longer own a reference once the loop is done.
    objects.clear();
}

// Marks every live object of the kind on the tile destroyed and takes it
// off the map.
void DestroyKindAtTile(CSectorMapper* mapper, int32_t x, int32_t y, int32_t kind)
{
    // Works on a collected copy rather than on the mapper's own records, because taking an object
    // off the map changes those records. The references in the copy also keep each object valid
    // until ReleaseAll, whatever else lets go of it meanwhile.
    std::vector<CBasicGameObject*> objects = CollectAtTile(mapper, x, y, kind);
    for (CBasicGameObject* object : objects) {
        if (!object->IsDestroyed()) {
            object->SetDestroyed(true, true);
            object->SetRegistered(false);
        }
    }
    ReleaseAll(objects);
}

// The first live forest-class object of the kind on the tile, with a
// reference, or null.
CForest* FindForestOfKind(CSectorMapper* mapper, int32_t x, int32_t y, int32_t kind)
{
    std::vector<CBasicGameObject*> objects = CollectAtTile(mapper, x, y, kind);
    CForest* found = nullptr;
    for (CBasicGameObject* object : objects) {
        CForest* forest = dynamic_cast<CForest*>(object);
        // The walk goes on after the first match but changes nothing more. The match takes a
        // reference of its own here, since ReleaseAll is about to drop the one the list holds.
        if (found == nullptr && forest != nullptr && !forest->IsDestroyed()) {
            found = forest;
            found->AddRef();
        }
    }
    ReleaseAll(objects);
    return found;
}

// Takes over the reference that FindForestOfKind returned and releases it at the end. Null gives 0
// with the four outputs untouched; a forest without a type gives 1 but leaves typeName as the
// caller had it.
int32_t ReadForestInfo(CForest* forest, std::string& name, std::string& typeName, int32_t& terrainTypeId,
                       float& scale)
{
    if (forest == nullptr) {
        return 0;
    }
    name = forest->GetName();
    if (forest->PeekForestType() != nullptr) {
        typeName = forest->PeekForestType()->GetInternalName();
    }
    terrainTypeId = forest->GetTerrainTypeId();
    scale = forest->GetScale();
    forest->Release();
    return 1;
}

// Counts the live objects of one kind a mapper files.
class CLiveObjectCounter : public IBasicGameObjectBaseFunctor
{
public:
    void Visit(CBasicGameObject* object) override
    {
        if (object != nullptr && !object->IsDestroyed() && object->IsRegistered()) {
            ++m_Count;
        }
    }
    // Runs on over all visits, so each count starts with a new counter object.
    int32_t m_Count = 0;
};

template <class T, class Lock>
int32_t CountLive(const std::vector<T*>& list, Lock& lock)
{
    // The lock is held for the whole walk because other code may add to the list. Destroyed
    // objects can still sit in these lists, so the size of the list is not the number of live
    // objects. Unlike CLiveObjectCounter, this does not ask whether the object is registered.
    CRecursiveLockGuard hold(lock);
    return int32_t(std::count_if(list.begin(), list.end(),
                                 [](const T* object) { return object != nullptr && !object->IsDestroyed(); }));
}

// The forest and swamp steps shared by CreateForest and CreateSwamp, on an
// object just made.
void SetUpForest(CForest* forest, int32_t x, int32_t y, CForestType* type, int32_t counter, float scale,
                 int32_t terrainTypeId, int32_t withSound, int32_t tactical)
{
    // The type must not be null here; CreateForest and CreateSwamp both check it before they make
    // the object. The tile position has to be set before the sound is placed further down.
    forest->SetRegistered(true);
    forest->SetTilePosition(x, y, 0.0f, 0.0f, true);
    forest->SetForestType(type);
    forest->SetCreationCounter(counter);
    forest->SetTerrainTypeId(terrainTypeId);
    forest->SetScale(scale);
    if (tactical != 0) {
        forest->SetMapLayer(CSelectableObject::MAP_LAYER_TACTICAL);
    }
    forest->RequestRebuild(true);
    if (withSound != 0) {
        // Read only after SetTilePosition, so the sound sits where the forest now stands. Note the
        // order of the arguments: x, then z, then y.
        const SVector3& at = forest->GetPosition();
        forest->SetSoundPosition(at.x, at.z, at.y);
        forest->SetSoundDistances(FOREST_SOUND_MAX_DISTANCE, FOREST_SOUND_MIN_DISTANCE);
    }
}

// Whether the tile is a mountain tile that no block has taken yet.
bool IsFreeMountainTile(const CMapData& map, const std::vector<uint8_t>& processed, int32_t x, int32_t y)
{
    const uint32_t width = map.GetWidth();
    // The order of the tests matters. Negative values are turned away before the casts to
    // unsigned, and the bounds are known to hold before the marks are read. The marks lie row by
    // row: on a map 100 tiles wide, tile (5, 2) is entry 205.
    return x >= 0 && y >= 0 && uint32_t(x) < width && uint32_t(y) < map.GetHeight() &&
           processed[size_t(y) * width + size_t(x)] == 0 &&
           map.GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_MOUNTAIN;
}

// The side of the largest square of free mountain tiles with its corner at
// the tile, toward higher columns and rows.
int32_t MeasureMountainBlock(const CMapData& map, const std::vector<uint8_t>& processed, int32_t x, int32_t y)
{
    // The square grows by one column and one row at a time, so tiles already accepted are not
    // tested again. At side 2 the next size is 3: the loop tests column x+2 for rows y to y+2 and
    // row y+2 for columns x to x+2. One tile that is not free stops the growth and the side stays
    // 2. A start tile that is not free gives 0.
    int32_t side = 0;
    while (side < MAX_MOUNTAIN_BLOCK) {
        const int32_t next = side + 1;
        bool free = true;
        for (int32_t i = 0; i < next && free; ++i) {
            free = IsFreeMountainTile(map, processed, x + side, y + i) &&
                   IsFreeMountainTile(map, processed, x + i, y + side);
        }
        if (!free) {
            break;
        }
        side = next;
    }
    return side;
}
// The forest scale a forest type's tree scales give: the larger one, read
// as a percentage.
float ForestScaleOf(const CForestType& type)
{
    // Tree scales of 80 and 120 give a forest scale of 1.2.
    return std::max(type.GetMinTreeScale(), type.GetMaxTreeScale()) / 100.0f;
}

// Mountains over the block of free mountain tiles that starts at the tile:
// the first carries the icon, the others name it as their parent. Tiles
// that already have a mountain keep it, sized and linked to the block.
void BuildMountainBlock(CWorld& world, const CMapData& map, std::vector<uint8_t>& processed, int32_t x, int32_t y)
{
    const size_t width = map.GetWidth();
    // At least one tile, even if the measure gives 0. Callers may choose the tile by its terrain's
    // object kind, while the measure asks the terrain category; the tile still gets its mountain
    // when the two differ.
    const int32_t side = std::max(MeasureMountainBlock(map, processed, x, y), 1);
    // Marked before the loop below, which skips marked tiles, so the first mountain is not treated
    // as a part of its own block.
    processed[size_t(y) * width + size_t(x)] = 1;
    CMountain* master = world.GetMountainAtTile(x, y);
    if (master == nullptr) {
        master = world.CreateMountain(map.GetTileTerrainTypeName(uint32_t(x), uint32_t(y)), x, y, side, side, nullptr);
        if (master != nullptr) {
            // GetMountainAtTile returns a reference the caller owns, CreateMountain a pointer held
            // by the world's list. Taking one here makes both paths equal, so the one Release at
            // the end fits either.
            master->AddRef();
        }
    } else if (master->GetWidth() != side || master->GetHeight() != side || master->PeekParentMountain() != nullptr) {
        master->SetSize(side, side);
        master->SetParentMountain(nullptr);
    }
    for (int32_t by = y; by < y + side; ++by) {
        for (int32_t bx = x; bx < x + side; ++bx) {
            uint8_t& mark = processed[size_t(by) * width + size_t(bx)];
            // Every other tile of a block larger than one was free when it was measured, so this
            // passes over the first tile alone.
            if (mark != 0) {
                continue;
            }
            mark = 1;
            CMountain* part = world.GetMountainAtTile(bx, by);
            if (part == nullptr) {
                // Each part is given the size of the whole block, not of its own tile: a block of
                // side 3 makes nine mountains, each of size 3 by 3, eight of them with the first
                // as parent. The returned pointer is not owned, so there is nothing to release.
                world.CreateMountain(map.GetTileTerrainTypeName(uint32_t(bx), uint32_t(by)), bx, by, side, side,
                                     master);
                continue;
            }
            if (part->GetWidth() != side || part->GetHeight() != side || part->PeekParentMountain() != master) {
                part->SetSize(side, side);
                part->SetParentMountain(master);
            }
            part->Release();
        }
    }
    if (master != nullptr) {
        master->Release();
    }
}
} // namespace

// Returns a pointer the caller does not own: the forest list holds the reference. A caller that
// keeps the forest must add one. The result is null when there is no type or when no forest object
// could be made.
CForest* CWorld::CreateForest(const char* name, int32_t x, int32_t y, CForestType* type, float scale,
                              int32_t terrainTypeId, int32_t withSound, int32_t tactical)
{
    if (type == nullptr) {
        return nullptr;
    }
    // One number serves as object id, as creation counter and in the default name. World and
    // battle forests draw from the same counter, so their numbers do not repeat between the two
    // maps.
    const int32_t id = NextForestID;
    const std::string forestName = name != nullptr ? std::string(name) : DefaultObjectName("Forest", id);
    CTerrainClothMapObject* made = CreateForestObject(id, forestName.c_str(), MapperOf(tactical != 0));
    // The factory returns the wider cloth-map type. An object that is not a forest is marked
    // destroyed and released here, so it is not left behind without an owner.
    CForest* forest = dynamic_cast<CForest*>(made);
    if (forest == nullptr && made != nullptr) {
        made->SetDestroyed(true, true);
        made->Release();
    }
    if (forest != nullptr) {
        SetUpForest(forest, x, y, type, id, scale, terrainTypeId, withSound, tactical);
        // Must come before the Release below: the list's reference is what keeps the forest alive
        // once the creating reference is gone.
        AddForest(forest, tactical != 0);
        forest->Release();   // the list holds the forest now
    }
    // Moves on even when no object was made, so a number that was tried is not handed out again.
    ++NextForestID;
    return forest;
}

// Follows the steps of CreateForest with a counter of its own, and a swamp is a CForest too. It is
// not added to the world's forest list, which is why CountSwamps asks the mapper instead of a
// list. The returned pointer is not owned by the caller.
CForest* CWorld::CreateSwamp(const char* name, int32_t x, int32_t y, CForestType* type, float scale,
                             int32_t terrainTypeId, int32_t withSound, int32_t tactical)
{
    if (type == nullptr) {
        return nullptr;
    }
    const int32_t id = NextSwampID;
    const std::string swampName = name != nullptr ? std::string(name) : DefaultObjectName("Swamp", id);
    CTerrainClothMapObject* made = CreateSwampObject(id, swampName.c_str(), MapperOf(tactical != 0));
    CForest* swamp = dynamic_cast<CForest*>(made);
    if (swamp == nullptr && made != nullptr) {
        made->SetDestroyed(true, true);
        made->Release();
    }
    if (swamp != nullptr) {
        SetUpForest(swamp, x, y, type, id, scale, terrainTypeId, withSound, tactical);
        // The game object manager's swamp list keeps it alive.
        swamp->Release();
    }
    ++NextSwampID;
    return swamp;
}

// The size is that of the whole block the mountain belongs to, and master is the block's first
// mountain, or null for the first one itself. The mountain list holds the object, so the caller
// gets a pointer without a reference; BuildMountainBlock adds its own when it needs to keep it.
CMountain* CWorld::CreateMountain(const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
                                  CMountain* master)
{
    const int32_t id = NextMountainID;
    const std::string mountainName = name != nullptr ? std::string(name) : DefaultObjectName("Mountain", id);
    CBasicGameObject* made = CreateMountainObject(id, mountainName.c_str());
    CMountain* mountain = dynamic_cast<CMountain*>(made);
    if (mountain == nullptr && made != nullptr) {
        made->SetDestroyed(true, true);
        made->Release();
    }
    if (mountain != nullptr) {
        mountain->SetTilePosition(x, y, 0.0f, 0.0f, true);
        mountain->SetRegistered(true);
        mountain->SetSize(width, height);
        mountain->SetParentMountain(master);
        AddMountain(mountain);
        mountain->Release();
    }
    ++NextMountainID;
    return mountain;
}

// Unlike the other creators, the default name here is built from a fixed English word and not from
// the text table, for example "TerrainClothMapObject 7".
void CWorld::CreateTerrainClothMapObject(const char* name, int32_t x, int32_t y, int32_t terrainTypeId)
{
    const int32_t id = NextClothObjectID;
    const std::string clothName = name != nullptr ? std::string(name) : "TerrainClothMapObject " + std::to_string(id);
    // The leading :: is needed. Without it the name would find this method, which hides the free
    // function of the same name.
    CTerrainClothMapObject* cloth = ::CreateTerrainClothMapObject(id, clothName.c_str(), terrainTypeId);
    if (cloth != nullptr) {
        cloth->SetRegistered(true);
        cloth->SetTilePosition(x, y, 0.0f, 0.0f, true);
        AddClothObject(cloth);
        cloth->Release();
    }
    ++NextClothObjectID;
}

// The river value is the id of the river the piece belongs to. RemoveRiverAtTile finds all pieces
// of a river by it, so it must match what the map records for the tile.
void CWorld::CreateRiverObject(const char* name, int32_t x, int32_t y, int32_t riverValue)
{
    const int32_t id = NextRiverObjectID;
    const std::string riverName = name != nullptr ? std::string(name) : DefaultObjectName("RiverObject", id);
    CBasicGameObject* made = ::CreateRiverObject(id, riverName.c_str());
    CRiverObject* river = dynamic_cast<CRiverObject*>(made);
    if (river == nullptr && made != nullptr) {
        made->SetDestroyed(true, true);
        made->Release();
    }
    if (river != nullptr) {
        river->SetRiverValue(riverValue);
        river->SetRegistered(true);
        river->SetTilePosition(x, y, 0.0f, 0.0f, true);
        AddRiverObject(river);
        river->Release();
    }
    ++NextRiverObjectID;
}

// Brings the river pieces in line with the map in two passes. The first keeps, updates or destroys
// the pieces that exist and notes the tiles they cover; the second makes a piece for each river
// tile still uncovered. Creation waits for the second pass because it adds to the list the first
// one is walking.
void CWorld::RebuildRiverObjects()
{
    if (MapData == nullptr) {
        return;
    }
    const uint32_t width = MapData->GetWidth();
    const uint32_t height = MapData->GetHeight();
    std::vector<uint8_t> covered(size_t(width) * height, 0);
    {
        CRecursiveLockGuard hold(RiverObjectLock);
        for (CRiverObject* river : RiverObjects) {
            if (river == nullptr || river->IsDestroyed()) {
                continue;
            }
            const int32_t x = river->GetTileX();
            const int32_t y = river->GetTileY();
            const bool onRiver = x >= 0 && y >= 0 && uint32_t(x) < width && uint32_t(y) < height &&
                                 MapData->TileHasRiver(uint32_t(x), uint32_t(y)) != 0;
            // A piece goes if its tile is off the map or has no river, and also if an earlier
            // piece in the list already covers that tile. Two pieces on one tile thus leave the
            // first.
            if (!onRiver || covered[size_t(y) * width + size_t(x)] != 0) {
                river->SetDestroyed(true, true);
                river->SetRegistered(false);
                continue;
            }
            covered[size_t(y) * width + size_t(x)] = 1;
            // The tile may now belong to another river, so the piece takes the present id. It is
            // rebuilt even if the id stayed the same.
            river->SetRiverValue(MapData->GetTileRiverID(uint32_t(x), uint32_t(y)));
            river->RequestRebuild(true);
        }
    }
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            if (covered[size_t(y) * width + x] == 0 && MapData->TileHasRiver(x, y) != 0) {
                CreateRiverObject(nullptr, int32_t(x), int32_t(y), MapData->GetTileRiverID(x, y));
            }
        }
    }
    // Cleared last, when the pieces match the map again.
    MapData->ClearRiversChanged();
}

// Removes the whole river that crosses the tile, not just the piece on it. Returns the id of the
// removed river, or -1 when the tile has none. With restoreTerrain, the tiles under its pieces
// that still have the "River" terrain are turned into land.
int32_t CWorld::RemoveRiverAtTile(int32_t x, int32_t y, bool restoreTerrain)
{
    if (MapData == nullptr || x < 0 || y < 0 || MapData->TileHasRiver(uint32_t(x), uint32_t(y)) == 0) {
        return -1;
    }
    // Read before anything is removed: the id is needed below to find the river's pieces after the
    // map has let the river go.
    const int32_t riverID = MapData->GetTileRiverID(uint32_t(x), uint32_t(y));
    if (riverID == -1) {
        return -1;
    }
    const int32_t riverIndex = GetTerrainTypeIndexByName("River");
    // May be null when there is no such type; the river is then still removed, but the terrain
    // stays as it is. The reference is released at the end.
    CTerrainType* land = FindTerrainType("Land");
    if (CMapRiverData* river = MapData->FindRiver(riverID)) {
        MapData->RemoveRiver(river, 1);
    } else {
        // The map has no river record for this id, so only this tile can be cleared here. The
        // other tiles are reached through their pieces in the loop below.
        MapData->SetTileRiver(uint32_t(x), uint32_t(y), 0, riverID);
    }
    {
        CRecursiveLockGuard hold(RiverObjectLock);
        for (CRiverObject* piece : RiverObjects) {
            if (piece == nullptr || piece->IsDestroyed() || piece->GetRiverValue() != riverID) {
                continue;
            }
            const int32_t px = piece->GetTileX();
            const int32_t py = piece->GetTileY();
            // The tile keeps no record of what lay under the river: it
            // becomes land.
            if (restoreTerrain && land != nullptr && riverIndex >= 0 && px >= 0 && py >= 0 &&
                MapData->GetTileTerrainTypeIndex(uint32_t(px), uint32_t(py)) == riverIndex) {
                MapData->ApplyTerrainTypeToTile(uint32_t(px), uint32_t(py), land, 0, nullptr);
            }
            // A river the map keeps no path of leaves its tiles here.
            if (px >= 0 && py >= 0) {
                MapData->SetTileRiver(uint32_t(px), uint32_t(py), 0, riverID);
            }
            // Comes after the piece's tile and river value have been used. The piece is not erased
            // from the list, so walks over that list have to skip destroyed entries.
            piece->SetDestroyed(true, true);
            piece->SetRegistered(false);
        }
    }
    if (land != nullptr) {
        land->Release();
    }
    return riverID;
}

// Sides run from 0 to 3. A bad side, a negative tile and a negative code from the map all answer
// 0, so the caller need not check for negative results.
int32_t CWorld::GetTileRiverSideCode(int32_t x, int32_t y, int32_t side) const
{
    if (MapData == nullptr || x < 0 || y < 0 || side < 0 || side > 3) {
        return 0;
    }
    const int32_t code = MapData->GetTileRiverSide(uint32_t(x), uint32_t(y), side);
    return code < 0 ? 0 : code;
}

// Clears just the kinds whose flag is set. The result says whether the tile was on the map, not
// whether anything was removed: an empty tile also gives 1.
int32_t CWorld::ClearTileObjects(int32_t x, int32_t y, bool shards, bool units, bool mountain, bool river,
                                 bool forestsAndSwamps, bool goodieHuts, bool improvement, bool dungeons,
                                 bool resourceHoards, bool worldProps)
{
    if (MapData == nullptr || !IsTileOnMap(x, y)) {
        return 0;
    }
    // Without a sector mapper only the world's own lists are searched.
    CSectorMapper* mapper = MapperOf(false);
    if (goodieHuts) {
        DestroyGoodieHutAtTile(x, y);
    }
    if (improvement) {
        // The references in this list matter more than usual: removing a city can destroy the
        // improvement being looked at, and others in the list, while the loop still runs.
        std::vector<CBasicGameObject*> found = CollectAtTile(mapper, x, y, GAME_OBJECT_KIND_IMPROVEMENT);
        for (CBasicGameObject* object : found) {
            const CImprovement* hub = dynamic_cast<const CImprovement*>(object);
            if (hub != nullptr && hub->IsCityHub()) {
                // A hub goes with its whole city, whose teardown destroys it.
                CCity* city = GetCityAtTile(x, y);
                // Runs while the reference from GetCityAtTile is still held, so the city stays
                // valid until the Release below. If no city is found for the hub, the hub is
                // destroyed by itself like a plain improvement.
                RemoveCity(city, -1);
                if (city != nullptr) {
                    city->Release();
                } else if (!object->IsDestroyed()) {
                    object->SetDestroyed(true, true);
                    object->SetRegistered(false);
                }
            } else if (!object->IsDestroyed()) {
                object->SetDestroyed(true, true);
                object->SetRegistered(false);
            }
        }
        ReleaseAll(found);
    }
    if (dungeons) {
        DestroyKindAtTile(mapper, x, y, GAME_OBJECT_KIND_DUNGEON);
    }
    if (resourceHoards) {
        DestroyKindAtTile(mapper, x, y, GAME_OBJECT_KIND_RESOURCE_HOARD);
    }
    if (worldProps) {
        DestroyKindAtTile(mapper, x, y, GAME_OBJECT_KIND_WORLD_PROP);
    }
    if (mountain) {
        DestroyMountainAtTile(x, y);
    }
    if (shards) {
        DestroyKindAtTile(mapper, x, y, GAME_OBJECT_KIND_ORVANE_SHARD);
    }
    if (units) {
        DestroyKindAtTile(mapper, x, y, GAME_OBJECT_KIND_UNIT);
    }
    if (river) {
        // Reaches beyond this tile, since the whole river goes with it. PaintTileTerrain therefore
        // leaves this flag off.
        RemoveRiverAtTile(x, y);
    }
    if (forestsAndSwamps) {
        DestroyForestAtTile(x, y, -1, 0);
        DestroySwampAtTile(x, y, -1, 0);
    }
    return 1;
}

// Changes the terrain first and then removes what no longer fits it. The unnamed argument has no
// effect. No object is made for the new terrain here; RebuildTileObjects does that, and mountains
// can also come from RebuildMountains.
int32_t CWorld::PaintTileTerrain(int32_t x, int32_t y, CTerrainType* type, int32_t, bool clear, bool clearShards,
                                 bool clearUnits)
{
    if (MapData == nullptr || type == nullptr || !IsTileOnMap(x, y)) {
        return 0;
    }
    // Must be read before the new type is applied, which overwrites it. It is needed below to
    // notice a mountain that was painted over.
    const int32_t oldCategory = MapData->GetTileTerrainCategory(x, y);
    if (MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type, 0, nullptr) == 0) {
        return 0;
    }
    if (clear) {
        // Shards and units go only if the caller asks. Mountains are cleared and the river is
        // kept, whatever the caller passes.
        ClearTileObjects(x, y, clearShards, clearUnits, true, false, true, true, true, true, true, true);
    }
    // These two checks also run without clear: a forest does not outlive its forest terrain, nor a
    // swamp the swamp type.
    if (type->GetCategory() != TERRAIN_CATEGORY_FOREST) {
        DestroyForestAtTile(x, y, -1, 0);
    }
    if (type != SwampTerrainType) {
        DestroySwampAtTile(x, y, -1, 0);
    }
    // Set when a mountain appears or disappears, because either can change the blocks around it.
    // The work itself waits for RebuildMountains, so many tiles can be painted before the blocks
    // are measured once.
    if (IsGameRunning != 0 &&
        (type->GetCategory() == TERRAIN_CATEGORY_MOUNTAIN || oldCategory == TERRAIN_CATEGORY_MOUNTAIN)) {
        TerrainChanged = 1;
    }
    DestroyClothObjectAtTile(x, y);
    return 1;
}

int32_t CWorld::PaintTileTerrainByName(int32_t x, int32_t y, const char* typeName, int32_t terrainArg, bool clear,
                                       bool clearShards, bool clearUnits)
{
    // The exact type name is tried first; the category is a fallback. Either lookup leaves a
    // reference that is released after painting.
    CTerrainType* type = typeName != nullptr ? FindTerrainType(typeName) : nullptr;
    // The rules name the terrain of cities and of razed land by category
    // ("City", "Land"); data names its types by their own names, so such a
    // name paints the first type of that category.
    if (type == nullptr && typeName != nullptr && GetTerrainCategoryByName(typeName) != TERRAIN_CATEGORY_NONE) {
        type = FindFirstTerrainTypeOfCategory(GetTerrainCategoryByName(typeName));
    }
    if (type == nullptr) {
        return 0;
    }
    const int32_t painted = PaintTileTerrain(x, y, type, terrainArg, clear, clearShards, clearUnits);
    type->Release();
    return painted;
}

// Does nothing unless PaintTileTerrain has marked a mountain change during a running game. A
// negative x0 asks for the whole map. The mark is cleared after a partial rebuild too, so the
// given area must cover every change made since the last one.
void CWorld::RebuildMountains(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (TerrainChanged == 0 || IsGameRunning == 0 || MapData == nullptr) {
        return;
    }
    if (x0 < 0) {
        BuildMountains(-1, -1, -1, -1);
    } else {
        // This method's bounds include the last tile, while BuildMountains stops before its end.
        // The area 2,3 to 5,6 is passed on as 2,3 to 6,7.
        BuildMountains(x0, y0, x1 + 1, y1 + 1);
    }
    TerrainChanged = 0;
}

// Destroys mountains on tiles that are no longer mountain terrain and builds blocks over those
// that are. The end bounds are excluded, and an area reaching over the edge is cut to the map.
void CWorld::BuildMountains(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (MapData == nullptr) {
        return;
    }
    const int32_t width = int32_t(MapData->GetWidth());
    const int32_t height = int32_t(MapData->GetHeight());
    if (x0 < 0) {
        x0 = 0;
        y0 = 0;
        x1 = width;
        y1 = height;
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    // Covers the whole map rather than the area, since a block that starts inside the area may
    // grow past its end.
    std::vector<uint8_t> processed(size_t(width) * size_t(height), 0);
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            if (MapData->GetTileTerrainCategory(x, y) != TERRAIN_CATEGORY_MOUNTAIN) {
                DestroyMountainAtTile(x, y);
            } else if (processed[size_t(y) * size_t(width) + size_t(x)] == 0) {
                BuildMountainBlock(*this, *MapData, processed, x, y);
            }
        }
    }
}

// Adds the terrain objects and river pieces the area lacks; it does not look for objects to
// remove. Both end bounds are included, unlike in BuildMountains.
void CWorld::RebuildTerrainObjects(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (MapData == nullptr) {
        return;
    }
    const int32_t width = int32_t(MapData->GetWidth());
    const int32_t height = int32_t(MapData->GetHeight());
    // A rectangle that is reversed or leaves the map is not cut to fit but replaced by the whole
    // map, so passing -1 is a way to ask for everything.
    if (x0 < 0 || y0 < 0 || x1 >= width || y1 >= height || x1 < x0 || y1 < y0) {
        x0 = 0;
        y0 = 0;
        x1 = width - 1;
        y1 = height - 1;
    }
    std::vector<uint8_t> processed(size_t(width) * size_t(height), 0);
    // Column by column, so that a mountain block starts at its first column.
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t y = y0; y <= y1; ++y) {
            if (MapData->TileHasRiver(uint32_t(x), uint32_t(y)) != 0 && IsRiverAtTile(x, y) == 0) {
                CreateRiverObject(nullptr, x, y, MapData->GetTileRiverID(uint32_t(x), uint32_t(y)));
            }
            CTerrainType* terrain = MapData->GetTileTerrainType(uint32_t(x), uint32_t(y));
            if (terrain == nullptr) {
                continue;
            }
            if (terrain->GetTerrainObjectKind() == GAME_OBJECT_KIND_MOUNTAIN) {
                // Mountains are handled here and not by RebuildTileObjects, so that all blocks of
                // this pass share one set of marks and no tile is taken by two of them. A tile
                // that has a mountain does not start a block, though a block begun on another tile
                // may include it.
                if (processed[size_t(y) * size_t(width) + size_t(x)] == 0 && TileHasMountain(x, y) == 0) {
                    BuildMountainBlock(*this, *MapData, processed, x, y);
                }
            } else {
                RebuildTileObjects(x, y);
            }
            terrain->Release();
        }
    }
    MapData->ClearRiversChanged();
}

// Gives the tile the object its terrain calls for, if it has none yet, so a repeated call adds
// nothing when the mapper already files the object. It does not remove an object left from an
// earlier terrain.
void CWorld::RebuildTileObjects(int32_t x, int32_t y)
{
    if (MapData == nullptr || !IsTileOnMap(x, y)) {
        return;
    }
    CTerrainType* terrain = MapData->GetTileTerrainType(uint32_t(x), uint32_t(y));
    if (terrain == nullptr) {
        return;
    }
    const char* objectName = terrain->GetTerrainNameAt(MapData->GetTileNameIndex(uint32_t(x), uint32_t(y)));
    // An empty name becomes null, which tells the creators to make up a numbered default name. The
    // text is used before the terrain is released at the end.
    const char* name = objectName != nullptr && objectName[0] != '\0' ? objectName : nullptr;
    const int32_t kind = terrain->GetTerrainObjectKind();
    if (kind == GAME_OBJECT_KIND_MOUNTAIN) {
        if (TileHasMountain(x, y) == 0) {
            // Fresh marks, so the block begins at this tile and may take in free neighbours toward
            // higher columns and rows, including ones that already have mountains.
            std::vector<uint8_t> processed(size_t(MapData->GetWidth()) * MapData->GetHeight(), 0);
            BuildMountainBlock(*this, *MapData, processed, x, y);
        }
    } else if (kind == GAME_OBJECT_KIND_FOREST) {
        if (TileHasForest(x, y) == 0) {
            if (CForestType* type = MapData->GetTileForestType(uint32_t(x), uint32_t(y))) {
                CreateForest(name, x, y, type, ForestScaleOf(*type), CForest::FOREST_TERRAIN_ID, 0, 0);
                type->Release();
            }
        }
    } else if (kind == GAME_OBJECT_KIND_SWAMP) {
        if (TileHasObjectOfKind(x, y, GAME_OBJECT_KIND_SWAMP) == 0) {
            if (CForestType* type = FindForestType("SwampForest01")) {
                CreateSwamp(name, x, y, type, ForestScaleOf(*type), CForest::SWAMP_TERRAIN_ID, 0, 0);
                type->Release();
            }
        }
    } else if (kind > 0) {
        bool present = false;
        {
            // The inner scope ends the hold on the list before the creation below adds to it.
            CRecursiveLockGuard hold(ClothObjectLock);
            for (const CTerrainClothMapObject* cloth : ClothObjects) {
                present = present || (cloth != nullptr && !cloth->IsDestroyed() && cloth->GetTileX() == x &&
                                      cloth->GetTileY() == y);
            }
        }
        if (!present) {
            CreateTerrainClothMapObject(name, x, y, terrain->GetTerrainIndex());
        }
    }
    terrain->Release();
}

// Only the mountain on this tile goes. The rest of its block is put in order by BuildMountains.
void CWorld::DestroyMountainAtTile(int32_t x, int32_t y)
{
    DestroyKindAtTile(MapperOf(false), x, y, GAME_OBJECT_KIND_MOUNTAIN);
}

void CWorld::DestroyImprovementsAtTile(int32_t x, int32_t y)
{
    DestroyKindAtTile(MapperOf(false), x, y, GAME_OBJECT_KIND_IMPROVEMENT);
}

void CWorld::DestroyDungeonsAtTile(int32_t x, int32_t y)
{
    DestroyKindAtTile(MapperOf(false), x, y, GAME_OBJECT_KIND_DUNGEON);
}

// Looks for a city-owned improvement that cannot be upgraded. The first match in the mapper's
// order counts, which need not be the nearest. distance is written only when the result is 1, so a
// caller must check the result before reading it.
int32_t CWorld::FindCityImprovementInRadius(int32_t x, int32_t y, int32_t radius, int32_t& distance) const
{
    CSectorMapper* mapper = MapperOf(false);
    if (mapper == nullptr || radius < 0) {
        return 0;
    }
    std::vector<CBasicGameObject*> objects;
    mapper->CollectObjectsInRadius(x, y, radius, GAME_OBJECT_KIND_IMPROVEMENT, objects);
    bool found = false;
    for (CBasicGameObject* object : objects) {
        const auto* improvement = dynamic_cast<const CImprovement*>(object);
        if (!found && improvement != nullptr && improvement->IsCityOwnedAndUnupgradable()) {
            const int32_t dx = std::abs(object->GetTileX() - x);
            const int32_t dy = std::abs(object->GetTileY() - y);
            distance = dx == 0 ? dy : dy == 0 ? dx : std::min(dx, dy);
            found = true;
        }
    }
    ReleaseAll(objects);
    return found ? 1 : 0;
}

// Searches the world's own list, so it works without a mapper. The entry stays in the list as
// destroyed, and RebuildTileObjects ignores it when it decides whether the tile needs a new one.
void CWorld::DestroyClothObjectAtTile(int32_t x, int32_t y)
{
    CRecursiveLockGuard hold(ClothObjectLock);
    for (CTerrainClothMapObject* cloth : ClothObjects) {
        if (cloth != nullptr && !cloth->IsDestroyed() && cloth->GetTileX() == x && cloth->GetTileY() == y) {
            cloth->RequestRemoveGraphic(true);
            cloth->SetDestroyed(true, true);
            cloth->SetRegistered(false);
        }
    }
}

int32_t CWorld::TileHasForest(int32_t x, int32_t y) const
{
    CSectorMapper* mapper = MapperOf(false);
    return mapper != nullptr && mapper->IsObjectOfKindAtTile(x, y, GAME_OBJECT_KIND_FOREST) ? 1 : 0;
}

int32_t CWorld::TileHasMountain(int32_t x, int32_t y) const
{
    return TileHasObjectOfKind(x, y, GAME_OBJECT_KIND_MOUNTAIN);
}

// Without a mapper the answer is 0, the same as for an empty tile.
int32_t CWorld::TileHasObjectOfKind(int32_t x, int32_t y, int32_t kind) const
{
    CSectorMapper* mapper = MapperOf(false);
    return mapper != nullptr && mapper->IsObjectOfKindAtTile(x, y, kind) ? 1 : 0;
}

// On 0 the outputs keep what the caller put in them. The reference to the found forest is released
// inside ReadForestInfo, so none is left to the caller.
int32_t CWorld::GetForestInfoAtTile(int32_t x, int32_t y, std::string& name, std::string& typeName,
                                    int32_t& terrainTypeId, float& scale) const
{
    return ReadForestInfo(FindForestOfKind(MapperOf(false), x, y, GAME_OBJECT_KIND_FOREST), name, typeName,
                          terrainTypeId, scale);
}

int32_t CWorld::GetSwampInfoAtTile(int32_t x, int32_t y, std::string& name, std::string& typeName,
                                   int32_t& terrainTypeId, float& scale) const
{
    return ReadForestInfo(FindForestOfKind(MapperOf(false), x, y, GAME_OBJECT_KIND_SWAMP), name, typeName,
                          terrainTypeId, scale);
}

// Returns the first live mountain with a reference the caller must release, in contrast to
// CreateMountain, whose result carries none.
CMountain* CWorld::GetMountainAtTile(int32_t x, int32_t y) const
{
    std::vector<CBasicGameObject*> objects = CollectAtTile(MapperOf(false), x, y, GAME_OBJECT_KIND_MOUNTAIN);
    CMountain* found = nullptr;
    for (CBasicGameObject* object : objects) {
        CMountain* mountain = dynamic_cast<CMountain*>(object);
        if (found == nullptr && mountain != nullptr && !mountain->IsDestroyed()) {
            found = mountain;
            found->AddRef();
        }
    }
    ReleaseAll(objects);
    return found;
}

// To be called after the map has the new environment: the shard exchange reads it back from the
// map.
void CWorld::RefreshTileObjectsForEnvironment(int32_t x, int32_t y)
{
    CSectorMapper* mapper = MapperOf(false);
    if (mapper == nullptr || MapData == nullptr || !IsTileOnMap(x, y)) {
        return;
    }
    std::vector<CBasicGameObject*> forests = CollectAtTile(mapper, x, y, GAME_OBJECT_KIND_FOREST);
    for (CBasicGameObject* object : forests) {
        if (CForest* forest = dynamic_cast<CForest*>(object)) {
            forest->OnTileEnvironmentChanged();
        }
    }
    ReleaseAll(forests);
    ExchangeShardForEnvironment(x, y, MapData->GetTileEnvironment(uint32_t(x), uint32_t(y)));
}

// Acts only on tiles whose terrain is still forest. A null type keeps each forest's present type.
// With rebuild the forests are built anew; otherwise just their look is updated.
void CWorld::RefreshForestsAtTile(int32_t x, int32_t y, bool rebuild, CForestType* type)
{
    CSectorMapper* mapper = MapperOf(false);
    if (mapper == nullptr || MapData == nullptr || !IsTileOnMap(x, y) ||
        MapData->GetTileTerrainCategory(x, y) != TERRAIN_CATEGORY_FOREST) {
        return;
    }
    std::vector<CBasicGameObject*> objects = CollectAtTile(mapper, x, y, GAME_OBJECT_KIND_FOREST);
    for (CBasicGameObject* object : objects) {
        CForest* forest = dynamic_cast<CForest*>(object);
        if (forest != nullptr && type != nullptr) {
            // Set before the request below, so the new type is in place when the forest is
            // refreshed.
            forest->SetForestType(type);
        }
        if (rebuild) {
            object->RequestRebuild(true);
        } else {
            object->RequestLookUpdate(true);
        }
    }
    ReleaseAll(objects);
}

// The world's and the battle map's forests are separate lists under the same lock.
int32_t CWorld::CountForests(bool tactical) const
{
    return CountLive(tactical ? TacticalForests : Forests, ForestLock);
}

// Counts through the world mapper, so a swamp that is not registered is left out, and without a
// mapper the count is 0.
int32_t CWorld::CountSwamps() const
{
    CSectorMapper* mapper = MapperOf(false);
    if (mapper == nullptr) {
        return 0;
    }
    CLiveObjectCounter counter;
    mapper->ForEachObjectOfKind(GAME_OBJECT_KIND_SWAMP, &counter);
    return counter.m_Count;
}

int32_t CWorld::CountMountains() const
{
    return CountLive(Mountains, MountainLock);
}

int32_t CWorld::CountRiverObjects() const
{
    return CountLive(RiverObjects, RiverObjectLock);
}
