// The world's side of map stamps: capturing a selection of the world map
// into a stamp, and placing a stamp onto the world map.
#include "game/World/World.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ObjectKindOrdering.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Map/MapData.h"
#include "game/Map/MapRiverData.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapTileInfo.h"
#include "game/Map/TileModGameModifier.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Lighter kinds first; at equal weight a named improvement before an
// unnamed one, else the smaller x. Equal entries keep their order.
bool ComesBeforeInStamp(const ObjectKindWeights& weights, const CGameObjectCreationParams* a,
                        const CGameObjectCreationParams* b)
{
    // A type name that matches no known kind gets UINT32_MAX, which keeps the index inside the
    // weight table and sorts the object behind every kind of smaller weight.
    const auto weightOf = [&](const CGameObjectCreationParams* object) {
        const int32_t kind = GetGameObjectKindByName(object->GetObjectType());
        return kind >= 0 && kind < GAME_OBJECT_KIND_COUNT ? weights[size_t(kind)] : UINT32_MAX;
    };
    const uint32_t weightA = weightOf(a);
    const uint32_t weightB = weightOf(b);
    if (weightA != weightB) {
        return weightA < weightB;
    }
    const bool improvements = GetGameObjectKindByName(a->GetObjectType()) == GAME_OBJECT_KIND_IMPROVEMENT &&
                              GetGameObjectKindByName(b->GetObjectType()) == GAME_OBJECT_KIND_IMPROVEMENT;
    const bool namedA = a->GetDisplayName()[0] != '\0';
    const bool namedB = b->GetDisplayName()[0] != '\0';
    // Names decide only when both are improvements and just one is named; two named ones fall
    // through to the x comparison.
    if (improvements && namedA != namedB) {
        return namedA;
    }
    return a->GetPosition().x < b->GetPosition().x;
}

// The modifier instance an editor tile-modifier kind stands for, added to
// the tile copy.
void AddTileModifier(CMapTileInfo& tile, int32_t kind)
{
    // This function owns one reference to the modifier and one to the instance and releases both,
    // so the tile has to hold its own reference to the instance. A kind without a modifier leaves
    // the tile unchanged.
    COrvaneGameModifier* modifier = CreateTileModGameModifier(kind);
    if (modifier == nullptr) {
        return;
    }
    if (COrvaneGameModifierInstance* instance = CreateGameModifierInstance(modifier)) {
        tile.AddModifier(instance);
        instance->Release();
    }
    modifier->Release();
}
} // namespace

