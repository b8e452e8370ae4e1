#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/GridPoint.h"
#include "game/Map/MapDataRecords.h"
#include "game/Map/MapDirections.h"
#include "game/Map/TerritoryOutline.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CAStarPathFinder;
class CDataDefObject;
class CForestType;
class CMapRiverData;
class CMapTileGroup;
class CMapTileInfo;
class CSaveArchive;
class CSceneNode;
class CTerritoryGrid;
class CTerrainType;
struct SAStarNode;

// The map grid of the world map or of a tactical battle map: a rectangle of
// tile records (CMapTileInfo) addressed by (x, y), x along the width and y
// along the height, and everything computed over them: the vertex height
// field and the change marks that drive the terrain graphics, rivers,
// continents and water bodies, tile groups and choke points, random tile
// lists and start locations.
//
// Per-tile operations take (x, y) first. Outside the grid (x >= width or
// y >= height; coordinates are unsigned, so a negative value passed in is
// outside) they answer a fixed value (null, -1, 0, or 0.1 for the spawn
// distance) and change nothing. Setters that change what the terrain
// graphics show mark the tile and its sections as changed unless the
// bulk-edit flag is set.
//
// Directions from a tile to a neighbour: 0 N (0, -1), 1 NW (-1, -1),
// 2 W (-1, 0), 3 SW (-1, 1), 4 S (0, 1), 5 SE (1, 1), 6 E (1, 0), 7 NE (1, -1).
// The orthogonal-first order is N, S, W, E, NW, SE, SW, NE.
//
// Life cycle: created empty; sized and filled by Initialize (the map
// generator) or Load (a saved game); Clear frees the storage for the next
// game; the last Release deletes the grid. Reference counted: created with
// count 0.
//
// Threads: game thread only; no operation takes a lock. The terrain
// computations share program-wide working buffers.
class CMapData : public CCoreRefCount
{
public:
    static constexpr int32_t NUM_CATEGORIES = 10;
    static constexpr int32_t NUM_ENVIRONMENTS = 3;
    static constexpr int32_t NUM_DIRECTIONS = MAP_DIRECTION_COUNT;
    // The largest grid a map or a saved game may ask for: the largest world
    // map is 192 x 128 tiles, tactical maps are far smaller, and either may
    // be turned, so each side may reach 192 while the area stays that of the
    // largest world map.
    static constexpr uint32_t MAX_SIDE_TILES = 192;
    static constexpr uint32_t MAX_TILES = 192 * 128;
    // Vertices along one tile edge: odd, 3 or more; finer grids are refused.
    static constexpr uint32_t MIN_TILE_VERTICES = 3;
    static constexpr uint32_t MAX_TILE_VERTICES = 9;
    // The first archive version that carries the tile groups.
    static constexpr int32_t VERSION_TILE_GROUPS = 175;
    // Heights in map units.
    static constexpr float LAND_HEIGHT = 55.0f;
    static constexpr float WATER_HEIGHT = -30.0f;
    static constexpr float CHASM_HEIGHT = -55.0f;

    // (dx, dy) of directions 0..7.
    static constexpr const int32_t (&DIRECTION_DX)[NUM_DIRECTIONS] = MAP_DIRECTION_DX;
    static constexpr const int32_t (&DIRECTION_DY)[NUM_DIRECTIONS] = MAP_DIRECTION_DY;
    // Direction codes in the orthogonal-first order.
    static const int32_t ORTHOGONAL_FIRST[NUM_DIRECTIONS];

    CMapData();
    ~CMapData() override;
    CMapData(const CMapData&) = delete;
    CMapData& operator=(const CMapData&) = delete;

    // ---- Life cycle and binary form ----

    // Clears the grid, stores the sizes, derives the vertex and section grid
    // and the world bounds, and allocates every store with fresh tiles. 1 on
    // success; 0 (logged, grid left empty) for sizes beyond the limits above,
    // a zero size, an even or out-of-range vertex resolution or a section
    // size of 0.
    int Initialize(uint32_t width, uint32_t height, uint32_t vertsX, uint32_t vertsY, float tileWidth,
                   float tileDepth, uint32_t tilesPerSectionX, uint32_t tilesPerSectionY, float sectionWidth,
                   float sectionDepth);
    // Frees every tile, vertex and per-section store and empties the lists
    // (the random tile lists then count as not prepared); the sizes stay.
    void Clear();
    // Clear; kept for the map generator, which calls it before it starts.
    void ClearAndUnprepare();
    // The grid's binary form (see MapData.cpp). Load: 1 when read whole; 0
    // for a null archive, hostile sizes or a truncated stream (logged), and
    // the grid is then left cleared. Save: 1, or 0 for a null archive.
    int Load(CSaveArchive* archive);
    int Save(CSaveArchive* archive);

    void SetTactical(int32_t tactical) { m_Tactical = tactical; }
    int32_t IsTactical() const { return m_Tactical; }
    // The map editor's game type: height locks are cleared per changed tile
    // and the grid overlay switch reads 0 while it is set.
    void SetMapEditorMode(int32_t editor) { m_MapEditorMode = editor; }
    int32_t IsMapEditorMode() const { return m_MapEditorMode; }
    void SetBulkEdit(int32_t bulkEdit) { m_BulkEdit = bulkEdit; }
    int32_t IsBulkEdit() const { return m_BulkEdit; }
    void SetTerrainFinished(int32_t finished) { m_TerrainFinished = finished; }
    int32_t IsTerrainFinished() const { return m_TerrainFinished; }

    // Appends a game-modifier definition (a reference added) to the tile's
    // entry of the per-tile modifier map. 0 for null or a tile outside.
    int AddTileModifier(CDataDefObject* modifier, uint32_t x, uint32_t y);
    // The modifiers of a tile, borrowed; null when it has none.
    const std::vector<CDataDefObject*>* GetTileModifiers(uint32_t x, uint32_t y) const;

    // ---- Sizes ----

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetTileVertsX() const { return m_TileVertsX; }
    uint32_t GetTileVertsY() const { return m_TileVertsY; }
    uint32_t GetVertexColumns() const { return m_VertexColumns; }
    uint32_t GetVertexRows() const { return m_VertexRows; }
    uint32_t GetTilesPerSectionX() const { return m_TilesPerSectionX; }
    uint32_t GetTilesPerSectionY() const { return m_TilesPerSectionY; }
    uint32_t GetSectionsX() const { return m_SectionsX; }
    uint32_t GetSectionsY() const { return m_SectionsY; }
    float GetTileWidth() const { return m_TileWidth; }
    float GetTileDepth() const { return m_TileDepth; }
    float GetVertexSpacingX() const { return m_VertexSpacingX; }
    float GetVertexSpacingZ() const { return m_VertexSpacingZ; }
    float GetWorldMinX() const { return m_WorldMinX; }
    float GetWorldMinZ() const { return m_WorldMinZ; }
    float GetWorldMaxX() const { return m_WorldMaxX; }
    float GetWorldMaxZ() const { return m_WorldMaxZ; }
    bool HasTiles() const { return !m_Tiles.empty(); }

