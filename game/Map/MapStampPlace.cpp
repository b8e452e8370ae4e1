// Putting a map stamp on a map: the tile transform and the placement steps
// of CMapStamp.

#include "game/Map/MapStamp.h"

#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapRiverData.h"
#include "game/Map/MapStampPlacement.h"
#include "game/Map/MapStampPlacementSink.h"
#include "game/Map/MapTileInfo.h"
#include "game/World/World.h"
#include "game/World/WorldMapImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// A rotated coordinate to the nearest tile, halves away from zero, with a
// little slack so that 2.4999 from a rotation still lands on 3.
int32_t RoundStampCoordinate(float value)
{
    // The bias is 0.51 rather than 0.5: 2.4999 becomes 3.0099 and floors to 3, while 2.48 becomes
    // 2.99 and stays 2. The negative branch mirrors this, so -2.4999 gives -3.
    if (value >= 0.0f) {
        return int32_t(std::floor(value + 0.51f));
    }
    return int32_t(std::ceil(value - 0.51f));
}

int32_t StampChebyshevDistance(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

bool IsOnStampGrid(const CMapData& grid, const CGridPoint& point)
{
    // The signs are tested before the casts, since -1 as unsigned would turn into 4294967295.
    return point.m_X >= 0 && point.m_Y >= 0 && grid.IsValidTile(uint32_t(point.m_X), uint32_t(point.m_Y)) != 0;
}

// The whole part of a river point, -1 for one no tile has.
int32_t StampRiverCoordinate(float value)
{
    // Converting a NaN or an out-of-range float to int is undefined, so those values are caught
    // before the cast. What passes is cut, not rounded: 3.7 gives 3.
    if (!std::isfinite(value) || value < 0.0f || value >= 2147483647.0f) {
        return -1;
    }
    return int32_t(value);
}
IMapStampPlacementSink* g_MapStampPlacementSink = nullptr;
} // namespace

void SetMapStampPlacementSink(IMapStampPlacementSink* sink)
{
    g_MapStampPlacementSink = sink;
}

IMapStampPlacementSink* GetMapStampPlacementSink()
{
    return g_MapStampPlacementSink;
}

// Maps a stamp-local tile to a map tile in a fixed order: extra offset, rotation about the centre
// of the placement's area, centring, then the target. Tiles, rivers, start locations and ordinary
// objects all go through it, which keeps them aligned with each other. The result may lie off the
// map, so callers check it where that matters.
CGridPoint CMapStamp::TransformTilePosition(int32_t localX, int32_t localY, const CMapStampPlacement& placement)
{
    const CMapStamp* stamp = placement.GetStamp();
    const int32_t stampWidth = stamp != nullptr ? stamp->GetTileWidth() : 0;
    const int32_t stampHeight = stamp != nullptr ? stamp->GetTileHeight() : 0;
    int32_t x = localX + placement.GetExtraOffsetX();
    int32_t y = localY + placement.GetExtraOffsetY();
    // With centring, a non-zero extra offset says where the stamp's middle goes inside a larger
    // area. For area width 20, stamp width 4, offset 10 and target 50, local 2 becomes 12, then 10
    // here, then 0 after the final centring, and lands on 50.
    if (placement.IsCentred() != 0 && (placement.GetExtraOffsetX() != 0 || placement.GetExtraOffsetY() != 0)) {
        x -= stampWidth / 2;
        y -= stampHeight / 2;
    }
    const int32_t width = placement.GetWidth() != 0 ? placement.GetWidth() : stampWidth;
    const int32_t height = placement.GetHeight() != 0 ? placement.GetHeight() : stampHeight;
    const float rotation = placement.GetRotation();
    // Only an angle above 0 turns the point. For a 4 x 4 area and a quarter turn, local (1, 0) is
    // (-1, -2) from the centre, turns to (-2, 1) and ends at (0, 3).
    if (rotation > 0.0f) {
        // About the stamp's centre, as a rotation about the vertical axis
        // turns the ground plane.
        const float halfWidth = float(width) * 0.5f;
        const float halfHeight = float(height) * 0.5f;
        const float px = float(x) - halfWidth;
        const float pz = float(y) - halfHeight;
        const float c = std::cos(rotation);
        const float s = std::sin(rotation);
        x = RoundStampCoordinate(px * c + pz * s + halfWidth);
        y = RoundStampCoordinate(pz * c - px * s + halfHeight);
    }
    // Integer halves: a stamp 5 wide with target 10 covers 8 to 12, so local tile 2 sits on the
    // target.
    if (placement.IsCentred() != 0) {
        x -= width / 2;
        y -= height / 2;
    }
    return CGridPoint(x + placement.GetTargetX(), y + placement.GetTargetY());
}

CGridPoint CMapStamp::TransformPosition(int32_t targetX, int32_t targetY, int32_t centred, float rotation,
                                        int32_t localX, int32_t localY)
{
    const CMapStampPlacement placement(this, targetX, targetY, centred, rotation);
    return TransformTilePosition(localX, localY, placement);
}

