#pragma once

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/MapGen/MapGenRecords.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class CAStarPathFinder;
class CEnvironmentType;
class CMapData;
class CMapSaver;
class CMapSettings;
class CMapStamp;
class CMapStampPlacement;
class CMapType;
class CMapTypeStyleData;
class CSectorMapper;
class CStampPlacer;
class CTerrainType;
struct SAStarNode;
struct SMapGenReport;

// The path finder's step-cost callback (as engine/AStarPathFinder.h has it).
using AStarStepCostFn = uint32_t (*)(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                     int32_t toX, int32_t toY, int32_t direction, uint32_t flags,
                                     const SAStarNode* node);

// The working record of one random map generation: the sizes and settings
// the driver fills in before it runs, and the lists its phases share (sector
// quotas, pending tiles, terrain regions, painted tiles). It lives for one
// generation only and is not copied.
//
// Every random draw of a generation goes through this thread's classic C
// runtime generator, seeded once with the map seed by the driver; the order
// of the draws is part of each phase, so the same seed and data give the
// same map.
//
// References: the record holds one reference each on the map, the map type,
// the style and the default terrain type; the sector mapper is borrowed (its
// holder outlives the generation).
//
// Threads: the game thread only.
class CMapGenerator
{
public:
    // The percentage that asks InitSectorQuotas to draw it from the style.
    static constexpr float DRAW_WATER_PERCENTAGE = 4294967296.0f;
    // The cost of entering a tile on the generator's path tests; 31 refuses it.
    static constexpr uint32_t PATH_STEP_COST = 20;
    // Flags and expansion budget of every path test.
    static constexpr uint32_t PATH_SEARCH_FLAGS = 137;
    static constexpr int32_t PATH_SEARCH_BUDGET = 1000;
    // Asked for when the record requests no start locations.
    static constexpr int32_t DEFAULT_START_LOCATION_REQUEST = 32;

    // A tile test land generation hands over: (x, y, terrain type).
    using TileTest = bool (CMapGenerator::*)(int32_t, int32_t, const CTerrainType*) const;

    CMapGenerator();
    ~CMapGenerator();
    CMapGenerator(const CMapGenerator&) = delete;
    CMapGenerator& operator=(const CMapGenerator&) = delete;

    // ---- Set-up (MapGenerator.cpp) ----

    // A reference is added; null drops the current map.
    void SetMap(CMapData* map);
    CMapData* GetMap() const { return m_Map.Get(); }
    // Borrowed; may be null (then no tile counts as reserved and every path
    // test succeeds, but nothing is painted).
    void SetSectorMapper(CSectorMapper* mapper) { m_SectorMapper = mapper; }
    CSectorMapper* GetSectorMapper() const { return m_SectorMapper; }
    // Takes the map type, the style (a reference each), the seed and the
    // keep-terrain flag. Nothing without settings.
    void ReadMapTypeSettings(const CMapSettings* settings);
    CMapType* GetMapType() const { return m_MapType.Get(); }
    CMapTypeStyleData* GetMapStyle() const { return m_MapStyle.Get(); }
    void SetMapType(CMapType* mapType);
    void SetMapStyle(CMapTypeStyleData* style);
    void SetDimensions(int32_t tilesAcross, int32_t tilesDown, int32_t vertexResolutionAcross,
                       int32_t vertexResolutionDown, float tileWorldWidth, float tileWorldHeight,
                       int32_t tilesPerSectorAcross, int32_t tilesPerSectorDown);
    // In tiles.
    void SetBorder(int32_t borderAcross, int32_t borderDown);
    void SetRequestedStartLocations(int32_t count) { m_RequestedStartLocations = count; }
    void SetSeed(uint32_t seed) { m_Seed = seed; }
    void SetTactical(int32_t tactical) { m_Tactical = tactical; }
    void SetKeepTerrain(int32_t keep) { m_KeepTerrain = keep; }
    // A reference is added.
    void SetDefaultTerrainType(CTerrainType* type);
    // The two colours of a freshly generated map: colour 2 (111, 117, 124)
    // and then colour 1 (120, 105, 88), over 255, opaque. Nothing without a map.
    void ApplyFreshMapColors();
    // Makes the terrain regions list exactly count entries long (one per
    // terrain type list position); a negative count empties it.
    void ResizeRegionLists(int32_t count);