    // ---- Reading tiles ----

    int32_t IsValidTile(uint32_t x, uint32_t y) const;
    // With a reference added for the caller; null outside.
    CMapTileInfo* GetTile(uint32_t x, uint32_t y) const;
    // Borrowed; null outside.
    CMapTileInfo* PeekTile(uint32_t x, uint32_t y) const;
    float GetTileHeight(uint32_t x, uint32_t y) const;
    // 0.1 outside.
    float GetTileDistanceFromSpawnPoint(uint32_t x, uint32_t y) const;
    int32_t GetTileDirectionToSpawnPoint(uint32_t x, uint32_t y) const;
    int32_t GetTileNameIndex(uint32_t x, uint32_t y) const;
    int32_t IsTileMarked(uint32_t x, uint32_t y) const;
    // 0 when ignoreBlocked is set.
    int32_t IsTileBlocked(uint32_t x, uint32_t y, int32_t ignoreBlocked) const;
    int32_t TileHasRoad(uint32_t x, uint32_t y) const;
    int32_t GetTileRoadType(uint32_t x, uint32_t y) const;
    int32_t GetTileExtraData(uint32_t x, uint32_t y) const;
    int32_t GetTileGeographicalID(uint32_t x, uint32_t y) const;
    int32_t GetTileGroupFlag(uint32_t x, uint32_t y) const;
    int32_t GetTileEnvironment(uint32_t x, uint32_t y) const;
    int32_t GetTileContinentID(uint32_t x, uint32_t y) const;
    int32_t GetTileWaterBodyID(uint32_t x, uint32_t y) const;
    // With a reference added; null outside or without a type.
    CTerrainType* GetTileTerrainType(uint32_t x, uint32_t y) const;
    CTerrainType* GetTileTerrainSubType(uint32_t x, uint32_t y) const;
    // Valid while the terrain type list holds the type; null without one.
    const char* GetTileTerrainTypeName(uint32_t x, uint32_t y) const;
    int32_t GetTileTerrainTypeIndex(uint32_t x, uint32_t y) const;
    int32_t GetTileTerrainSubTypeIndex(uint32_t x, uint32_t y) const;
    // Take int32 so that a negative coordinate is plainly outside.
    int32_t GetTileTerrainCategory(int32_t x, int32_t y) const;
    int32_t GetTileTerrainSuperCategory(int32_t x, int32_t y) const;
    int32_t TileSupportsSubTerrain(uint32_t x, uint32_t y) const;

    // ---- Changing tiles without change marks ----

    void SetTileDistanceFromSpawnPoint(uint32_t x, uint32_t y, float distance);
    void SetTileDirectionToSpawnPoint(uint32_t x, uint32_t y, int32_t direction);
    void SetTileNameIndex(uint32_t x, uint32_t y, int32_t index);
    void SetTileMark(uint32_t x, uint32_t y);
    // Clears the marks of the rectangle [firstX, endX) x [firstY, endY), the
    // ends clipped to the grid; of every tile without a rectangle.
    void ClearTileMarks(uint32_t firstX, uint32_t firstY, uint32_t endX, uint32_t endY);
    void ClearTileMarks();
    void SetTileExtraData(uint32_t x, uint32_t y, int32_t value);
    void SetTileContinentID(uint32_t x, uint32_t y, int32_t id);
    void SetTileWaterBodyID(uint32_t x, uint32_t y, int32_t id);
    void SetTileGroupFlag(uint32_t x, uint32_t y, int32_t group);

    // ---- Changing tiles with change marks ----

    void SetTileHeight(uint32_t x, uint32_t y, float height);
    void SetTileBlocked(uint32_t x, uint32_t y, int32_t blocked);
    void SetTileRoad(uint32_t x, uint32_t y, int32_t present);
    void SetTileRoadType(uint32_t x, uint32_t y, int32_t roadType);
    // Codes 0 to 2; a larger code changes nothing and answers 0, else 1.
    // Outside: 0.
    int32_t SetTileEnvironment(uint32_t x, uint32_t y, int32_t environment);
    // Lays a terrain type on the tile, keeps the random tile lists in step,
    // optionally draws a height between the type's "MinHeight" and
    // "MaxHeight". With subType the two are set at once without the
    // feature-terrain rule. 0 outside, else 1.
    int32_t ApplyTerrainTypeToTile(uint32_t x, uint32_t y, CTerrainType* type, int32_t randomHeight,
                                   CTerrainType* subType);
    // The first terrain type of that category or "SuperCategory".
    void SetTileTerrainCategory(uint32_t x, uint32_t y, int32_t category);
    // Pastes a stamp's tile onto the tile at (x, y). Nothing when the target
    // is outside or the source is null. A source without terrain type keeps
    // its own height and clears the target's terrain references.
    void CopyTileFrom(uint32_t x, uint32_t y, const CMapTileInfo* source);

    // How strongly the terrain's cloth-map view tints the ground with the
    // tiles' environment colours: 0 not at all, 1 fully; readers use at
    // most 1.
    void SetEnvironmentColorStrength(float strength) { m_EnvironmentColorStrength = strength; }
    float GetEnvironmentColorStrength() const { return m_EnvironmentColorStrength; }
    // Environment tints: four floats per environment code 0 to 2.
    void SetEnvironmentTint(int32_t environment, const float tint[4]);
    const float* GetEnvironmentTint(int32_t environment) const;
    void ApplyEnvironmentTint(uint32_t x, uint32_t y, int32_t environment);
    // The tile's tint (four floats); null outside or before allocation.
    const float* GetTileTint(uint32_t x, uint32_t y) const;

    // ---- Neighbourhood ----

    int32_t IsNeighbourOfTerrainIndex(uint32_t x, uint32_t y, int32_t terrainIndex) const;
    int32_t IsAdjacentToTerrainCategory(uint32_t x, uint32_t y, int32_t category) const;
    int32_t IsAdjacentToTerrainCategoryOne(uint32_t x, uint32_t y) const;
    // 1 and the neighbour, or 0 and (-1, -1).
    int32_t FindNeighbourOfCategory(uint32_t x, uint32_t y, int32_t category, int32_t* outX, int32_t* outY,
                                    int32_t allEight) const;
    int32_t HasNonWaterNeighbour(uint32_t x, uint32_t y, int32_t allEight) const;
    int32_t HasWaterAndLandNeighbours(int32_t x, int32_t y, int32_t checkBounds) const;
    // 0..8 or 0x8000..0x8003; 8 outside.
    int32_t GetTileEdgeShape(uint32_t x, uint32_t y) const;

