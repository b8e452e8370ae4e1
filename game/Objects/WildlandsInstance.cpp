/*
 * Turns a type's map stamp into a grid of tile objects and tracks the map objects on them and the
 * wildlands player's claim to their land. BuildFromStamp fills the grid, which owns the tiles,
 * then derives m_Tiles from it; collecting objects, claiming territory, reserving and containment
 * tests walk that list, so they find no tiles until the area is laid out. Objects enter singly
 * through AddObject, or together through RecollectObjects, which first drops those held before.
 * The type, world and sector mapper can each be null, and the code tests for that where it depends
 * on them.
 */
#include "game/Objects/WildlandsInstance.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/GridPoint.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/SectorMapper.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/WildlandsType.h"
#include "game/Map/MapData.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Map/MapStampPlacement.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsTileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"

#include <algorithm>
#include <cfloat>

SWildlandsRecord::~SWildlandsRecord()
{
    // Each entry carries one reference. Whoever takes over a tile's reference must also take the
    // tile out of this vector, or it would be given back a second time here.
    for (CWildlandsTileObject* tile : tiles) {
        tile->Release();
    }
}

CWildlandsInstance::CWildlandsInstance() = default;

// The bounding box starts as the single origin tile and grows only when tiles are made. An area
// without tiles therefore has a box, yet ContainsTile answers 0 for the origin too.
CWildlandsInstance::CWildlandsInstance(CWildlandsType* type, int32_t originX, int32_t originY, int32_t areaID)
    : m_OriginX(originX),
      m_OriginY(originY),
      m_MinX(originX),
      m_MaxX(originX),
      m_MinY(originY),
      m_MaxY(originY),
      m_AreaID(areaID)
{
    SetType(type);
}

CWildlandsInstance::~CWildlandsInstance()
{
    // Tiles go first because they must leave the world as well as be released; the type's
    // reference is given back last.
    ReleaseTiles();
    ReleaseObjects();
    SetType(nullptr);
}

void CWildlandsInstance::SetType(CWildlandsType* type)
{
    // The new type is referenced before the old one is released, so setting the type already held
    // cannot drop its last reference in between.
    if (type != nullptr) {
        type->AddRef();
    }
    CWildlandsType* previous = m_Type;
    m_Type = type;
    if (previous != nullptr) {
        previous->Release();
    }
    // Kept as a hash so that TestCondition can compare it with each unit type's name hash without
    // handling strings. It must change with the type, so m_Type is set only here.
    m_GuardianHash = type != nullptr ? HashName(type->GetGuardianUnitType().c_str()) : 0;
}

void CWildlandsInstance::ReleaseObjects()
{
    std::vector<CBasicGameObject*> objects;
    // The member is emptied before the first Release. Should a release lead back to this area, it
    // finds an empty list, not pointers that are already given back.
    objects.swap(m_Objects);
    for (CBasicGameObject* object : objects) {
        object->Release();
    }
}

void CWildlandsInstance::ReleaseTiles()
{
    // This list only borrows from the grid, so it is cleared before the tiles it points to can
    // disappear.
    m_Tiles.clear();
    std::vector<CWildlandsTileObject*> grid;
    grid.swap(m_Grid);
    for (CWildlandsTileObject* tile : grid) {
        if (tile != nullptr) {
            // Leaving the world comes before Release, while the grid's reference still keeps the
            // tile alive.
            tile->RemoveFromWorld();
            tile->Release();
        }
    }
}

void CWildlandsInstance::AllocateGrid(int32_t rows, int32_t columns)
{
    // A second layout starts here by dropping the tiles of the first. Both sides are widened to
    // size_t before multiplying, so the cell count is not computed in 32-bit int.
    ReleaseTiles();
    m_Rows = rows;
    m_Columns = columns;
    m_Grid.assign(size_t(rows) * size_t(columns), nullptr);
}

CWildlandsTileObject* CWildlandsInstance::GetGridTile(int32_t row, int32_t column) const
{
    if (row < 0 || column < 0 || row >= m_Rows || column >= m_Columns) {
        return nullptr;
    }
    // Row major: with 3 columns, row 2, column 1 is cell 2 * 3 + 1 = 7. The range test above
    // matters because a column of 3 would otherwise read the first cell of the next row.
    return m_Grid[size_t(row) * size_t(m_Columns) + size_t(column)];
}