    int32_t GetTilesAcross() const { return m_TilesAcross; }
    int32_t GetTilesDown() const { return m_TilesDown; }
    int32_t GetVertexResolutionAcross() const { return m_VertexResolutionAcross; }
    int32_t GetVertexResolutionDown() const { return m_VertexResolutionDown; }
    float GetTileWorldWidth() const { return m_TileWorldWidth; }
    float GetTileWorldHeight() const { return m_TileWorldHeight; }
    int32_t GetTilesPerSectorAcross() const { return m_TilesPerSectorAcross; }
    int32_t GetTilesPerSectorDown() const { return m_TilesPerSectorDown; }
    int32_t GetBorderAcross() const { return m_BorderAcross; }
    int32_t GetBorderDown() const { return m_BorderDown; }
    int32_t GetRequestedStartLocations() const { return m_RequestedStartLocations; }
    uint32_t GetSeed() const { return m_Seed; }
    int32_t IsTactical() const { return m_Tactical; }
    int32_t GetKeepTerrain() const { return m_KeepTerrain; }
    int32_t GetStampQuantity() const { return m_StampQuantity; }
    void SetStampQuantity(int32_t quantity) { m_StampQuantity = quantity; }
    int32_t GetWildlandsCount() const { return m_WildlandsCount; }
    void SetWildlandsCount(int32_t count) { m_WildlandsCount = count; }

    // ---- Base land type and region edges (MapGenLandTypes.cpp) ----

    // The index in types of the type land is laid with first: base terrain
    // before the rest, then plain terrain before features, before border
    // terrain, then the lower "PlacementOrder", then the higher
    // "MapGenPlaceChance". 0 for fewer than two types.
    static int32_t ChooseBaseLandType(const std::vector<CTerrainType*>& types);
    // Whether a sorts before b under that ordering; a null type never does.
    static bool CompareLandTerrainTypes(const CTerrainType* a, const CTerrainType* b);
    // Appends to the region's edge list each tile of it, in list order, that
    // has a neighbour on the map of another terrain type index than the
    // type's. Nothing without a type or a map.
    static void CollectRegionEdgeTiles(STerrainRegion& region, const CTerrainType* type, const CMapData* map);

    // ---- Environments (MapGenEnvironments.cpp) ----

    // The environment type of an environment code (0 barren, 1 dead, 2
    // grassland): the first type carrying the code, else the type at that
    // list position, as data that names its environments otherwise still
    // lists them in code order. With a reference for the caller; null when
    // neither exists.
    static CEnvironmentType* FindEnvironmentForCode(int32_t code);

    // ---- Sector bookkeeping (MapGenSectors.cpp) ----

    // Counts the inner sectors (clear of the border), derives how many stay
    // water from the percentage (DRAW_WATER_PERCENTAGE: drawn from the style)
    // and lists every sector as inner or outer with count 0.
    void InitSectorQuotas(float percentage);
    // Lists the sectors again from the given counts; the inner sectors the
    // list leaves out are kept out of placement and count towards water.
    void RebuildSectorLists(const std::vector<SMapGenSector>& sectors);
    // Both ignore a sector that is not inner (its count reads as 0).
    void CountSectorUseBySector(int32_t sectorX, int32_t sectorY);
    int32_t GetSectorUse(int32_t sectorX, int32_t sectorY) const;
    // Whether the sector's tile rectangle lies inside the border (inclusive).
    bool IsInnerSector(int32_t sectorX, int32_t sectorY) const;
    // A water percentage between min and max in steps of 0.001 (one draw),
    // or min without a draw when the two are nearly equal or less than a
    // step apart; an inverted range is taken the right way round.
    static float DrawWaterPercentage(float min, float max);

    float GetWaterPercentage() const { return m_WaterPercentage; }
    int32_t GetWaterSectorCount() const { return m_WaterSectorCount; }
    int32_t GetInnerSectorCount() const { return m_InnerSectorCount; }
    const std::vector<SMapGenSector>& GetInnerSectors() const { return m_InnerSectors; }
    const std::vector<SMapGenSector>& GetOuterSectors() const { return m_OuterSectors; }

    // ---- Tile painting, regions and vertex heights (MapGenTiles.cpp) ----