    // ---- Terrain rules ----

    // Movement kinds: 0 land, 1 water, 2 air, 3 chasm units.
    int32_t IsTilePassable(uint32_t x, uint32_t y, int32_t movementKind) const;
    // Whether land units may stand at the world point (x, z): 0 on an empty
    // map, outside it, on Water, Mountain, Cliff, Chasm and ChasmEdge tiles
    // and on blocked tiles; 1 elsewhere, a tile without terrain type
    // included (MapDataPassablePoints.cpp).
    int32_t IsPointPassable(float x, float z) const;
    int32_t IsTileSuitableForStartingLocation(uint32_t x, uint32_t y) const;
    int32_t TerrainAllowsCategory(uint32_t x, uint32_t y, int32_t category) const;
    // 0 for a null type.
    int32_t CanPlaceTerrainType(uint32_t x, uint32_t y, const CTerrainType* type) const;
    int32_t CanPlaceTerrainTypeAt(const CTerrainType* type, uint32_t x, uint32_t y) const;
    // With a reference added, or null.
    CForestType* GetTileForestType(uint32_t x, uint32_t y) const;

    // ---- Other members ----

    int32_t GetMinDistanceBetweenStartingPoints() const;
    void AddBattleStartPoint(int32_t x, int32_t y, int32_t attacker);
    void AddEscapeTile(int32_t x, int32_t y);
    const std::vector<CGridPoint>& GetAttackerStartPoints() const { return m_AttackerStartPoints; }
    const std::vector<CGridPoint>& GetDefenderStartPoints() const { return m_DefenderStartPoints; }
    const std::vector<CGridPoint>& GetEscapeTiles() const { return m_EscapeTiles; }
    int32_t GetNumPeakEffects() const { return int32_t(m_PeakEffects.size()); }
    // A shared empty record for an index out of range.
    const SMapPeakEffect& GetPeakEffect(int32_t index) const;
    void AddPeakEffect(const SMapPeakEffect& effect) { m_PeakEffects.push_back(effect); }
    // Null names are taken as empty.
    void AddPeakEffect(const char* name, float x, float height, float z, int32_t value0, int32_t value1,
                       int32_t value2, int32_t value3, float red, float green, float blue, int32_t lastValue);
    void AddDecal(const SMapDecal& decal) { m_Decals.push_back(decal); }
    // A ground decal: its texture, its particle effect, its position in
    // whole world units (x, height, z) and its two sizes.
    void AddDecal(const char* texture, const char* particleEffect, int32_t x, int32_t height, int32_t z,
                  float size1, float size2);
    const std::vector<SMapDecal>& GetDecals() const { return m_Decals; }

    // ---- What the map generator sets on the grid ----

    // 1 while a generator fills the map.
    void SetGenerating(int32_t generating) { m_Generating = generating; }
    int32_t IsGenerating() const { return m_Generating; }
    // 1 once the generator has computed the vertex heights of the whole map.
    void SetVertexDataReady(int32_t ready) { m_VertexDataReady = ready; }
    int32_t IsVertexDataReady() const { return m_VertexDataReady; }
    // The snow level of an environment is the height threshold above which
    // its vertices take the high-ground (snowcap) layer. Codes 0 to 2; other
    // codes are ignored and read as 0.
    void SetEnvironmentSnowLevel(int32_t environment, float level);
    float GetEnvironmentSnowLevel(int32_t environment) const;
    // Water colours (RGBA) of environment codes 0 to 2; other codes ignored.
    void SetWaterColor(int32_t environment, const float color[4]);
    // Null for a code outside 0 to 2.
    const float* GetWaterColor(int32_t environment) const;
    // Gives the tile the stored water colour of the code; nothing outside
    // the grid or for a code outside 0 to 2.
    void SetTileWaterColor(uint32_t x, uint32_t y, int32_t environment);
    // The tile's water colour (four floats, zero until set); null outside.
    const float* GetTileWaterColor(uint32_t x, uint32_t y) const;
    // The map's two colours (RGBA), kept with the map for the graphics.
    void SetMapColor1(const float color[4]);
    void SetMapColor2(const float color[4]);
    const float* GetMapColor1() const { return m_MapColor1; }
    const float* GetMapColor2() const { return m_MapColor2; }
    // Whether the tile sits where water meets land: among its eight
    // neighbours on the map one is Water and one is Land, Mountain, Forest
    // or City (Beach, Cliff, Coastal, the chasms and tiles without terrain
    // are not counted). 0 outside. The last argument is not used.
    int32_t IsTileOnMixedCoast(uint32_t x, uint32_t y, int32_t unused) const;
    // The coastal tiles are the shore list: tiles that are not water and
    // have a Water tile among their eight neighbours.
    uint32_t GetCoastalTileCount() { return GetNumShoreTiles(); }
    const CGridPoint& GetCoastalTile(uint32_t index) { return GetShoreTile(index); }
    // Every tile and every section buffer marked for rebuilding; with
    // keepTiles 0 also the changed-tile map (and the pending flag).
    void MarkAllDirty(int32_t keepTiles);
    // Zeroes the changed-tile map.
    void ClearTileByteBuffer() { ClearTileChanges(); }

    // The generator's names for tile queries above.
    int32_t AcceptsTerrainType(uint32_t x, uint32_t y, const CTerrainType* type) const
    {
        return CanPlaceTerrainType(x, y, type);
    }
    int32_t CanTileBorderCategory(uint32_t x, uint32_t y, int32_t category) const
    {
        return TerrainAllowsCategory(x, y, category);
    }
    int32_t IsTerrainTypeAllowedAt(const CTerrainType* type, uint32_t x, uint32_t y) const
    {
        return CanPlaceTerrainTypeAt(type, x, y);
    }
    int32_t GetTileSuperCategory(int32_t x, int32_t y) const { return GetTileTerrainSuperCategory(x, y); }
    int32_t IsTilePassableForKind(uint32_t x, uint32_t y, int32_t kind) const { return IsTilePassable(x, y, kind); }
    int32_t IsTileSuitableForStart(uint32_t x, uint32_t y) const { return IsTileSuitableForStartingLocation(x, y); }
    // The random starting points are the Land tiles of the random tile lists.
    uint32_t GetNumRandomStartingPoints() { return GetNumLandTiles(); }
    void PrepareRandomStartingPoints(int32_t excludeShoreTiles) { PrepareRandomTileLists(excludeShoreTiles); }

    // ---- Vertex heights ----