// Puts a tile that already exists into the world and the grid. The grid takes over the caller's
// reference, as there is no AddRef here, and the cell is not range-checked, so it must lie inside
// the allocated grid and be free.
void CWildlandsInstance::FileTile(CWildlandsTileObject* tile)
{
    tile->SetAreaID(m_AreaID);
    tile->SetSectorMapper(GetWorldSectorMapper());
    tile->SetRegistered(true);
    // Comes after the mapper and the registered flag are set, since the notice concerns a tile
    // that already has both.
    tile->NotifyMapperMoved();
    m_Grid[size_t(tile->GetGridX()) * size_t(m_Columns) + size_t(tile->GetGridY())] = tile;
}

int32_t CWildlandsInstance::BuildFromStamp(int32_t centred, float rotation, bool applyStamp)
{
    CWorld* world = GetWorld();
    if (m_Type == nullptr || world == nullptr) {
        return 0;
    }
    CMapStamp* stamp = FindMapStampByName(m_Type->GetStamp().c_str());
    if (stamp == nullptr) {
        EchoDebugMessage("WARNING: Wildlands %s: no map stamp '%s'; the area has no tiles", m_Type->GetInternalName(),
                         m_Type->GetStamp().c_str());
        return 0;
    }
    const int32_t rows = stamp->GetTileWidth();
    const int32_t columns = stamp->GetTileHeight();
    // Checked before anything is placed or allocated, so a refused stamp leaves the map and the
    // area's present tiles as they were. Sides of 1 to 256 pass; 0 or 257 do not.
    if (rows <= 0 || columns <= 0 || rows > MAX_GRID_SIDE || columns > MAX_GRID_SIDE) {
        EchoDebugMessage("WARNING: Wildlands %s: stamp '%s' of %d x %d tiles is outside 1..%d; the area has no tiles",
                         m_Type->GetInternalName(), stamp->GetInternalName(), int(rows), int(columns),
                         int(MAX_GRID_SIDE));
        stamp->Release();
        return 0;
    }
    CMapStampPlacement placement(stamp, m_OriginX, m_OriginY, centred, rotation);
    CSectorMapper* mapper = GetWorldSectorMapper();
    // Placing first: a placed stamp clears the objects of its tiles, which
    // must not take the area's own tile objects with them.
    if (applyStamp && mapper != nullptr) {
        stamp->Place(world, mapper, placement, nullptr, 0);
    }
    // Counts the stamp's entries, including those skipped below, so it can exceed the returned
    // number of tiles made.
    m_TileCount = int32_t(stamp->GetTileCount());
    AllocateGrid(rows, columns);
    // The box restarts at the origin, not at the first tile, so it covers the origin even when no
    // stamp tile lands there.
    m_MinX = m_MaxX = m_OriginX;
    m_MinY = m_MaxY = m_OriginY;
    int32_t made = 0;
    for (size_t index = 0; index < stamp->GetTileCount(); ++index) {
        const CMapTileInfo* info = stamp->GetTile(index);
        if (info == nullptr) {
            continue;
        }
        const int32_t localX = info->GetLocalX();
        const int32_t localY = info->GetLocalY();
        // The bounds are tested here, although GetGridTile tests them too, because it answers null
        // both for a free cell and for one outside the grid. Of two stamp tiles on one cell, the
        // first is kept.
        if (localX < 0 || localY < 0 || localX >= rows || localY >= columns || GetGridTile(localX, localY) != nullptr) {
            EchoDebugMessage("WARNING: Wildlands %s: stamp tile %d,%d lies outside its %d x %d grid or twice on a "
                             "cell; skipped",
                             m_Type->GetInternalName(), int(localX), int(localY), int(rows), int(columns));
            continue;
        }
        const CGridPoint at = CMapStamp::TransformTilePosition(localX, localY, placement);
        // Negative positions are caught before the casts, which would turn -1 into 4294967295.
        // Without map data the test is left out and the tile is made.
        if (world->MapData != nullptr &&
            (at.m_X < 0 || at.m_Y < 0 || world->MapData->IsValidTile(uint32_t(at.m_X), uint32_t(at.m_Y)) == 0)) {
            EchoDebugMessage("WARNING: Wildlands %s: stamp tile %d,%d falls off the map at %d,%d; skipped",
                             m_Type->GetInternalName(), int(localX), int(localY), int(at.m_X), int(at.m_Y));
            continue;
        }
        m_MinX = std::min(m_MinX, at.m_X);
        m_MaxX = std::max(m_MaxX, at.m_X);
        m_MinY = std::min(m_MinY, at.m_Y);
        m_MaxY = std::max(m_MaxY, at.m_Y);
        auto* tile = new CWildlandsTileObject(localX, localY);
        // This is the reference the grid holds; ReleaseTiles gives it back.
        tile->AddRef();
        tile->SetAreaID(m_AreaID);
        tile->SetSectorMapper(mapper);
        tile->SetTilePosition(at.m_X, at.m_Y, 0.0f, 0.0f, false);
        tile->SetRegistered(true);
        m_Grid[size_t(localX) * size_t(columns) + size_t(localY)] = tile;
        ++made;
    }
    // The list is built from the grid afterwards, so its order is row by row whatever the order in
    // the stamp. Clear draws random terrain in this order.
    for (CWildlandsTileObject* tile : m_Grid) {
        if (tile != nullptr) {
            m_Tiles.push_back(tile);
        }
    }
    stamp->Release();
    return made;
}