// The placement lives only for this call, so its covered tiles and anchor are lost on return.
// Build one and call Place when they are needed afterwards.
int CMapStamp::PlaceOnMap(CWorld* world, CSectorMapper* mapper, int32_t x, int32_t y, int32_t centred,
                          float rotation, std::vector<uint32_t>* sectors, int32_t tactical)
{
    CMapStampPlacement placement(this, x, y, centred, rotation);
    return Place(world, mapper, placement, sectors, tactical);
}

// Writes the stamp's terrain first, then rivers, start locations and objects, because the later
// steps read the terrain that the earlier ones leave. Returns 0 before changing anything when an
// argument or grid is missing, the stamp has no tiles or the target is off the grid. Once past
// those checks it returns 1, even if parts of the stamp fall outside the map and are skipped.
int CMapStamp::Place(CWorld* world, CSectorMapper* mapper, CMapStampPlacement& placement,
                     std::vector<uint32_t>* sectors, int32_t tactical)
{
    if (world == nullptr || mapper == nullptr || m_Tiles.empty()) {
        return 0;
    }
    CMapData* grid = tactical != 0 ? world->TacticalMapData : world->MapData;
    if (grid == nullptr || !IsOnStampGrid(*grid, CGridPoint(placement.GetTargetX(), placement.GetTargetY()))) {
        return 0;
    }
    CWorldMapImage objects(*world);

    // A reference into the placement, so the tiles are recorded there directly. Tiles it already
    // holds are kept and merged with the new ones.
    std::vector<CGridPoint>& placed = placement.GetPlacedTiles();
    CGridPoint anchor;
    int32_t anchorDistance = 0;
    for (const SmartPtr<CMapTileInfo>& tile : m_Tiles) {
        const CGridPoint at = TransformTilePosition(tile->GetLocalX(), tile->GetLocalY(), placement);
        if (!IsOnStampGrid(*grid, at)) {
            continue;
        }
        placed.push_back(at);
        if (tile->GetTerrainCategory() == 0) {
            const int32_t distance =
                StampChebyshevDistance(at.m_X, at.m_Y, placement.GetTargetX(), placement.GetTargetY());
            // Strictly nearer, so on equal distances the tile that comes first in m_Tiles stays
            // the anchor. The category tested is the stamp tile's own, not the one the map had
            // there.
            if (anchor.IsUnset() || distance < anchorDistance) {
                anchor = at;
                anchorDistance = distance;
            }
        }
        if (tactical == 0) {
            objects.ClearWorldTile(at.m_X, at.m_Y, false);
        }
        // The old start location goes along with the old terrain; the stamp's own starts are added
        // after all tiles are down.
        grid->RemoveStartLocation(at.m_X, at.m_Y);
        grid->CopyTileFrom(uint32_t(at.m_X), uint32_t(at.m_Y), tile.Get());
        if (sectors != nullptr) {
            // One key per sector, x in the low 16 bits and y in the high 16: sector (3, 2) becomes
            // 0x00020003. The search below keeps each key once, also against keys the caller
            // passed in.
            const uint32_t sector = (uint32_t(mapper->GetSectorX(at.m_X)) & 0xFFFFu) |
                                    (uint32_t(mapper->GetSectorY(at.m_Y)) << 16);
            if (std::find(sectors->begin(), sectors->end(), sector) == sectors->end()) {
                sectors->push_back(sector);
            }
        }
    }
    placement.SetAnchor(anchor);
    // Rounding after a rotation can put two local tiles on the same map tile. unique drops only
    // neighbouring equals, so the sort has to come first.
    std::sort(placed.begin(), placed.end(), GridPointLess);
    placed.erase(std::unique(placed.begin(), placed.end()), placed.end());

    PlaceRivers(*grid, placement);
    grid->UpdateRivers();
    // Runs after the rivers, so a start location is judged on the finished terrain.
    if (tactical == 0) {
        PlaceStartLocations(*grid, placement);
    }
    PlaceObjects(objects, *mapper, placement);
    ++m_PlacedCount;
    return 1;
}