    // The base height, lock and shade of every vertex of the tile's block
    // from the terrain of the tile and its eight neighbours (see
    // MapDataVertexHeights.cpp). Nothing outside the grid or before
    // allocation. Draws random numbers for mountain rims and shades.
    void CalculateTileVertexHeights(uint32_t x, uint32_t y);
    // The per-frame update: new vertex heights for the tiles marked as
    // changed, rivers applied again when asked, section timers and scroll
    // offsets advanced by seconds. Game thread only.
    void Update(float seconds);
    // The world prop on the tile (of the tactical map when this is the
    // world's tactical grid) rebuilds its look; nothing without a world.
    void RequestTilePropLookUpdate(uint32_t x, uint32_t y) const;
    // Scroll offsets 0 to 5 of the water and cloud layers, and their phase,
    // each kept within -1..1 (the phase within 0..1); 0 for another index.
    float GetScrollOffset(int32_t index) const;
    float GetScrollPhase() const { return m_ScrollPhase; }
    // The generator's vertex pass, in this order: for every tile (rows
    // outer) ComputeTileVertexHeights then RefineTileVertices; then
    // FinishVertexArea and FinishVertexTerrainArea over the whole map. The
    // last three do nothing in basic mode. Ranges are in tiles, ends
    // exclusive and clipped to the grid.
    void ComputeTileVertexHeights(uint32_t x, uint32_t y) { CalculateTileVertexHeights(x, y); }
    // Marks the tile's vertices as needing a new normal.
    void RefineTileVertices(uint32_t x, uint32_t y);
    // Smooths the base heights of the area into final heights and computes
    // the normals of its vertices.
    void FinishVertexArea(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1);
    // Computes the texture blend lists of the area's vertices.
    void FinishVertexTerrainArea(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1);

    // ---- Normals and texture blending ----

    // The normal of one vertex from the final heights around it, y up;
    // (0, 1, 0) on a cliff or a chasm and outside the vertex grid.
    std::array<float, 3> CalculateVertexNormal(uint32_t vx, uint32_t vy) const;
    // The normals of the changed vertices of the tile rectangle
    // [firstX, endX] x [firstY, endY] (vertex range first * (VX - 1) to
    // end * (VX - 1) inclusive). Changed flags inside the range are cleared
    // and those on its border set, so that the neighbouring rectangle
    // computes them again. Nothing in basic mode.
    void UpdateVertexNormals(uint32_t firstX, uint32_t endX, uint32_t firstY, uint32_t endY);
    // The blend list of one vertex: up to 30 (layer, weight) pairs from the
    // texture layers of its tile and the eight tiles around, the high-ground
    // layer above the environment's snow level. Nothing outside the vertex
    // grid or in basic mode.
    void CalculateVertexBlend(uint32_t vx, uint32_t vy);
    // CalculateVertexBlend for every vertex of the tile's block.
    void CalculateTileBlend(uint32_t x, uint32_t y);
    // CalculateTileBlend for the tiles of [x0, x1) x [y0, y1), clipped to the
    // grid, with each vertex computed once (neighbouring tiles share their
    // edge vertices) and each tile's layer looked up once.
    void CalculateAreaBlend(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1);
    // Geometry (unless skipGeometry) and blending of one section with a
    // margin of one tile; nothing outside the section grid.
    void RefreshSection(uint32_t sx, uint32_t sy, int32_t skipGeometry);
    // The nine-weight blend kernels expanded to every vertex of a tile (VX x
    // VY lists, index j * VX + i), weights in the order N, NW, W, SW, S, SE,
    // E, NE, the tile itself: the shared set (the tile takes part) and the
    // neighbour set. Built on first use; empty before allocation.
    const std::vector<std::array<float, 9>>& GetSharedBlendKernels();
    const std::vector<std::array<float, 9>>& GetNeighbourBlendKernels();

    // ---- Texture layers, tints and tile repair ----

    // The layer index of a texture name (letter case ignored), appended when
    // absent. 255 once 255 names are listed (the byte that stores it means none).
    uint8_t FindOrAddTextureLayer(const char* name);
    int32_t GetNumTextureLayers() const { return int32_t(m_TextureLayerNames.size()); }
    // Null for an index out of range.
    const char* GetTextureLayerName(int32_t layer) const;
    // 1 when the record exists and the terrain index is within its slots,
    // and the name's layer and the weight were stored; else 0.
    int32_t SetEnvironmentLayer(int32_t environment, int32_t terrainIndex, const char* texture, float weight);
    int32_t SetSubTerrainLayer(int32_t subTerrainIndex, int32_t terrainIndex, const char* texture, float weight);
    // The high-ground (snowcap) layer of an environment; 0 without a record.
    int32_t SetEnvironmentHighLayer(int32_t environment, const char* texture);
    // The generator's names for the three above.
    int32_t SetEnvironmentSnowcapTexture(int32_t environment, const char* texture)
    {
        return SetEnvironmentHighLayer(environment, texture);
    }
    int32_t SetTerrainEnvironmentTexture(int32_t environment, int32_t terrainIndex, const char* texture, float weight)
    {
        return SetEnvironmentLayer(environment, terrainIndex, texture, weight);
    }
    int32_t SetTerrainSubTerrainTexture(int32_t subTerrainIndex, int32_t terrainIndex, const char* texture,
                                        float weight)
    {
        return SetSubTerrainLayer(subTerrainIndex, terrainIndex, texture, weight);
    }
    // The high-ground layer of an environment; 0 without a record.
    int32_t GetEnvironmentHighLayer(int32_t environment) const;
    // The layer a tile shows and its strength; 0 outside the map.
    int32_t GetTileTextureLayer(uint32_t x, uint32_t y) const;
    float GetTileTextureWeight(uint32_t x, uint32_t y) const;
    // The tint texture of one section with a border of one tile: (tiles per
    // section across + 2) x (down + 2) texels of four floats, row by row.
    // With blur each texel averages the tiles within four of it. 1, or 0
    // (texels untouched) without tints or for a section outside.
    int32_t GetSectionTints(std::vector<float>& texels, uint32_t& width, uint32_t& height, uint32_t sx, uint32_t sy,
                            int32_t blur) const;
    // Keeps a Cliff tile consistent with the water and land around it: the
    // tile becomes waterType (answer 1) or landType (answer 0), or stays a
    // Cliff (5); a null type for the answer leaves the tile as it is. A tile
    // that is not a Cliff answers its category unchanged; -1 outside.
    int32_t RepairCliffTile(uint32_t x, uint32_t y, CTerrainType* waterType, CTerrainType* landType);
    // A Land or Forest tile with Water to the N, W, S or E becomes shoreType;
    // 1 when it changed, else 0.
    int32_t RepairShoreTile(uint32_t x, uint32_t y, CTerrainType* shoreType);

    // ---- Height field ----