// Builds the stamp's contents from copies of the selected tiles, the given objects, the rivers
// touched and the start locations inside, all shifted so that the smallest x and y become 0.
// Returns 1 when the stamp accepts them and 0 otherwise.
int32_t CWorld::CaptureMapStamp(CMapStamp* stamp, const std::vector<CGridPoint>& selection,
                                const std::vector<CGameObjectCreationParams*>& objects,
                                const std::vector<std::pair<CGridPoint, int32_t>>& tileModifiers)
{
    if (stamp == nullptr || MapData == nullptr || selection.empty()) {
        return 0;
    }
    const int32_t width = int32_t(MapData->GetWidth());
    const int32_t height = int32_t(MapData->GetHeight());
    std::vector<CGridPoint> tiles = selection;
    // Sorting brings duplicates together for std::unique, and the binary search over start
    // locations further down relies on the same GridPointLess order.
    std::sort(tiles.begin(), tiles.end(), GridPointLess);
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    // Tiles off the map go before any cast to uint32_t, where -1 would turn into a huge
    // coordinate. remove_if keeps the sorted order.
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(),
                               [&](const CGridPoint& tile) {
                                   return tile.m_X < 0 || tile.m_Y < 0 || tile.m_X >= width || tile.m_Y >= height;
                               }),
                tiles.end());
    if (tiles.empty()) {
        return 0;
    }
    // The bounding box of the kept tiles: (4,7) and (6,5) give a minimum of (4,5) and a maximum of
    // (6,7), so a 3 by 3 stamp even though only two tiles are filled.
    int32_t minX = tiles.front().m_X;
    int32_t minY = tiles.front().m_Y;
    int32_t maxX = minX;
    int32_t maxY = minY;
    for (const CGridPoint& tile : tiles) {
        minX = std::min(minX, tile.m_X);
        minY = std::min(minY, tile.m_Y);
        maxX = std::max(maxX, tile.m_X);
        maxY = std::max(maxY, tile.m_Y);
    }

    std::vector<SmartPtr<CMapTileInfo>> copies;
    std::vector<int32_t> riverIds;
    for (const CGridPoint& tile : tiles) {
        const CMapTileInfo* source = MapData->PeekTile(uint32_t(tile.m_X), uint32_t(tile.m_Y));
        if (source == nullptr) {
            continue;
        }
        // Modifiers and local coordinates are written to a copy, so the live map tile keeps its
        // own.
        SmartPtr<CMapTileInfo> copy(new CMapTileInfo(*source));
        if (MapData->TileHasRiver(uint32_t(tile.m_X), uint32_t(tile.m_Y)) != 0) {
            const int32_t riverId = MapData->GetTileRiverID(uint32_t(tile.m_X), uint32_t(tile.m_Y));
            // A river crossing several selected tiles is listed once, in the order it is first
            // met.
            if (std::find(riverIds.begin(), riverIds.end(), riverId) == riverIds.end()) {
                riverIds.push_back(riverId);
            }
        }
        // The whole list is searched, so a tile named by several entries receives a modifier for
        // each; entries outside the selection match nothing.
        for (const std::pair<CGridPoint, int32_t>& entry : tileModifiers) {
            if (entry.first == tile) {
                AddTileModifier(*copy, entry.second);
            }
        }
        // With a minimum of (4,5), tile (6,5) becomes local (2,0).
        copy->SetLocalX(tile.m_X - minX);
        copy->SetLocalY(tile.m_Y - minY);
        copies.push_back(copy);
    }

    std::vector<CGameObjectCreationParams*> stampObjects;
    if (!objects.empty()) {
        // Without a sector mapper the origin stays zero and the objects keep their world
        // positions.
        SMapPosition origin{};
        if (CSectorMapper* mapper = GetWorldSectorMapper()) {
            origin = mapper->GetTilePosition(minX, minY, false);
        }
        for (CGameObjectCreationParams* object : objects) {
            if (object == nullptr) {
                continue;
            }
            if (GetGameObjectKindByName(object->GetObjectType()) == GAME_OBJECT_KIND_WILDLANDS_TILE) {
                stamp->SetKind(CMapStamp::KIND_WILDLANDS, object->GetDataTypeName());
            }
            // The caller's own objects are moved, not copies. After the call their positions are
            // relative to the stamp's corner, so passing the same objects again would subtract the
            // origin a second time.
            SDefVector3 position = object->GetPosition();
            position.x -= origin.x;
            position.y -= origin.y;
            position.z -= origin.z;
            object->SetPosition(position);
            stampObjects.push_back(object);
        }
        ObjectKindWeights weights{};
        InitObjectKindWeights(weights);
        // All positions have been shifted by the same origin, so the comparison by x gives the
        // same order as on the map. The stable sort keeps the caller's order for equal entries.
        std::stable_sort(stampObjects.begin(), stampObjects.end(),
                         [&](const CGameObjectCreationParams* a, const CGameObjectCreationParams* b) {
                             return ComesBeforeInStamp(weights, a, b);
                         });
    }

    std::vector<SmartPtr<CMapRiverData>> rivers;
    for (int32_t riverId : riverIds) {
        const CMapRiverData* source = MapData->FindRiver(riverId);
        if (source == nullptr) {
            continue;
        }
        SmartPtr<CMapRiverData> river(new CMapRiverData());
        river->SetRiverID(source->GetRiverID());
        river->SetEnvironment(source->GetEnvironment());
        for (const SRiverTile& point : source->GetTiles()) {
            // The whole river is taken, including points outside the selection, so local
            // coordinates may be negative or beyond the stamp's size: x 2 with minX 4 gives -2.
            // Casting to a signed type first allows that.
            river->AddTile(int32_t(point.m_X) - minX, int32_t(point.m_Y) - minY);
        }
        rivers.push_back(river);
    }

    std::vector<SMapStampStart> starts;
    for (int32_t i = 0; i < MapData->GetNumStartLocations(); ++i) {
        SMapStampStart start;
        int32_t x = -1;
        int32_t y = -1;
        // Only starts on a selected tile are kept; being inside the bounding box is not enough.
        // The -1 defaults can't match, since negative tiles were removed.
        if (MapData->GetStartLocation(uint32_t(i), x, y, &start.player, nullptr) != 0 &&
            std::binary_search(tiles.begin(), tiles.end(), CGridPoint(x, y), GridPointLess)) {
            start.x = x - minX;
            start.y = y - minY;
            starts.push_back(start);
        }
    }

    // These raw pointers are borrowed from the smart pointers above, which live until the function
    // returns. Whatever the stamp keeps for longer needs its own reference.
    std::vector<CMapTileInfo*> tilePointers;
    for (const SmartPtr<CMapTileInfo>& copy : copies) {
        tilePointers.push_back(copy.Get());
    }
    std::vector<CMapRiverData*> riverPointers;
    for (const SmartPtr<CMapRiverData>& river : rivers) {
        riverPointers.push_back(river.Get());
    }
    return stamp->SetContents(maxX - minX + 1, maxY - minY + 1, tilePointers, stampObjects, riverPointers, starts) !=
                   0
               ? 1
               : 0;
}

// Checks that stamp, map and sector mapper exist, returning 0 if one is missing, then leaves the
// placing to the stamp and passes its result back unchanged.
int32_t CWorld::PlaceMapStamp(CMapStamp* stamp, int32_t x, int32_t y, int32_t mode, float rotation,
                              std::vector<uint32_t>* placed)
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (stamp == nullptr || MapData == nullptr || mapper == nullptr) {
        return 0;
    }
    return stamp->PlaceOnMap(this, mapper, x, y, mode, rotation, placed, 0);
}