    // 0 without a sector mapper, for a tile off the map or reserved; else
    // paints at once and answers 1.
    int32_t PaintTile(CTerrainType* type, int32_t x, int32_t y, int32_t direction, float distance, int32_t reserve,
                      int32_t nameIndex, int32_t extra);
    // Draws the height, writes the record's values and the terrain, reserves
    // the tile when asked and lists it as painted. 1.
    int32_t PaintTileFromRecord(CTerrainType* type, const SPendingTile& record);
    // The same guards as PaintTile; 1 also when the tile was queued before
    // (the first record stays). A newly queued tile joins the type's last
    // region, widening its box.
    int32_t QueuePendingTile(CTerrainType* type, int32_t x, int32_t y, int32_t direction, float distance,
                             int32_t reserve, int32_t nameIndex, int32_t extra);
    // A new region of the type's list position starting at (x, y); borrowed
    // until the regions change. Null for a null type.
    STerrainRegion* BeginTerrainRegion(const CTerrainType* type, int32_t x, int32_t y);
    // The regions of a terrain type list position; empty out of range.
    const std::vector<STerrainRegion>& GetTerrainRegions(int32_t typeIndex) const;
    std::vector<STerrainRegion>* GetTerrainRegionsOf(int32_t typeIndex);
    int32_t GetRegionListCount() const { return int32_t(m_Regions.size()); }
    const std::vector<SPendingTile>& GetPendingTiles() const { return m_PendingTiles; }
    // Empties the queue (its tiles stay in their regions).
    void ClearPendingTiles();
    const std::vector<CGridPoint>& GetPaintedTiles() const { return m_PaintedTiles; }
    // The last step of a generation: every tile's vertex heights (rows
    // outer), then the whole map's smoothing and texture blending; marks the
    // map's vertex data as ready and clears its changed-tile map.
    void CalculateVertexHeights();

    // ---- Water, water blocking and coast repair (MapGenWater.cpp) ----