    // Bilinear height at a world position, 0 when not available.
    float GetTerrainHeightAt(float x, float z, int32_t useBase) const;
    int32_t IsGridVisibleAt(float x, float z) const;
    // Rewrites the final heights of the tile block [x0, x1] x [y0, y1].
    void SmoothVertexHeights(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1);
    int32_t IsVertexNearCity(uint32_t vx, uint32_t vy, int32_t around) const;
    int32_t IsVertexOnCliff(uint32_t vx, uint32_t vy, int32_t all) const;
    int32_t IsVertexOnBeach(uint32_t vx, uint32_t vy, int32_t all) const;
    int32_t IsVertexOnChasm(uint32_t vx, uint32_t vy, int32_t all) const;
    int32_t IsVertexOnRiver(uint32_t vx, uint32_t vy) const;
    int32_t IsPositionOnCliff(float x, float z) const;
    int32_t IsPositionOnBeach(float x, float z) const;
    int32_t IsPositionOnChasm(float x, float z) const;
    // Borrowed; null outside the vertex grid or before allocation.
    SMapVertex* GetVertex(uint32_t vx, uint32_t vy);
    const SMapVertex* GetVertex(uint32_t vx, uint32_t vy) const;

    // ---- Change marks ----

    void MarkTileChanged(uint32_t x, uint32_t y);
    void MarkSectionChanged(uint32_t x, uint32_t y, int32_t road, int32_t water, int32_t third,
                            int32_t environment);
    void MarkAllChanged(int32_t environmentOnly);
    void MarkAllSectionsChanged();
    void ClearTileChanges();
    // The tile's own mark only; nothing outside the grid.
    void ClearTileChanged(uint32_t x, uint32_t y);
    int32_t IsTileChanged(uint32_t x, uint32_t y) const;
    int32_t IsChangePending() const { return m_ChangePending; }
    // The bytes of the five section maps, read by the terrain and water
    // graphics; 0 outside the section grid. Tiles marked as changed get
    // their vertex heights first (Update with 0 seconds).
    int32_t IsTerrainSectionChanged(uint32_t sx, uint32_t sy);
    int32_t IsRoadSectionChanged(uint32_t sx, uint32_t sy);
    int32_t IsThirdSectionChanged(uint32_t sx, uint32_t sy);
    int32_t IsWaterSectionChanged(uint32_t sx, uint32_t sy);
    int32_t IsEnvironmentSectionChanged(uint32_t sx, uint32_t sy);
    void ClearTerrainSectionChanged(uint32_t sx, uint32_t sy);
    void ClearRoadSectionChanged(uint32_t sx, uint32_t sy);
    void ClearThirdSectionChanged(uint32_t sx, uint32_t sy);
    void ClearWaterSectionChanged(uint32_t sx, uint32_t sy);
    void ClearEnvironmentSectionChanged(uint32_t sx, uint32_t sy);
    void ResetSectionTimer(uint32_t sx, uint32_t sy, float delay, float duration);
    int32_t IsSectionTimerActive(uint32_t sx, uint32_t sy) const;
    float GetSectionTimerElapsed(uint32_t sx, uint32_t sy) const;
    float GetSectionTimerDuration(uint32_t sx, uint32_t sy) const;
    int32_t GetSectionByte(uint32_t sx, uint32_t sy) const;
    void SetSectionByte(uint32_t sx, uint32_t sy, uint8_t value);
    void ClearSectionByte(uint32_t sx, uint32_t sy);
    void SetDisplayValue(int32_t value);
    void SetDisplayAcknowledged(int32_t value) { m_DisplayAcknowledged = value; }
    int32_t GetDisplayValue() const { return m_DisplayValue; }
    int32_t GetDisplaySwitch() const;
    void SetDisplaySwitch(int32_t value) { m_DisplaySwitch = value; }
    void SetTransitionDuration(float seconds) { m_TransitionDuration = seconds; }
    void ClearTileVertexLocks(uint32_t x, uint32_t y);

    // ---- Rivers ----

    // Sides: 0 N, 1 W, 2 S, 3 E. Side values: 0 none, 1 in, 2 out.
    void SetTileRiver(uint32_t x, uint32_t y, int32_t present, int32_t riverID);
    int32_t TileHasRiver(uint32_t x, uint32_t y) const;
    void SetTileRiverID(uint32_t x, uint32_t y, int32_t riverID);
    int32_t GetTileRiverID(uint32_t x, uint32_t y) const;
    int32_t GetTileRiverSide(uint32_t x, uint32_t y, int32_t side) const;
    void SetTileRiverSide(uint32_t x, uint32_t y, int32_t side, int32_t value);
    // 1 with kind 1 for a source end, 1 with kind 0 for a mouth end, else 0.
    int32_t IsTileRiverEnd(uint32_t x, uint32_t y, int32_t* kind) const;
    // Takes over the caller's reference. 0 for null.
    int32_t AddRiver(CMapRiverData* river);
    // Borrowed; null when no river has that id.
    CMapRiverData* FindRiver(int32_t riverID) const;
    int32_t RemoveRiver(CMapRiverData* river, int32_t clearTiles);
    void ReleaseAllRivers();
    int32_t GetNumRivers() const { return int32_t(m_Rivers.size()); }
    // Borrowed; null out of range.
    CMapRiverData* GetRiver(int32_t index) const;
    void ApplyRiverPath(const CMapRiverData* river);
    void ClearRiverPath(const CMapRiverData* river);
    void UpdateRivers();
    int32_t AddRiverTile(uint32_t x, uint32_t y);
    int32_t RemoveRiverTile(uint32_t x, uint32_t y);
    // The id the next new river takes: one above every id in use.
    int32_t GetNextRiverID() const { return m_NextRiverID; }
    int32_t AreRiversChanged() const { return m_RiversChanged; }
    void ClearRiversChanged() { m_RiversChanged = 0; }
    int32_t IsRiverUpdatePending() const { return m_RiverUpdatePending; }

    // ---- Continents and water bodies ----

    // Continents are 8-connected areas of tiles whose category is not Water
    // (a tile without terrain type included); water bodies are 4-connected
    // areas of Water tiles and tiles without terrain type. An area's id is
    // the scan position x * height + y of its first tile in the scan order
    // x outer, y inner, so ids are not consecutive. Both fills treat a tile
    // that carries an id already as a wall: reset before generating.
    void ResetContinentIDs();
    void ResetWaterBodyIDs();
    // Also sets the number of continents.
    void GenerateContinentIDs();
    void GenerateWaterBodyIDs();
    int32_t GetNumContinents() const { return m_NumContinents; }
    // The water-body index as the last PrepareRandomTileLists built it; these
    // do not prepare it. Ids in first-seen order, a tile count per id.
    uint32_t GetNumWaterBodies() const { return uint32_t(m_WaterBodyIDs.size()); }
    // -1 when the index is not below the count.
    int32_t GetWaterBodyID(uint32_t index) const;
    // The id with the most tiles, the first in list order on a tie; -1 when
    // there is none.
    int32_t GetLargestWaterBodyID() const;
    // Positions 0 .. n-1 of the id list, largest water body first, list order
    // kept among equal counts. 1, or 0 with indices untouched when there are
    // no water bodies.
    int32_t GetWaterBodyIndicesBySize(std::vector<int32_t>& indices) const;
    // Appends the tiles of that id; answers the list's new length.
    int32_t GetWaterBodyTiles(int32_t id, std::vector<CGridPoint>& tiles) const;
    // The same two lists for continents; continent -1 gathers the land tiles
    // not numbered.
    uint32_t GetNumContinentEntries() const { return uint32_t(m_ContinentIDs.size()); }
    int32_t GetContinentEntryID(uint32_t index) const;
    int32_t GetContinentEntryTileCount(uint32_t index) const;

