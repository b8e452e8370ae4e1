// The city's build mode: the construction grid's decals over the plots of
// the type being placed (through the scene sink), the plot nearest a point
// of the map, the marks of placements refused for another city, and the
// graphic-state marks of the city's buildings.
#include "game/City/City.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TileFootprint.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvaneShell.h"
#include "game/World/World.h"
#include "platform/os/HResult.h"

#include <string>

namespace
{
constexpr const char* GRID_TEXTURE = "Gfx\\ConstructionGridTile_Transparent.png";
constexpr const char* GRID_CLOTH_MAP_TEXTURE = "Gfx\\ConstructionGridTile_Transparent_ClothMap.png";
constexpr float GRID_BASIC_MODE_LIFT = 30.5f;
// It is compared with squared distances, so a lot about 3162 world units or more from the point is
// not picked.
constexpr float GRID_NO_DISTANCE = 9999999.0f;
constexpr int32_t GRID_FOREST_CATEGORY = 3;

// The centre of the quarters of a mask on a tile, in world units: quarter 8
// is the top left, 4 the top right, 2 the bottom right, 1 the bottom left.
void GridQuarterCentre(const CSectorMapper& mapper, int32_t column, int32_t row, uint32_t mask, float& sumX,
                       float& sumY, int32_t& count)
{
    // The tile's left and top edges are the base here, and quarter centres lie one or three
    // quarter-widths in. On a tile 40 wide, dx 1 gives left + 10 and dx 3 gives left + 30.
    const float left = float(mapper.TileXToWorld(column, false));
    const float top = float(mapper.TileYToWorld(row, false));
    const float quarterW = float(mapper.GetTileWidth()) * 0.25f;
    const float quarterH = float(mapper.GetTileHeight()) * 0.25f;
    const struct
    {
        uint32_t bit;
        float dx;
        float dy;
    } quarters[] = {{8, 1, 1}, {4, 3, 1}, {2, 3, 3}, {1, 1, 3}};
    for (const auto& quarter : quarters) {
        if ((mask & quarter.bit) != 0) {
            // Sums are added up, not averaged, so a caller can run through several tiles and
            // divide once by the count. Mask 12 adds dx 1 and 3 with dy 1 twice: the mean is
            // halfway across and a quarter of the way down. A mask without any of the four bits
            // leaves the sums and the count alone.
            sumX += left + quarter.dx * quarterW;
            sumY += top + quarter.dy * quarterH;
            ++count;
        }
    }
}

// The centre of the place a footprint covers.
void GridFootprintCentre(const CSectorMapper& mapper, const CTileFootprint& footprint, float& x, float& y)
{
    // The mean is taken over covered quarters, not over tiles, so a tile covered whole weighs four
    // times one covered by a single quarter. A footprint that covers nothing yields 0, 0 instead
    // of a division by zero.
    float sumX = 0.0f;
    float sumY = 0.0f;
    int32_t count = 0;
    for (int32_t i = 0; i < footprint.GetNumTiles(); ++i) {
        GridQuarterCentre(mapper, footprint.GetTileX(i), footprint.GetTileY(i), footprint.GetQuarterData(i).m_Value,
                          sumX, sumY, count);
    }
    x = count > 0 ? sumX / float(count) : 0.0f;
    y = count > 0 ? sumY / float(count) : 0.0f;
}

// Uses up the list: the reference that came with each improvement is released right after its
// mark, so the pointers must not be used once this returns. The list may not hold nulls. The mark
// is a plain function pointer, which a lambda can become only if it captures nothing.
void GridMarkLayout(const std::vector<CImprovement*>& layout, void (*mark)(CImprovement&))
{
    for (CImprovement* improvement : layout) {
        mark(*improvement);
        improvement->Release();
    }
}
} // namespace