bool CWildlandsInstance::IsCreatureCondition() const
{
    const int32_t condition = GetConquerCondition();
    return condition == CWildlandsType::CONQUER_DEFEAT_GUARDIAN ||
           condition == CWildlandsType::CONQUER_DEFEAT_ALL_CREATURES;
}

void CWildlandsInstance::AddObject(CBasicGameObject* object)
{
    // An encounter's army is registered where it is made and again where
    // its event is applied: held once.
    if (object == nullptr || std::find(m_Objects.begin(), m_Objects.end(), object) != m_Objects.end()) {
        return;
    }
    // The area's id is written only under the two conditions that concern creatures; under the
    // others a unit's key is left untouched.
    if (IsCreatureCondition() && object->GetKind() == GAME_OBJECT_KIND_UNIT) {
        if (auto* unit = dynamic_cast<CUnit*>(object)) {
            unit->SetWildlandsKey(m_AreaID);
        }
    }
    object->AddRef();
    m_Objects.push_back(object);
}

void CWildlandsInstance::RecollectObjects()
{
    // Starts from nothing, so an object that has left the area's tiles drops out. When there is no
    // mapper or world the list stays empty.
    ReleaseObjects();
    CSectorMapper* mapper = GetWorldSectorMapper();
    const CWorld* world = GetWorld();
    if (mapper == nullptr || world == nullptr) {
        return;
    }
    static const std::vector<int32_t> KINDS = {
        GAME_OBJECT_KIND_ANY,           GAME_OBJECT_KIND_GENERIC,        GAME_OBJECT_KIND_IMPROVEMENT,
        GAME_OBJECT_KIND_GOODIE_HUT,    GAME_OBJECT_KIND_DUNGEON,        GAME_OBJECT_KIND_QUEST_LOCATION,
        GAME_OBJECT_KIND_ORVANE_SHARD,  GAME_OBJECT_KIND_RESOURCE_HOARD, GAME_OBJECT_KIND_TACTICAL_UNIT};
    for (CWildlandsTileObject* tile : m_Tiles) {
        const int32_t x = tile->GetTileX();
        const int32_t y = tile->GetTileY();
        // An index of -1 means there is no wildlands player yet, so no units are asked for.
        if (world->WildlandsPlayerIndex != -1) {
            mapper->CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_UNIT, m_Objects, world->WildlandsPlayerIndex);
        }
        // Kind 0 asks the mapper for every kind: only the listed kinds stay.
        std::vector<CBasicGameObject*> found;
        for (int32_t kind : KINDS) {
            if (kind != GAME_OBJECT_KIND_ANY) {
                mapper->CollectObjectsAtTile(x, y, kind, found);
            }
        }
        // Entries go in without an AddRef, unlike in AddObject, though ReleaseObjects later
        // releases each one. The balance relies on CollectObjectsAtTile handing out references.
        m_Objects.insert(m_Objects.end(), found.begin(), found.end());
    }
    if (IsCreatureCondition()) {
        for (CBasicGameObject* object : m_Objects) {
            if (auto* unit = dynamic_cast<CUnit*>(object)) {
                unit->SetWildlandsKey(m_AreaID);
            }
        }
    }
}

int32_t CWildlandsInstance::PurgeDestroyedObjects()
{
    int32_t removed = 0;
    auto kept = m_Objects.begin();
    // Closes the gaps in place: the write position never passes the read position. With A, a
    // destroyed B and C, the vector becomes A, C, C, and the erase below cuts the leftover last
    // entry, which carries no reference of its own.
    for (CBasicGameObject* object : m_Objects) {
        if (object->IsDestroyed()) {
            object->Release();
            ++removed;
        } else {
            *kept++ = object;
        }
    }
    m_Objects.erase(kept, m_Objects.end());
    return removed;
}