    // ---- Random tile lists and start locations ----

    // Builds the ten category lists, the shore list and the continent and
    // water-body indexes, then reshuffles every list. With excludeShoreTiles
    // set a shore tile is left out of its category list (it stays in the
    // shore list).
    void PrepareRandomTileLists(int32_t excludeShoreTiles);
    // A category id restarts that list's pass; -1 restarts every list.
    void ReshuffleRandomTiles(int32_t category);
    // A tile that is not water and touches water (of eight neighbours); on 1
    // waterBodyID (may be null) receives the tile's own water-body id.
    int32_t IsShoreTile(int32_t x, int32_t y, int32_t* waterBodyID) const;
    int32_t AreRandomTilesPrepared() const { return m_RandomTilesPrepared; }

    // The accessors below prepare the lists first when they are not
    // prepared. The entry accessors answer a reference to the stored point,
    // or to a shared (-1, -1) for a category of 10 or more or an index not
    // below the count.
    uint32_t GetNumTilesOfCategory(uint32_t category);
    const CGridPoint& GetTileOfCategory(uint32_t category, uint32_t index);
    uint32_t GetNumLandTiles();
    uint32_t GetNumWaterTiles();
    const CGridPoint& GetWaterTile(uint32_t index);
    // Prepares also when rebuild is set.
    uint32_t GetNumMountainTiles(int32_t rebuild);
    const CGridPoint& GetMountainTile(uint32_t index);
    uint32_t GetNumShoreTiles();
    const CGridPoint& GetShoreTile(uint32_t index);

    // Takes hand out the tiles of a list in a shuffled order, each once a
    // pass. At the end of a pass a take answers 0 once: the list drops the
    // entries of tiles that changed category and is reshuffled for the next
    // pass. A list that grew since its last shuffle (a tile changed to its
    // category) refuses takes until it is reshuffled or prepared again.
    // Each take: 1 and the tile, or 0 with (-1, -1).
    int32_t TakeRandomTileOfCategory(uint32_t category, int32_t& x, int32_t& y);
    // A random Land tile, or with fromShore a random shore tile. Prepares
    // when the lists are unprepared or rebuild is set.
    int32_t TakeRandomStartingPoint(int32_t& x, int32_t& y, int32_t fromShore, int32_t rebuild);
    int32_t TakeRandomWaterTile(int32_t& x, int32_t& y, int32_t rebuild);

    // Start locations, in the order added; player -1 marks a free one.
    // 1 when added; 0 for a tile outside, with rejectSameTile for a tile
    // that has a location, or with enforceSpacing for one nearer (Chebyshev)
    // to a location than MinDistanceBetweenStartingPoints.
    int32_t AddStartLocation(uint32_t x, uint32_t y, int32_t player, int32_t rejectSameTile, int32_t enforceSpacing,
                             int32_t generated);
    int32_t GetNumStartLocations() const { return int32_t(m_StartLocations.size()); }
    // 1 and the location; player and taken may be null. 0 with (-1, -1),
    // player -1 and taken 0 for an index not below the count (logged).
    int32_t GetStartLocation(uint32_t index, int32_t& x, int32_t& y, int32_t* player, int32_t* taken) const;
    // The first location of the player not yet taken: 1 and its tile, its
    // taken byte set to the low byte of takenValue; else 0.
    int32_t TakeStartLocationOfPlayer(int32_t& x, int32_t& y, int32_t player, int32_t takenValue);
    // Removes the first location at (x, y), if any.
    void RemoveStartLocation(int32_t x, int32_t y);
    // A location not yet taken (with onlyFree a free one, with skipGenerated
    // not one the map generator picked): once some location is taken, the
    // candidate farthest (Chebyshev) from every taken one; else a random one.
    // Draws one random number whenever a candidate exists. 1 and the tile,
    // marked taken when markTaken is set; 0 when there is no candidate
    // ("WARNING: Out of random starting points" when the list was not empty).
    int32_t TakeRandomStartLocation(int32_t& x, int32_t& y, int32_t markTaken, int32_t onlyFree,
                                    int32_t skipGenerated);

    // ---- Choke points and tile groups ----