void CCity::EnterConstructionMode(CSceneNode* scene, const CImprovementType* type)
{
    // Set before the call because ShowConstructionGrid reads the mode while it goes through the
    // tiles.
    m_WallDisplayMode = WALL_DISPLAY_GRID;
    ShowConstructionGrid(scene, type, m_ClothMapMode);
}

void CCity::LeaveConstructionMode(CSceneNode* scene)
{
    m_WallDisplayMode = WALL_DISPLAY_NORMAL;
    // A null type makes the call clear the decals on both tile lists and create none.
    ShowConstructionGrid(scene, nullptr, m_ClothMapMode);
}

// Starts from nothing on every call: all decals go first, then each buildable tile gets one decal
// per lot on it. A null scene or a missing mapper returns before the clearing, so earlier decals
// stay. The lot lists are read as they stand and are not rebuilt here.
void CCity::ShowConstructionGrid(CSceneNode* scene, const CImprovementType* type, int32_t clothMap)
{
    if (scene == nullptr || GetWorldSectorMapper() == nullptr) {
        return;
    }
    const char* texture = clothMap != 0 ? GRID_CLOTH_MAP_TEXTURE : GRID_TEXTURE;
    {
        CRecursiveLockGuard hold(m_TileObjectLock);
        for (CCityTileObject* tile : m_TileObjects) {
            tile->ClearDecals();
        }
    }
    const int32_t subTiles = type != nullptr ? type->GetSubTileCount() : 0;
    CRecursiveLockGuard hold(m_BuildTileLock);
    for (CCityTileObject* tile : m_BuildTiles) {
        tile->ClearDecals();
        if (type == nullptr || !tile->IsBuildable()) {
            continue;
        }
        // Lots exist for one quarter or for four; for another sub-tile count the tiles are cleared
        // and get no decals.
        const std::vector<SCityLot>* lots = subTiles == 1 ? &m_SmallLots : subTiles == 4 ? &m_LargeLots : nullptr;
        if (lots != nullptr) {
            const int32_t c = tile->GetTileColumn();
            const int32_t r = tile->GetTileRow();
            // No early exit on a match, because several small lots can lie on one tile, told apart
            // by their masks.
            for (const SCityLot& lot : *lots) {
                if (lot.x == c && lot.y == r) {
                    // The cloth map flag also goes in as wholeTile, which moves the decal from
                    // slots 0 to 3 into slots 4 to 7.
                    CreateSubTileDecal(scene, tile, c, r, lot.subTileMask, texture, clothMap, 0);
                }
            }
        }
        tile->SetDecalsVisible(m_WallDisplayMode == WALL_DISPLAY_NORMAL);
    }
    UpdateWallDisplay(scene);
}