    // Every tile becomes the water type (direction 8, distance 0, no name),
    // x outer, y inner. Nothing without a map or a water type.
    void GenerateWaterLayer(CTerrainType* waterType);
    // Terrain, direction, distance, a height drawn in the type's range (0
    // without a type) and name index, in that order.
    void SetTile(int32_t x, int32_t y, CTerrainType* type, int32_t direction, float distance, int32_t nameIndex);
    // Reserves every water tile in the sector mapper.
    void BlockWaterTiles();
    // Repairs shores over the rectangle grown by one tile on every side.
    void FixCoastTerrain(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // The tile's terrain is water or of the coastal supercategory; the type
    // is not looked at.
    bool IsWaterOrCoastalTile(int32_t x, int32_t y, const CTerrainType* type) const;
    // The type (the default terrain type when null; false without one) may
    // replace the tile's terrain, the tile is not reserved and the type's
    // border rules allow it there.
    bool CanPlaceTerrainAt(int32_t x, int32_t y, const CTerrainType* type) const;

    // ---- Start locations and path tests (MapGenStartLocations.cpp) ----

    // Adds the start locations the map file assigns (savedMap may be null),
    // then random ones spread apart and joined by land, relaxing the spacing
    // one tile a pass until enough are found or it falls below 2.
    void GenerateStartingLocations(const CMapSaver* savedMap);
    // Start locations from the map's candidates at least spacing apart
    // (Chebyshev) and joined by land to every one the map holds; answers how
    // many were added. 0 for spacing 0 or count <= 0.
    int32_t PlaceRandomStartLocations(int32_t spacing, int32_t count);
    // A land path search; costFunction null means LandPathCost. True without
    // a sector mapper.
    bool HasLandPath(int32_t x, int32_t y, int32_t goalX, int32_t goalY, AStarStepCostFn costFunction) const;
    // A path along the shore (water and coast cost more) into path; true on
    // success or without a sector mapper (path then empty).
    bool FindShorePath(int32_t x, int32_t y, int32_t goalX, int32_t goalY, std::vector<CGridPoint>& path) const;

    // ---- Stamp settings and the stamp placer (MapGenStampPlacer.cpp) ----

    // The stamp quantity for the map's width, the wildlands count from the
    // map type and the master-quest container stamp switched on or off by
    // the master-quest victory option.
    void ApplyStampSettings(const CMapSettings* settings);
    // Whether the placer's sector takes the stamp (on the placer's result
    // slot, a new placement; without one the stamp is only tested).
    bool PlaceStampInSector(CStampPlacer& placer, CMapStamp* stamp);
    // A style index 0-8 of the stamp, or -1.
    int32_t ChooseStampStyle(const CStampPlacer& placer, const CMapStamp* stamp) const;
    bool StampOverlapsPlaced(const CStampPlacer& placer, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    bool HasCopyNearby(const CStampPlacer& placer, const CMapStamp* stamp, int32_t x0, int32_t y0, int32_t x1,
                       int32_t y1) const;
    bool AreSectorsUsed(const CStampPlacer& placer, int32_t x, int32_t y, int32_t sectorsX, int32_t sectorsY) const;

    // ---- Stamp-based land (MapGenStampLand.cpp, MapGenSeedFile.cpp, MapGenLandBridges.cpp) ----

    // Replays the stamps of an earlier run from the map seed file of this
    // seed, map type and style; 1 when the file was read to its end and at
    // least one stamp was placed.
    int32_t LoadMapSeedFile();
    // Fills the free inner sectors with stamps by size passes, Frequency and
    // style quotas, then joins them by land bridges.
    void GenerateStampLand(const std::vector<CTerrainType*>& landTypes);
    // Puts the placement's stamp on the map and counts its sectors; 0 for a
    // null placement or when the stamp was not put on the map.
    int32_t ApplyStampPlacement(CMapStampPlacement* placement, std::vector<SMapGenSector>& coveredSectors);
    // Land bridges between placements that no land path joins.
    void LinkStampLand(const std::vector<SMapGenSector>& coveredSectors,
                       const std::vector<CMapStampPlacement*>& placements);
    // Paints a disc of the type; answers the number of tiles painted.
    int32_t PaintTerrainDisc(CTerrainType* type, int32_t centreX, int32_t centreY, int32_t offsetX, int32_t offsetY,
                             int32_t radius, int32_t nameIndex, int32_t extra, int32_t wholeMap, TileTest test);

    // ---- Coast terrain (MapGenCoast.cpp) ----

    void FillCoastTerrain(const std::vector<CTerrainType*>& coastTypes, const std::vector<CTerrainType*>& waterTypes);
    void GrowTerrainPatches(CTerrainType* type, const std::vector<CGridPoint>& candidates);
    // 1 when at least minimum tiles waited and were painted.
    int32_t CommitPendingTiles(CTerrainType* type, int32_t minimum);

    // ---- Environment art, decals and props (MapGenEnvironmentArt.cpp, MapGenDecals.cpp, MapGenProps.cpp) ----

    void RegisterEnvironmentArt();
    void ApplyEnvironmentWaterColors();
    // Nothing in the "BASIC" mode.
    void GenerateDecals();
    // 0 when nothing was scanned, else the column bound used.
    int32_t PlaceEnvironmentProps();

    // ---- The driver (MapGenDriver.cpp) ----

    // Generates into the map: fresh, from a map image, or over the map it
    // already holds (keepExistingMap).
    void Generate(CMapSaver* image, int32_t keepExistingMap);

    // ---- Land grown to the water share (MapGenLandGrowth.cpp) ----

    // Tiles of open sea kept along every map edge by the growth.
    static constexpr int32_t LAND_GROWTH_EDGE = 3;
    // Water (category 1) and coastal water (7).
    static bool IsWaterCategory(int32_t category);
    static int32_t CountWaterTiles(const CMapData& map);
    // The water tiles the drawn percentage allows on the whole map.
    int32_t GetWaterTileTarget() const;
    // The stamps lay land in the inner sectors only, each an island with a
    // sea rim, so a small map came out mostly water whatever its style
    // asked. This grows land of the type from the shores (random shore
    // tiles, discs of radius 1-2, inside LAND_GROWTH_EDGE and past the
    // stamp border) until the water tiles are down to GetWaterTileTarget.
    // Never turns land to water. Then fills the small ponds (below), so the
    // share may end a little under the target. Answers the tiles painted; 0
    // without a map, a type or a style, and on a tactical map.
    int32_t GrowLandToWaterShare(CTerrainType* landType);
    // Paints with the type every body of water (4-connected) of fewer than
    // 4 tiles that does not reach the map's edge: the pockets the growth
    // leaves. Reserved tiles stay. Answers the tiles painted.
    int32_t FillSmallPonds(CTerrainType* landType);

private:
    // Sector grid sizes: the mapper's, or derived from the tiles without one.
    int32_t GetSectorsAcross() const;
    int32_t GetSectorsDown() const;
    SMapGenSector* FindInnerSector(int32_t sectorX, int32_t sectorY);
    const SMapGenSector* FindInnerSector(int32_t sectorX, int32_t sectorY) const;
    // The PaintTile guards: a mapper, a tile on the map, not reserved.
    bool IsTilePaintable(int32_t x, int32_t y) const;

    // Sector quotas.
    float m_WaterPercentage = -1.0f;
    int32_t m_WaterSectorCount = 0;
    int32_t m_InnerSectorCount = 0;
    std::vector<SMapGenSector> m_OuterSectors;
    std::vector<SMapGenSector> m_InnerSectors;

    SmartPtr<CMapType> m_MapType;
    SmartPtr<CMapTypeStyleData> m_MapStyle;
    SmartPtr<CMapData> m_Map;
    CSectorMapper* m_SectorMapper = nullptr;   // borrowed
    int32_t m_RequestedStartLocations = 0;
    int32_t m_TilesAcross = 0;
    int32_t m_TilesDown = 0;
    int32_t m_VertexResolutionAcross = 5;
    int32_t m_VertexResolutionDown = 5;
    float m_TileWorldWidth = 0.0f;
    float m_TileWorldHeight = 0.0f;
    int32_t m_TilesPerSectorAcross = 0;
    int32_t m_TilesPerSectorDown = 0;
    int32_t m_BorderAcross = 0;   // in tiles
    int32_t m_BorderDown = 0;
    int32_t m_StampQuantity = 0;
    int32_t m_WildlandsCount = -1;
    uint32_t m_Seed = 0;
    int32_t m_Tactical = 0;
    int32_t m_KeepTerrain = 0;

    // Tile painting.
    std::vector<SPendingTile> m_PendingTiles;
    std::set<std::pair<int32_t, int32_t>> m_PendingKeys;   // the (x, y) of every queued tile
    std::vector<std::vector<STerrainRegion>> m_Regions;     // by terrain type list position
    std::vector<CGridPoint> m_PaintedTiles;
    SmartPtr<CTerrainType> m_DefaultTerrainType;

    // ---- Coasts and dressing (MapGenCoast.cpp .. MapGenProps.cpp) ----
public:
    // The prop density 0..5 of the preference "EnvPropsTitle" (section
    // "Display", default 2), clamped as it indexes a table; -1 without a
    // preferences store.
    static int32_t GetEnvironmentPropDensity();

    // ---- The driver's phase report (MapGenDriver.cpp) ----
public:
    // Borrowed; Generate lists its phases in it. Null: no report.
    void SetReport(SMapGenReport* report) { m_Report = report; }

private:
    // Runs one step of Generate as a named phase of the report.
    template <typename TStep>
    void RunPhase(const char* name, TStep&& step);
    // The two ways Generate fills a map: from nothing, or from a map image.
    // coastTypes receives the coast terrain types (references the caller
    // releases).
    void GenerateFreshMap(const std::vector<CTerrainType*>& landTypes, const std::vector<CTerrainType*>& waterTypes,
                          std::vector<CTerrainType*>& coastTypes);
    void GenerateFromMapImage(CMapSaver& image, const std::vector<CTerrainType*>& waterTypes,
                              std::vector<CTerrainType*>& coastTypes);

    SMapGenReport* m_Report = nullptr;
};

// Builds a generator for the map and the settings, runs it and destroys it.
// The mapper is borrowed. World set-up asks for players + 1 start
// locations; a battle map asks for none and passes tactical 1.
void GenerateRandomMap(CMapData* map, CSectorMapper* mapper, CMapSettings* settings, int32_t requestedStartLocations,
                       CMapSaver* image, int32_t keepExistingMap, int32_t tactical);
// A map read from a file holds its tiles but none of what the generator
// derives from them for drawing: the texture layers of the environments and
// terrain types, and the vertex heights and blend lists of every tile. This
// is the generator's last pass over such a grid (it clears and places
// nothing). The pass draws its shades from the thread's C random numbers
// and puts the stream back where it was: how a map looks must not move the
// game's numbers, so a game on a map file or continued from a save plays on
// as it would have.
void FinishAppliedMapTerrain(CMapData* map, CSectorMapper* mapper);