    // Movement kinds as IsTilePassable. A passable tile is a possible choke
    // point when its passable neighbours fall into sides that touch only
    // through it. With useStored a stored status other than 0 answers
    // without looking at the neighbours.
    int32_t IsPossibleChokePoint(uint32_t x, uint32_t y, int32_t movementKind, int32_t useStored) const;
    // Stores status 1 (choke point) or 2 (none) on every tile, or on the
    // listed tiles in list order (points outside the grid are passed over).
    void ComputeChokePointStatus(int32_t movementKind);
    void ComputeChokePointStatusOf(const std::vector<CGridPoint>& points, int32_t movementKind);
    void ResetTileGroupFlags();
    void CalculateTileGroupFlags();
    int32_t GetNumTileGroups() const { return int32_t(m_TileGroups.size()); }
    // By position in the group list; borrowed; null out of range.
    const CMapTileGroup* GetTileGroup(int32_t index) const;
    // By group index (the GroupFlag its tiles carry); borrowed; null when no
    // group has it. Groups read from a saved game may leave gaps.
    const CMapTileGroup* FindTileGroup(int32_t groupIndex) const;
    // For every pair of groups in use on the same continent, a land path
    // search between their representative tiles: connection 1 both ways and
    // the choke points on the path, else connection 0. Replaces what an
    // earlier run stored. finder borrowed; a null finder, or one made for
    // another map size (logged), finds no path.
    void CalculateChokePointsBetweenTileGroups(CAStarPathFinder* finder);
    // Appends the choke points between two tiles and answers the list's
    // length; 0 when there are none to tell. When neither tile is itself a
    // choke point, the stored answer of their groups is used and the finder
    // is not needed.
    int32_t CollectChokePointsBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2, CAStarPathFinder* finder,
                                      std::vector<CGridPoint>& out) const;
    // The connection stored in group a for group b; 0 when group a is not
    // there, not in use or has no value for b.
    int32_t AreTileGroupsConnected(int32_t groupA, int32_t groupB) const;
    // The step cost of the land path searches (an AStarStepCostFn): 20 a
    // step, 10 more for each axis on which the step turns from the step that
    // reached the tile, and the impassable 31 for a tile land units cannot
    // enter. context is the grid (may be null: no passability test).
    static uint32_t GetLandPathStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                        int32_t toX, int32_t toY, int32_t direction, uint32_t flags,
                                        const SAStarNode* node);

    // ---- Territory borders (MapDataTerritory.cpp) ----

    // Marks the border flags of the map sections under the changed sectors,
    // then rebuilds the closed outlines of every listed player from source
    // (oriented, corners cut, closed, densified), which the zone-of-control
    // graphics draw. A rebuild whose players or colours differ from the
    // last one's also sets the map-wide mark: a player gone or recoloured
    // changes sectors no changed tile lies in. Sector indices that fall
    // outside the map are passed over. 0 (nothing done) for a null source,
    // else 1.
    int32_t RebuildTerritoryOutlines(const CTerritoryGrid* source, const STerritoryBorderRequest& request);
    // The player's outlines, an empty list when the player has none; null
    // for an index that cannot name a player.
    const std::vector<STerritoryOutline>* GetTerritoryOutlines(int32_t player);
    // Players with an entry in the outline map.
    size_t GetTerritoryOutlineOwnerCount() const { return m_TerritoryOutlines.size(); }
    // The territory border change flag of a section, read and cleared by the
    // graphics; 0 outside the section grid.
    int32_t IsBorderSectionChanged(uint32_t sx, uint32_t sy) const;
    void ClearBorderSectionChanged(uint32_t sx, uint32_t sy);
    // The map-wide border mark, for every section at once. Setting it
    // clears the picked-up note; once a graphic has noted that it picked
    // the mark up, the map's next update clears the mark, so every sector's
    // graphic sees it in the same frame.
    int32_t IsBorderChangedEverywhere() const { return m_BorderChangedEverywhere; }
    void SetBorderChangedEverywhere();
    void SetBorderRebuildPickedUp(int32_t value) { m_BorderRebuildPickedUp = value; }

    // ---- River starts and cuts, road masks, barriers, starting points ----
    // (MapDataRiverCuts.cpp, MapDataRoadMasks.cpp, MapDataBarriers.cpp)
    // A new one-tile river with the next river id on a tile that has no
    // river and no river beside it (else it would join that one). 1 when
    // started, else 0.
    int32_t StartRiverAtTile(uint32_t x, uint32_t y);
    // Takes the tile out of its river: the part downstream becomes a river
    // of its own with the next river id; a river left without tiles is
    // dropped. 1 when the tile had a river, else 0.
    int32_t CutRiverAtTile(uint32_t x, uint32_t y);
    // Bits 0..7 (the map directions) for road neighbours; -1 without road.
    int32_t GetTileRoadMask(uint32_t x, uint32_t y) const;
    // Road tiles only; bits above 7 are dropped.
    void SetTileRoadMask(uint32_t x, uint32_t y, uint32_t mask);
    // The index-th prepared random starting point (a land tile); the shared
    // (-1, -1) entry out of range.
    const CGridPoint& GetRandomStartingPoint(uint32_t index) { return GetTileOfCategory(0 /* Land */, index); }
    // True when a diagonal step between neighbouring tiles squeezes between
    // two cliff tiles (the two tiles flanking the step); those two tiles are
    // appended to barrier when given.
    bool IsStepAcrossBarrier(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::vector<CGridPoint>* barrier) const;