// Puts one decal at the mean centre of the quarters in the mask and stores it in a slot of the
// tile. Returns 0 on success and E_FAIL without a mapper, a tile or a node; ShowConstructionGrid
// ignores the result, so one failed decal does not stop the rest.
int32_t CCity::CreateSubTileDecal(CSceneNode* parent, CCityTileObject* tileObject, int32_t column, int32_t row,
                                  uint32_t mask, const char* texture, int32_t wholeTile, int32_t red)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || tileObject == nullptr) {
        return E_FAIL;
    }
    float x = 0.0f;
    float y = 0.0f;
    int32_t count = 0;
    GridQuarterCentre(*mapper, column, row, mask, x, y, count);
    // No quarter bit in the mask means there is nothing to average, so the decal takes the tile's
    // own position.
    if (count == 0) {
        x = float(mapper->TileXToWorld(column, true));
        y = float(mapper->TileYToWorld(row, true));
    } else {
        x /= float(count);
        y /= float(count);
    }
    const std::string name = "City_Decal_" + m_Name;
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_DECAL;
    request.name = name.c_str();
    request.resource = texture;
    ISceneSink& sink = GetSceneSink();
    CSceneNode* decal = sink.CreateNode(request);
    if (decal == nullptr) {
        EchoDebugMessage("ERROR (CCity): Failed to create sub-tile scene node.");
        return E_FAIL;
    }
    sink.SetNodeSize(decal, float(mapper->GetQuadrantWidth()), float(mapper->GetQuadrantHeight()));
    const float colour[4] = {red != 0 ? 0.9f : 0.0f, red != 0 ? 0.0f : 0.9f, 0.0f, 1.0f};
    sink.SetNodeColours(decal, colour, 1);
    const float height = IsBasicMode() ? GRID_BASIC_MODE_LIFT : 0.0f;
    float matrix[16];
    // The scene's second axis is height, so the map's y becomes the third coordinate.
    SetTranslationMatrix(matrix, x, height, y);
    sink.PlaceNode(decal, matrix);

    // The lowest quarter bit in the mask picks the slot: 1 gives 0, 2 gives 1, 4 gives 2, 8 gives
    // 3, and wholeTile adds 4. Mask 12 with wholeTile tests bit 4 before bit 8 and ends in slot 6.
    // Lots on one tile that start with different quarters therefore get different slots.
    int32_t place = wholeTile != 0 ? 4 : 0;
    if ((mask & 1u) == 0) {
        if ((mask & 2u) != 0) {
            place += 1;
        } else if ((mask & 4u) != 0) {
            place += 2;
        } else if ((mask & 8u) != 0) {
            place += 3;
        } else {
            place = 0;
        }
    }
    // The slot and the parent each take their own reference; the sink's
    // goes back once both hold it.
    tileObject->SetDecal(place, decal);
    sink.AttachNode(parent, decal);
    decal->Release();
    return 0;
}

// Fills placement with the lot nearest to the map point (x, z) and returns 1. On 0 the placement
// is untouched. Whether the type may really stand there is not checked here;
// FindImprovementPlacement asks that afterwards.
int32_t CCity::FindLotNearPoint(float x, float z, const CImprovementType* type, CTileFootprint* placement,
                                int32_t avoidCategory3)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    CWorld* world = GetWorld();
    if (type == nullptr || mapper == nullptr || placement == nullptr) {
        return 0;
    }
    // Tile objects are locked before build tiles, as in ClearPlacementSites; taking them in the
    // opposite order elsewhere could deadlock two threads.
    CRecursiveLockGuard tiles(m_TileObjectLock);
    CRecursiveLockGuard buildTiles(m_BuildTileLock);
    // Has to come before the lists are read, since the lots depend on the type.
    RebuildLotCaches(type);
    if (m_LargeLotsAll.empty() && m_SmallLotsAll.empty()) {
        return 0;
    }
    const bool large = type->GetSubTileCount() == 4;
    const std::vector<SCityLot>& lots = large ? m_LargeLotsAll : m_SmallLotsAll;
    // Both pointers point into the lot list, so it must not be rebuilt or cleared until the chosen
    // lot is copied into placement.
    const SCityLot* nearest = nullptr;
    const SCityLot* nearestDry = nullptr;
    float best = GRID_NO_DISTANCE;
    float bestDry = GRID_NO_DISTANCE;
    CTileFootprint footprint;
    for (const SCityLot& lot : lots) {
        FillLotFootprint(footprint, lot.x, lot.y, lot.subTileMask, large);
        float lotX = 0.0f;
        float lotY = 0.0f;
        GridFootprintCentre(*mapper, footprint, lotX, lotY);
        // The squared distance orders lots just as the true one does, without a root: a lot 30 and
        // 40 units away scores 2500. The strict comparison below keeps the earlier lot on a tie.
        const float distance = (lotX - x) * (lotX - x) + (lotY - z) * (lotY - z);
        if (distance < best) {
            best = distance;
            nearest = &lot;
        }
        // A second search runs beside the first and skips lots whose own tile is of category 3.
        // Without a world no lot qualifies, and the plain nearest is used.
        if (avoidCategory3 != 0 && distance < bestDry && world != nullptr &&
            world->GetTerrainCategory(lot.x, lot.y) != GRID_FOREST_CATEGORY) {
            bestDry = distance;
            nearestDry = &lot;
        }
    }
    // Avoiding the category is a preference, not a ban. A lot at 2500 outside it beats one at 100
    // inside it, but if every lot lies inside, the nearest still wins.
    const SCityLot* chosen = nearestDry != nullptr ? nearestDry : nearest;
    if (chosen == nullptr) {
        return 0;
    }
    // The loop's footprint is reused for each lot and ends up holding the last one, so the chosen
    // lot is laid out again.
    FillLotFootprint(*placement, chosen->x, chosen->y, chosen->subTileMask, large);
    float at[2] = {};
    GridFootprintCentre(*mapper, *placement, at[0], at[1]);
    placement->SetPosition(at[0], at[1], 0.0f);
    return 1;
}