void CWildlandsInstance::ApplyTerritory(int32_t withdraw)
{
    // Clear gives up the claim itself when the area is conquered, so there is nothing left to
    // claim or withdraw.
    if (m_Conquered != 0) {
        return;
    }
    // The amounts are absolute: only a claim made is given up, and a claim
    // is made once, so the two always cancel on the territory grid.
    if ((withdraw == 0) == (m_TerritoryClaims > 0)) {
        return;
    }
    CSectorMapper* mapper = GetWorldSectorMapper();
    const CWorld* world = GetWorld();
    // Areas laid out from a map file come before the players: the claim
    // waits for the wildlands player.
    if (mapper == nullptr || world == nullptr || world->WildlandsPlayerIndex == -1) {
        return;
    }
    std::vector<CGridPoint> tiles;
    for (CWildlandsTileObject* tile : m_Tiles) {
        // Ownership is set when withdrawing as well, so giving up the claim does not clear the
        // tiles' owner.
        if (tile->GetOwner() != world->WildlandsPlayerIndex) {
            tile->SetOwner(world->WildlandsPlayerIndex);
        }
        tiles.emplace_back(tile->GetTileX(), tile->GetTileY());
    }
    mapper->AddTerritoryInfluenceTiles(tiles, world->WildlandsPlayerIndex, CLAIM_INFLUENCE_KIND,
                                       withdraw == 0 ? FLT_MAX : -FLT_MAX);
    // Recorded only after the influence is applied; the early returns above leave the state
    // unchanged, so a later call can still make the claim.
    m_TerritoryClaims = withdraw == 0 ? 1 : 0;
}

void CWildlandsInstance::ReserveTiles(int32_t radius) const
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    for (const CWildlandsTileObject* tile : m_Tiles) {
        mapper->ReserveTiles(tile->GetTileX(), tile->GetTileY(), radius);
    }
}

int32_t CWildlandsInstance::ContainsTile(int32_t x, int32_t y) const
{
    // The box is a cheap rejection. The walk is still needed, because a box around a turned or
    // irregular stamp also covers tiles that are not part of the area.
    if (x < m_MinX || x > m_MaxX || y < m_MinY || y > m_MaxY) {
        return 0;
    }
    for (const CWildlandsTileObject* tile : m_Tiles) {
        if (tile->GetTileX() == x && tile->GetTileY() == y) {
            return 1;
        }
    }
    return 0;
}

int32_t CWildlandsInstance::HasVisitor(int32_t playerIndex) const
{
    return std::find(m_Visitors.begin(), m_Visitors.end(), playerIndex) != m_Visitors.end() ? 1 : 0;
}

void CWildlandsInstance::AddVisitor(int32_t playerIndex)
{
    if (HasVisitor(playerIndex) == 0) {
        m_Visitors.push_back(playerIndex);
    }
}

int32_t CWildlandsInstance::GetConquerCondition() const
{
    // Without a type this gives CONQUER_NONE, which reaches the default branch of TestCondition
    // and never holds.
    return m_Type != nullptr ? m_Type->GetConquerCondition() : CWildlandsType::CONQUER_NONE;
}

CMiniCutSceneData* CWildlandsInstance::GetMiniCutScene() const
{
    return m_Type != nullptr ? m_Type->GetMiniCutScene() : nullptr;
}

const char* CWildlandsInstance::GetConquerConditionDescription() const
{
    return m_Type != nullptr ? m_Type->GetConquerConditionDescription().c_str() : nullptr;
}

const char* CWildlandsInstance::GetImage() const
{
    return m_Type != nullptr ? m_Type->GetImage().c_str() : nullptr;
}

const char* CWildlandsInstance::GetTacticalMap() const
{
    return m_Type != nullptr ? m_Type->GetTacticalMap().c_str() : nullptr;
}

void CWildlandsInstance::GetBounds(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const
{
    minX = m_MinX;
    minY = m_MinY;
    maxX = m_MaxX;
    maxY = m_MaxY;
}

// Keeps a pointer to the caller's list, not a copy, so the list must outlive the iterator.
void CWildlandsIterator::Init(const std::list<CWildlandsInstance*>& areas)
{
    m_List = &areas;
    m_Current = areas.begin();
}

CWildlandsInstance* CWildlandsIterator::Next()
{
    // Also covers an iterator that was never given a list: IsAtEnd tests the list pointer before
    // it touches m_Current.
    if (IsAtEnd()) {
        return nullptr;
    }
    // The cursor moves on before the area is returned, so the caller may take that area off the
    // std::list without breaking the walk. Removing the following one would invalidate the cursor.
    return *m_Current++;
}