private:
    struct STileModifierEntry
    {
        std::vector<CDataDefObject*> m_Modifiers;   // one reference each
        std::string m_Text;
    };

    // The storage for the current sizes: tiles, change maps, vertices, tints,
    // layer records, distance table, per-section arrays.
    int Allocate();
    // The vertex heights of the tile, written into the grid.
    void WriteTileVertexBlock(uint32_t x, uint32_t y, bool hillsNeighbour);
    void BuildBlendKernels();
    // The normal from the final heights around the vertex, which must lie
    // in the grid (CalculateVertexNormal without its cliff and chasm test).
    std::array<float, 3> NormalFromHeights(uint32_t vx, uint32_t vy) const;
    // The texture layer and weight of each tile of a rectangle, which every
    // vertex within reach of the tile blends in.
    struct SBlendSources;
    void FillBlendSources(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, SBlendSources& sources) const;
    // The blend list of the vertex from the sources, which must hold its
    // tile's neighbours within the grid.
    void BlendVertex(uint32_t vx, uint32_t vy, const SBlendSources& sources);
    void AdvanceSectionTimers(float seconds);
    void UpdateIfChangePending()
    {
        if (m_ChangePending != 0) {
            Update(0.0f);
        }
    }
    // Width and height, vertex resolution and section sizes a grid may have.
    static bool AreSizesAcceptable(uint32_t width, uint32_t height, uint32_t vertsX, uint32_t vertsY,
                                   uint32_t tilesPerSectionX, uint32_t tilesPerSectionY);
    int LoadGrid(CSaveArchive* archive);
    size_t TileKey(uint32_t x, uint32_t y) const { return size_t(y) * m_Width + x; }
    // Category of the tile at (x + dx, y + dy); -1 outside or without type.
    int32_t GetNeighbourCategory(uint32_t x, uint32_t y, int32_t direction) const;
    int32_t GetNeighbourTerrainIndex(uint32_t x, uint32_t y, int32_t direction) const;
    void MarkTerrainChange(uint32_t x, uint32_t y);
    void MarkSectionIn(std::vector<uint8_t>& map, bool resetTimer, uint32_t sx, uint32_t sy);
    // Calls test on every tile the vertex belongs to (only the first with all clear).
    template <class Test>
    int32_t AnyTileOfVertex(uint32_t vx, uint32_t vy, int32_t all, Test test) const;
    int32_t IsPositionOnCategory(float x, float z, int32_t which) const;
    int32_t GetSectionMapByte(const std::vector<uint8_t>& map, uint32_t sx, uint32_t sy) const;
    void ClearSectionMapByte(std::vector<uint8_t>& map, uint32_t sx, uint32_t sy);
    void RaiseRiverIDCounter(int32_t riverID);
    bool IsRiverInList(const CMapRiverData* river) const;
    void ReleaseTileModifiers();
    // One land path search with the choke-point step cost; false without a
    // finder or when no path is found.
    bool FindLandPath(CAStarPathFinder* finder, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      std::vector<CGridPoint>& path) const;
    // Whether the finder searches a map of this grid's size; logs when not.
    bool IsFinderForThisMap(const CAStarPathFinder* finder, const char* caller) const;
    // The tiles of the path that count as choke points for land units.
    void AppendPathChokePoints(const std::vector<CGridPoint>& path, std::vector<CGridPoint>& out) const;

    // Sizes.
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_TileVertsX = 0;
    uint32_t m_TileVertsY = 0;
    uint32_t m_VertexColumns = 0;
    uint32_t m_VertexRows = 0;
    uint32_t m_TilesPerSectionX = 0;
    uint32_t m_TilesPerSectionY = 0;
    uint32_t m_SectionsX = 0;
    uint32_t m_SectionsY = 0;
    uint32_t m_SavedWidth = 0;              // second copies, carried by the binary form
    uint32_t m_SavedHeight = 0;
    uint32_t m_SavedTilesPerSectionX = 0;
    uint32_t m_SavedTilesPerSectionY = 0;
    float m_TileWidth = 0.0f;
    float m_TileDepth = 0.0f;
    float m_SectionWidth = 0.0f;
    float m_SectionDepth = 0.0f;
    float m_VertexSpacingX = 0.0f;
    float m_VertexSpacingZ = 0.0f;
    float m_WorldMinX = 0.0f;
    float m_WorldMinZ = 0.0f;
    float m_WorldMaxX = 0.0f;
    float m_WorldMaxZ = 0.0f;
    float m_VectorA[4] = {0.0f, 0.0f, 0.0f, 1.0f};   // carried by the binary form
    float m_VectorB[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    // Tiles: m_Tiles[x][y], one reference each.
    std::vector<std::vector<CMapTileInfo*>> m_Tiles;

    // Height field and change tracking.
    std::vector<SMapVertex> m_Vertices;                 // index vy * columns + vx
    int32_t m_ChangePending = 0;
    std::vector<uint8_t> m_ChangedTiles;                // index y * width + x
    std::vector<uint8_t> m_TerrainSections;             // index sy * sections across + sx
    std::vector<uint8_t> m_RoadSections;
    std::vector<uint8_t> m_ThirdSections;
    std::vector<uint8_t> m_WaterSections;
    std::vector<uint8_t> m_EnvironmentSections;
    std::vector<SSectionTimer> m_SectionTimers;
    std::vector<uint8_t> m_SectionBytes;
    std::vector<uint8_t> m_BorderSections;              // territory border change flags
    float m_TransitionDuration = 4.0f;
    int32_t m_DisplayValue = 0;
    int32_t m_DisplayAcknowledged = 0;
    int32_t m_DisplaySwitch = 1;
    int32_t m_BulkEdit = 0;
    int32_t m_TerrainFinished = 0;
    int32_t m_Tactical = 0;
    int32_t m_MapEditorMode = 0;

    // Start points of a tactical battle.
    std::vector<CGridPoint> m_AttackerStartPoints;
    std::vector<CGridPoint> m_DefenderStartPoints;
    std::vector<CGridPoint> m_EscapeTiles;

    // Terrain decorations.
    std::vector<SMapDecal> m_Decals;
    std::vector<SMapPeakEffect> m_PeakEffects;

    // Continents and water bodies.
    int32_t m_NumContinents = 0;

    // Random tile lists and start locations.
    int32_t m_RandomTilesPrepared = 0;
    std::array<std::vector<CGridPoint>, NUM_CATEGORIES> m_CategoryTiles;
    std::array<std::vector<int32_t>, NUM_CATEGORIES> m_CategoryOrders;
    std::array<uint32_t, NUM_CATEGORIES> m_CategoryCursors{};
    std::vector<CGridPoint> m_ShoreTiles;
    std::vector<int32_t> m_ShoreOrder;
    uint32_t m_ShoreCursor = 0;
    std::multimap<int32_t, CGridPoint> m_ContinentTiles;
    std::vector<int32_t> m_ContinentIDs;       // first-seen order
    std::vector<int32_t> m_ContinentCounts;    // parallel to m_ContinentIDs
    std::multimap<int32_t, CGridPoint> m_WaterBodyTiles;
    std::vector<int32_t> m_WaterBodyIDs;
    std::vector<int32_t> m_WaterBodyCounts;
    std::vector<std::unique_ptr<SStartLocation>> m_StartLocations;

    // Tile groups, ascending index from 0.
    std::vector<std::unique_ptr<CMapTileGroup>> m_TileGroups;

    // Tints and texture layers.
    float m_EnvironmentTints[NUM_ENVIRONMENTS][4] = {};
    std::vector<std::array<float, 4>> m_TileTints;      // index y * width + x
    std::vector<std::string> m_TextureLayerNames;
    std::vector<STerrainLayerRecord> m_EnvironmentLayers;
    std::vector<STerrainLayerRecord> m_SubTerrainLayers;
    float m_EnvironmentThresholds[NUM_ENVIRONMENTS] = {};   // the snow levels
    float m_EnvironmentColorStrength = 1.0f;
    // Both kernel sets, expanded per vertex of a tile; built on first use.
    bool m_BlendKernelsBuilt = false;
    std::vector<std::array<float, 9>> m_SharedBlendKernels;
    std::vector<std::array<float, 9>> m_NeighbourBlendKernels;
    // The terrain index of "HillsTerrain" when the storage was allocated, -1 without.
    int32_t m_HillsTerrainIndex = -1;

    // What the map generator sets.
    int32_t m_Generating = 0;
    int32_t m_VertexDataReady = 0;
    float m_WaterColors[NUM_ENVIRONMENTS][4] = {};
    std::vector<std::array<float, 4>> m_TileWaterColors;   // index y * width + x
    float m_MapColor1[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_MapColor2[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    // Scroll offsets of the water and cloud layers and their phase.
    float m_ScrollOffsets[6] = {};
    float m_ScrollPhase = 0.0f;
    // Per vertex of a tile (VX * VY), the distances to the eight neighbour
    // tiles' reference points and the tile's own centre.
    std::vector<std::array<float, 9>> m_VertexDistances;

    // Rivers.
    std::vector<CMapRiverData*> m_Rivers;      // one reference each
    int32_t m_NextRiverID = 0;
    int32_t m_RiverUpdatePending = 0;
    int32_t m_RiversChanged = 0;

    // Game modifiers placed on single tiles, by key y * width + x.
    std::map<int32_t, STileModifierEntry> m_TileModifiers;

    // Territory borders: the outlines per player index, the players (and
    // colours) of the last rebuild, and the map-wide mark with its note.
    std::map<int32_t, std::vector<STerritoryOutline>> m_TerritoryOutlines;
    std::vector<STerritoryBorderPlayer> m_TerritoryBorderPlayers;
    int32_t m_BorderChangedEverywhere = 0;
    int32_t m_BorderRebuildPickedUp = 0;
    // The map's update: the mark picked up goes.
    void SettleBorderChangedEverywhere();
    void ForgetTerritoryBorders();

    // ---- Road masks (MapDataRoadMasks.cpp) ----
    // The tile's mask from its road neighbours and each neighbour's bit
    // toward the tile, after a road was laid on it or taken up.
    void UpdateRoadMasksAround(uint32_t x, uint32_t y);
};