void CCity::ClearBlockedTileMarks()
{
    {
        // This lock ends with its block, before the tile object lock is taken. Holding both in
        // this order would clash with the functions that lock tile objects first.
        CRecursiveLockGuard hold(m_BuildTileLock);
        for (CCityTileObject* tile : m_BuildTiles) {
            tile->ClearBlockedMark();
        }
    }
    CRecursiveLockGuard hold(m_TileObjectLock);
    for (CCityTileObject* tile : m_TileObjects) {
        tile->ClearBlockedMark();
    }
}

void CCity::SetBuildModeLook(int32_t on)
{
    std::vector<CImprovement*> layout;
    // The list comes with a reference on each improvement, which GridMarkLayout gives back, so it
    // must pass through there exactly once whichever branch runs.
    CollectLayoutImprovements(layout);
    // Build mode shows the buildings in their plain look; leaving it takes
    // the full look again.
    if (on != 0) {
        GridMarkLayout(layout, [](CImprovement& improvement) { improvement.RequestDetailRefreshA(true); });
    } else {
        GridMarkLayout(layout, [](CImprovement& improvement) { improvement.RequestDetailRefreshB(true); });
    }
}

void CCity::MarkImprovementGraphicsForRedraw()
{
    std::vector<CImprovement*> layout;
    CollectLayoutImprovements(layout);
    GridMarkLayout(layout, [](CImprovement& improvement) { improvement.RequestLookUpdate(true); });
}

void CCity::SetImprovementsGraphicStateFlagA()
{
    std::vector<CImprovement*> layout;
    CollectLayoutImprovements(layout);
    // The land under them changed: their graphics are made again.
    GridMarkLayout(layout, [](CImprovement& improvement) { improvement.RequestRebuild(true); });
}

// The height is ignored. The footprint can be filled even when 0 is returned, since the nearest
// lot is written before the placement test, so callers must go by the result.
int32_t CCity::FindImprovementPlacement(float x, float /*height*/, float y, const CImprovementType* type,
                                        CTileFootprint* footprint, int32_t avoidForest)
{
    if (footprint == nullptr || FindLotNearPoint(x, y, type, footprint, avoidForest) == 0) {
        return 0;
    }
    return CanPlaceImprovement(type, *footprint) != 0 ? 1 : 0;
}

void CCity::UpdateBuildOverlay(CSceneNode* scene, const CImprovementType* type, int32_t clothMap)
{
    // The clothMap argument counts for this call alone; m_ClothMapMode and the wall display mode
    // keep their values.
    ShowConstructionGrid(scene, type, clothMap);
}

// Empties the two lists the grid is drawn from and marks both dirty; the lists FindLotNearPoint
// searches are not touched. Decals already on the tiles stay until the next ShowConstructionGrid.
void CCity::ClearPlacementSites()
{
    CRecursiveLockGuard tiles(m_TileObjectLock);
    CRecursiveLockGuard buildTiles(m_BuildTileLock);
    m_SmallLots.clear();
    m_LargeLots.clear();
    m_SmallLotsDirty = 1;
    m_LargeLotsDirty = 1;
}