void CMapStamp::PlaceRivers(CMapData& grid, const CMapStampPlacement& placement) const
{
    // This reference is given back at the end of the function, so a return added in between would
    // leak it. If the type is not found, rivers are still recorded but the terrain under them
    // stays as it is.
    CTerrainType* riverType = FindTerrainType("River");
    for (const SmartPtr<CMapRiverData>& stampRiver : m_Rivers) {
        // All points are transformed and checked before the grid is touched, so a rejected river
        // leaves no ids or terrain behind.
        std::vector<CGridPoint> points;
        bool inside = true;
        for (const SRiverTile& point : stampRiver->GetTiles()) {
            const CGridPoint at = TransformTilePosition(StampRiverCoordinate(point.m_X),
                                                        StampRiverCoordinate(point.m_Y), placement);
            if (!IsOnStampGrid(grid, at)) {
                inside = false;
                break;
            }
            points.push_back(at);
        }
        // A river cut by the map's edge would end nowhere: it is left out
        // whole, and the rest of the stamp goes on.
        if (!inside) {
            continue;
        }
        SmartPtr<CMapRiverData> river(new CMapRiverData());
        // The river gets a fresh id from this grid, as the same stamp can be placed more than once
        // and each copy needs its own.
        river->SetRiverID(grid.GetNextRiverID());
        river->SetEnvironment(stampRiver->GetEnvironment());
        for (const CGridPoint& at : points) {
            river->AddTile(at.m_X, at.m_Y);
        }
        for (const CGridPoint& at : points) {
            const uint32_t x = uint32_t(at.m_X);
            const uint32_t y = uint32_t(at.m_Y);
            grid.SetTileRiverID(x, y, river->GetRiverID());
            const CTerrainType* current = grid.PeekTile(x, y)->PeekTerrainType();
            // Water next to something other than water keeps its terrain and gets just the river
            // id; other tiles not yet of the river type are converted.
            const bool waterAtShore =
                grid.GetTileTerrainCategory(at.m_X, at.m_Y) == 1 && grid.HasNonWaterNeighbour(x, y, 1) != 0;
            if (riverType != nullptr && current != riverType && !waterAtShore) {
                grid.ApplyTerrainTypeToTile(x, y, riverType, 0, nullptr);
            }
        }
        // The grid takes its own reference; its next id moves past this one.
        river->AddRef();
        // The extra reference is meant for the grid. When AddRiver refuses, it is dropped here,
        // and the SmartPtr then frees the river at the end of the pass.
        if (grid.AddRiver(river.Get()) == 0) {
            river->Release();
        }
    }
    if (riverType != nullptr) {
        riverType->Release();
    }
}

void CMapStamp::PlaceStartLocations(CMapData& grid, const CMapStampPlacement& placement) const
{
    for (const SMapStampStart& start : m_Starts) {
        const CGridPoint at = TransformTilePosition(start.x, start.y, placement);
        // The grid test must come first, because the other two are asked about a tile that exists.
        // A start that fails is logged and skipped, and the remaining ones are still placed.
        if (!IsOnStampGrid(grid, at) ||
            grid.IsTileSuitableForStartingLocation(uint32_t(at.m_X), uint32_t(at.m_Y)) == 0 ||
            grid.IsShoreTile(at.m_X, at.m_Y, nullptr) != 0) {
            EchoDebugMessage("Stamp %s has starting location on invalid terrain local tile %u,%u", GetInternalName(),
                             uint32_t(start.x), uint32_t(start.y));
            continue;
        }
        // An installed sink takes the start instead of the map data, and it sees only starts that
        // passed the checks above.
        if (IMapStampPlacementSink* sink = GetMapStampPlacementSink()) {
            sink->PlaceStampStart(at.m_X, at.m_Y, start.player);
            continue;
        }
        grid.AddStartLocation(uint32_t(at.m_X), uint32_t(at.m_Y), start.player, 1, 0, 0);
    }
}

// Each object goes either to the installed sink or to the world, never to both. The sink receives
// the creation parameters and a point but not the placement's rotation, which only the world calls
// are given.
void CMapStamp::PlaceObjects(CWorldMapImage& objects, const CSectorMapper& mapper,
                             const CMapStampPlacement& placement) const
{
    IMapStampPlacementSink* sink = GetMapStampPlacementSink();
    for (const SmartPtr<CGameObjectCreationParams>& object : m_Objects) {
        if (GetGameObjectKindByName(object->GetObjectType()) == GAME_OBJECT_KIND_WILDLANDS_TILE) {
            // A wildlands area is laid out from the stamp's target, not
            // from the object's own tile.
            if (sink != nullptr) {
                const float target[3] = {float(mapper.TileXToWorld(placement.GetTargetX(), false)),
                                         float(mapper.TileYToWorld(placement.GetTargetY(), false)), 0.0f};
                sink->PlaceStampObject(*object, target);
                continue;
            }
            objects.CreateWildlands(object->GetDataTypeName(), placement.GetTargetX(), placement.GetTargetY(),
                                    placement.GetRotation());
            continue;
        }
        // The object keeps its offset inside its tile while the tile moves.
        const SDefVector3& position = object->GetPosition();
        // Splits the position into a tile and a remainder, since the transform works on whole
        // tiles. If tile 4 starts at 40 and the object is at 43, the remainder is 3; a move to a
        // tile starting at 90 puts it at 93. The remainder itself is not rotated.
        const int32_t tileX = mapper.PositionToTileX(position.x);
        const int32_t tileY = mapper.PositionToTileY(position.y);
        const float offsetX = position.x - float(mapper.TileXToWorld(tileX, false));
        const float offsetY = position.y - float(mapper.TileYToWorld(tileY, false));
        const CGridPoint at = TransformTilePosition(tileX, tileY, placement);
        if (sink != nullptr) {
            const float point[3] = {float(mapper.TileXToWorld(at.m_X, false)) + offsetX,
                                    float(mapper.TileYToWorld(at.m_Y, false)) + offsetY, position.z};
            sink->PlaceStampObject(*object, point);
            continue;
        }
        objects.CreateObjectFromParams(*object, float(mapper.TileXToWorld(at.m_X, false)) + offsetX,
                                       float(mapper.TileYToWorld(at.m_Y, false)) + offsetY, position.z,
                                       placement.GetRotation());
    }
}
