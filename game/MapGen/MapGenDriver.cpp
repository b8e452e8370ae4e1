/*
 * Takes map generation from the settings to a finished map. GenerateRandomMap builds a
 * CMapGenerator on the stack, hands it the map, mapper, sizes, border and seed, and calls
 * Generate, which prepares the grid, picks a terrain route and then works out tile groups and
 * vertex heights. Stages run through RunPhase, which times them when a report is attached.
 * Generate seeds the shared CRT random state first, so reordering stages that draw from it changes
 * the map a seed gives. FinishAppliedMapTerrain redoes only art and heights for a map that already
 * has its tiles.
 */
#include "game/MapGen/MapGenerator.h"

#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "engine/AStarPathFinderHandle.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/TimeBlock.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/MapGen/MapGenReport.h"
#include "game/OrvaneShell.h"
#include "game/World/IWorldStartServices.h"

#include <vector>

namespace
{
// The vertices along a tile edge: fewer in the "BASIC" mode.
constexpr int32_t MAPGEN_DRIVER_BASIC_VERTICES = 3;
// Five vertices span four steps along a tile edge, three span two.
constexpr int32_t MAPGEN_DRIVER_FULL_VERTICES = 5;
constexpr const char* MAPGEN_DRIVER_SEPARATOR = "---------------------------------------------";

void MapGenDriverLogSeparators()
{
    DebugMessage("%s", MAPGEN_DRIVER_SEPARATOR);
    DebugMessage("%s", MAPGEN_DRIVER_SEPARATOR);
}

// At a frequency of 10,000,000 ticks a second, 25,000 ticks give 25,000 * 1000 / 10,000,000 = 2.5.
// The product is taken in double, so a large tick count cannot overflow it, and a frequency of
// zero or less gives 0.0 instead of a division by zero.
double MapGenDriverMilliseconds(int64_t ticks)
{
    const int64_t frequency = platform::GetPerformanceFrequency();
    return frequency > 0 ? double(ticks) * 1000.0 / double(frequency) : 0.0;
}

// The settings' size in sectors on one axis, unless it is none or more than
// the mapper holds: the map lives on the mapper, so it never reaches past it.
int32_t MapGenDriverSectorCount(int32_t fromSettings, int32_t fromMapper, const char* axis)
{
    // With 20 sectors on the mapper, a setting of 12 is kept, while 0, -1 and 24 all give 20 and a
    // warning in the log.
    if (fromSettings >= 1 && fromSettings <= fromMapper) {
        return fromSettings;
    }
    DebugMessage("WARNING: GenerateRandomMap: the settings ask for %d sectors %s, the map has %d", fromSettings, axis,
                 fromMapper);
    return fromMapper;
}

// The terrain lists of one generation; the references go with it.
struct SMapGenDriverTerrain
{
    std::vector<CTerrainType*> land;
    std::vector<CTerrainType*> water;
    std::vector<CTerrainType*> coast;

    // Runs on each way out of Generate once the lists exist, including the return for an empty
    // list, so no exit needs a release of its own. The struct must not be copied: both copies
    // would release the same references.
    ~SMapGenDriverTerrain()
    {
        ReleaseTerrainTypes(land);
        ReleaseTerrainTypes(water);
        ReleaseTerrainTypes(coast);
    }
};
} // namespace

// The step runs exactly once with or without a report; only the timing depends on m_Report. Its
// return value is ignored, so a step passes results out through captured variables. Entries are
// appended as steps finish and are not merged by name: GenerateFreshMap runs MAPGEN_PHASE_DECALS
// twice and so leaves two entries, which have to be added up for that name's total.
template <typename TStep>
void CMapGenerator::RunPhase(const char* name, TStep&& step)
{
    if (m_Report == nullptr) {
        step();
        return;
    }
    const int64_t start = platform::GetPerformanceCounter();
    step();
    SMapGenPhaseTime phase;
    phase.name = name;
    phase.milliseconds = MapGenDriverMilliseconds(platform::GetPerformanceCounter() - start);
    m_Report->phases.push_back(phase);
}

// The route depends on image, keepExistingMap and m_KeepTerrain. Without an image,
// GenerateFreshMap runs; with an image and keepExistingMap at 0, GenerateFromMapImage runs; with
// an image and a kept map, only decals are made. A nonzero m_KeepTerrain skips all three, and just
// the shared steps before and after them remain. keepExistingMap also guards the grid reset and
// the water layer, which would otherwise work on tiles that are meant to stay.
void CMapGenerator::Generate(CMapSaver* image, int32_t keepExistingMap)
{
    CMapData* map = m_Map.Get();
    if (map == nullptr || m_SectorMapper == nullptr) {
        return;
    }
    CTimeBlock timer("Map Generation: ");
    // Seeding has to come before any stage draws a number; a draw ahead of it would depend on
    // whatever ran earlier in the process.
    platform::CrtSrand(m_Seed);
    DebugMessage("Map Random Seed: %lu", static_cast<unsigned long>(m_Seed));

    if (keepExistingMap == 0) {
        // Tiles an earlier map reserved on a mapper used again would refuse
        // this map's land: the same seed must give the same map.
        m_SectorMapper->ClearReservedTiles();
        // A return inside the lambda would leave only the lambda, so the outcome is carried out
        // through this flag and tested after the phase.
        bool initialised = false;
        RunPhase(MAPGEN_PHASE_SETUP, [&] {
            map->Clear();
            MapGenDriverLogSeparators();
            // The grid may have been made for other sizes: it takes the
            // generator's, which are the mapper's.
            initialised = map->Initialize(uint32_t(m_TilesAcross), uint32_t(m_TilesDown),
                                          uint32_t(m_VertexResolutionAcross), uint32_t(m_VertexResolutionDown),
                                          m_TileWorldWidth, m_TileWorldHeight, uint32_t(m_TilesPerSectorAcross),
                                          uint32_t(m_TilesPerSectorDown),
                                          float(m_SectorMapper->GetSectorWorldWidth()),
                                          float(m_SectorMapper->GetSectorWorldHeight())) != 0;
            if (m_MapType && m_MapStyle) {
                DebugMessage("Map Size: %s\nMap Style: %s", m_MapType->GetDisplayName().c_str(),
                             m_MapStyle->GetDisplayName().c_str());
            }
            DebugMessage("\tSectors: %lu x %lu", static_cast<unsigned long>(GetSectorsAcross()),
                         static_cast<unsigned long>(GetSectorsDown()));
            DebugMessage("\tTiles: %lu x %lu", static_cast<unsigned long>(m_TilesAcross),
                         static_cast<unsigned long>(m_TilesDown));
            DebugMessage("Tile Vertex Resolution: %lu x %lu vertices",
                         static_cast<unsigned long>(m_VertexResolutionAcross),
                         static_cast<unsigned long>(m_VertexResolutionDown));
            ApplyFreshMapColors();
        });
        // The grid logged the sizes it refused; there is nothing to fill.
        if (!initialised) {
            return;
        }
    }

    SMapGenDriverTerrain terrain;
    // Category 0 fills the land list and category 1 the water list. The coast list stays empty
    // here; the routes that lay coasts fill it themselves.
    CollectTerrainTypesByCategory(0, terrain.land, 1);
    CollectTerrainTypesByCategory(1, terrain.water, 1);
    // Both lists must hold at least one type from here on: water.front() is read for the water
    // layer, and GenerateFreshMap indexes the land list.
    if (terrain.land.empty() || terrain.water.empty()) {
        return;
    }

    RunPhase(MAPGEN_PHASE_ENVIRONMENT_ART, [&] { RegisterEnvironmentArt(); });
    ResizeRegionLists(GetTerrainTypeCount());
    if (keepExistingMap == 0) {
        // Land growth paints over water tiles and counts them against its target, so the water has
        // to be down before a route runs.
        RunPhase(MAPGEN_PHASE_WATER_LAYER, [&] { GenerateWaterLayer(terrain.water.front()); });
        MapGenDriverLogSeparators();
    }

    if (image == nullptr && m_KeepTerrain == 0) {
        GenerateFreshMap(terrain.land, terrain.water, terrain.coast);
    } else if (image != nullptr && keepExistingMap != 0) {
        if (m_KeepTerrain == 0) {
            RunPhase(MAPGEN_PHASE_DECALS, [&] { GenerateDecals(); });
        }
    } else if (image != nullptr && m_KeepTerrain == 0) {
        GenerateFromMapImage(*image, terrain.water, terrain.coast);
    }

    IWorldStartServices& services = GetWorldStartServices();
    services.AdvanceLoadingProgress();
    RunPhase(MAPGEN_PHASE_TILE_GROUPS, [&] {
        // A kept map goes on with the status and flags it has. The choke points between tile
        // groups are calculated for new and kept maps alike, and on a new map the group flags must
        // be ready before that call.
        if (keepExistingMap == 0) {
            map->ComputeChokePointStatus(0);
            map->ResetTileGroupFlags();
            map->CalculateTileGroupFlags();
        }
        CAStarPathFinderHandle finder(m_SectorMapper);
        map->CalculateChokePointsBetweenTileGroups(finder.Get());
    });
    services.AdvanceLoadingProgress();
    // Placed after the routes, so the heights are calculated with the terrain they left; kept maps
    // pass through here too.
    RunPhase(MAPGEN_PHASE_VERTEX_HEIGHTS, [&] { CalculateVertexHeights(); });
    services.AdvanceLoadingProgress();

    if (keepExistingMap == 0) {
        MapGenDriverLogSeparators();
        DebugMessage("NOTE: The extra tiles don't appear to be in MapData at this point.");
    }
    DebugMessage("Map Generation Complete");
}

// Builds the terrain from stamps or a seed file, in an order where each stage relies on the one
// before: land, then coasts along it, then starting locations, continents and props. coastTypes is
// an output, filled in the coast phase; its references belong to the caller, which releases them.
void CMapGenerator::GenerateFreshMap(const std::vector<CTerrainType*>& landTypes,
                                     const std::vector<CTerrainType*>& waterTypes,
                                     std::vector<CTerrainType*>& coastTypes)
{
    CMapData* map = m_Map.Get();
    RunPhase(MAPGEN_PHASE_WATER_COLORS, [&] { ApplyEnvironmentWaterColors(); });
    RunPhase(MAPGEN_PHASE_LAND, [&] {
        // Stamps are only the fallback for when the seed file gives 0; the growth below follows
        // either source. Its target is a count of water tiles: a 100 x 100 map with 60 percent
        // wanted gives 6000, and growth goes on while more water than that is left and shore tiles
        // remain.
        if (LoadMapSeedFile() == 0) {
            GenerateStampLand(landTypes);
        }
        // The stamps alone leave a small map mostly water: the land grows
        // to the style's share before the coasts are laid along it.
        GrowLandToWaterShare(landTypes[size_t(ChooseBaseLandType(landTypes))]);
        map->PrepareRandomStartingPoints(1);
    });
    RunPhase(MAPGEN_PHASE_WATER_BLOCKING, [&] { BlockWaterTiles(); });
    MapGenDriverLogSeparators();
    RunPhase(MAPGEN_PHASE_COAST_FILL, [&] {
        // Category 1 is the one Generate collected the water list with, so the coast types are
        // those that must border water.
        CollectTerrainTypesMustBorderCategory(1, coastTypes);
        FillCoastTerrain(coastTypes, waterTypes);
    });
    // The corners passed are tile positions, so a map 100 tiles across gives 0 and 99.
    RunPhase(MAPGEN_PHASE_COAST_REPAIR, [&] { FixCoastTerrain(0, 0, m_TilesAcross - 1, m_TilesDown - 1); });
    // The second test matters when no locations were requested: 0 < 0 is false, yet a map with
    // none still gets them. With 4 requested, 3 present runs the phase and 4 skips it.
    if (m_Tactical == 0 &&
        (map->GetNumStartLocations() < m_RequestedStartLocations || map->GetNumStartLocations() == 0)) {
        RunPhase(MAPGEN_PHASE_START_LOCATIONS, [&] { GenerateStartingLocations(nullptr); });
    }
    // Growth can widen continents or join them, so the IDs are cleared and given anew only after
    // the land and coast stages are done.
    RunPhase(MAPGEN_PHASE_CONTINENTS, [&] {
        map->PrepareRandomStartingPoints(0);
        map->ResetContinentIDs();
        map->GenerateContinentIDs();
    });
    RunPhase(MAPGEN_PHASE_DECALS, [&] { GenerateDecals(); });
    if (m_Tactical == 0) {
        RunPhase(MAPGEN_PHASE_PROPS, [&] { PlaceEnvironmentProps(); });
    }
    RunPhase(MAPGEN_PHASE_DECALS, [&] { GenerateDecals(); });
}

// The tiles come from the image, so there is no stamp land, no growth and no coast repair. A
// tactical map also goes without the coast fill, starting locations and props. The water colours
// follow the image because ApplyEnvironmentWaterColors reads the environment each tile has at the
// time of the call.
void CMapGenerator::GenerateFromMapImage(CMapSaver& image, const std::vector<CTerrainType*>& waterTypes,
                                         std::vector<CTerrainType*>& coastTypes)
{
    CMapData* map = m_Map.Get();
    RunPhase(MAPGEN_PHASE_MAP_IMAGE, [&] { image.ApplyToMapData(m_SectorMapper, map, 0, m_Tactical); });
    if (m_Tactical == 0) {
        RunPhase(MAPGEN_PHASE_COAST_FILL, [&] {
            map->PrepareRandomStartingPoints(0);
            CollectTerrainTypesMustBorderCategory(1, coastTypes);
            FillCoastTerrain(coastTypes, waterTypes);
        });
    }
    RunPhase(MAPGEN_PHASE_WATER_COLORS, [&] { ApplyEnvironmentWaterColors(); });
    if (m_Tactical == 0) {
        // Any location the image brought is enough to skip this; unlike in GenerateFreshMap, the
        // requested number is not compared.
        if (map->GetNumStartLocations() == 0) {
            RunPhase(MAPGEN_PHASE_START_LOCATIONS, [&] { GenerateStartingLocations(&image); });
        }
        RunPhase(MAPGEN_PHASE_PROPS, [&] { PlaceEnvironmentProps(); });
    }
    RunPhase(MAPGEN_PHASE_CONTINENTS, [&] {
        map->ResetContinentIDs();
        map->GenerateContinentIDs();
    });
    RunPhase(MAPGEN_PHASE_DECALS, [&] { GenerateDecals(); });
}

// Passes a null report, which makes RunPhase run the steps untimed.
void GenerateRandomMap(CMapData* map, CSectorMapper* mapper, CMapSettings* settings, int32_t requestedStartLocations,
                       CMapSaver* image, int32_t keepExistingMap, int32_t tactical)
{
    GenerateRandomMap(map, mapper, settings, requestedStartLocations, image, keepExistingMap, tactical, nullptr);
}

void GenerateRandomMap(CMapData* map, CSectorMapper* mapper, CMapSettings* settings, int32_t requestedStartLocations,
                       CMapSaver* image, int32_t keepExistingMap, int32_t tactical, SMapGenReport* report)
{
    // The report is reset before the arguments are checked, so a call refused for a null argument
    // still leaves no phases or times from an earlier run in it.
    if (report != nullptr) {
        *report = SMapGenReport();
        report->requestedStartLocations = requestedStartLocations;
    }
    if (map == nullptr || mapper == nullptr || settings == nullptr) {
        return;
    }
    // Taken before the generator is set up, so the total also covers the work outside the phases
    // and can exceed their sum.
    const int64_t start = platform::GetPerformanceCounter();
    CMapGenerator generator;
    generator.SetMap(map);
    generator.SetSectorMapper(mapper);
    generator.SetTactical(tactical);
    generator.SetReport(report);
    generator.ReadMapTypeSettings(settings);

    // The like-named getters differ in unit: on the mapper, GetSectorWidth is the tiles in one
    // sector, while on the settings it is the number of sectors across the map.
    const int32_t tilesPerSectorAcross = mapper->GetSectorWidth();
    const int32_t tilesPerSectorDown = mapper->GetSectorHeight();
    const int32_t sectorsAcross = MapGenDriverSectorCount(settings->GetSectorWidth(), mapper->GetSectorsAcross(),
                                                          "across");
    const int32_t sectorsDown = MapGenDriverSectorCount(settings->GetSectorHeight(), mapper->GetSectorsDown(), "down");
    const int32_t vertices = IsBasicMode() ? MAPGEN_DRIVER_BASIC_VERTICES : MAPGEN_DRIVER_FULL_VERTICES;
    // Sizes are handed over in tiles: 12 x 8 sectors of 16 x 16 tiles make 192 x 128.
    generator.SetDimensions(sectorsAcross * tilesPerSectorAcross, sectorsDown * tilesPerSectorDown, vertices,
                            vertices, float(mapper->GetTileWidth()), float(mapper->GetTileHeight()),
                            tilesPerSectorAcross, tilesPerSectorDown);
    // The margin is given in sectors and may be a fraction; the cast drops the rest, so 0.5 of a
    // 15-tile sector gives 7 tiles, not 7.5.
    generator.SetBorder(int32_t(settings->GetSectorMarginWidth() * float(tilesPerSectorAcross)),
                        int32_t(settings->GetSectorMarginHeight() * float(tilesPerSectorDown)));
    generator.SetRequestedStartLocations(requestedStartLocations);

    generator.InitSectorQuotas(CMapGenerator::DRAW_WATER_PERCENTAGE);
    generator.ApplyStampSettings(settings);
    generator.SetSeed(uint32_t(settings->GetSeed()));

    // Kept in the log beside the map they were asked for; the generator
    // itself reads none of them.
    DebugMessage("Land Mass Size: %d", settings->GetSizeValue());
    DebugMessage("Land Mass Min Spawns: %d", settings->GetSpawnDensityOption());
    DebugMessage("Land Mass Max Spawns: %d", settings->GetSpawnDensityCount());
    DebugMessage("Forest Quantity: %d", settings->GetForestCount());
    DebugMessage("Mountain Generation Option: %d", settings->GetMountainOption());

    // Stays set for the whole of Generate. The early returns in there all lead back here, so the
    // flag is lowered after a refused generation as well.
    map->SetGenerating(1);
    if (image != nullptr) {
        // The image lands on the mapper's whole map; its own size and its
        // tile records stay as they were read.
        image->SetApplyWindow(mapper->GetMapWidth(), mapper->GetMapHeight(), 0, 0);
    }
    generator.Generate(image, keepExistingMap);
    map->SetGenerating(0);
    map->MarkAllDirty(0);
    if (report != nullptr) {
        report->totalMilliseconds = MapGenDriverMilliseconds(platform::GetPerformanceCounter() - start);
    }
}

// Serves a map whose tiles were put in place without Generate. It needs no seed, border or style;
// a map without tiles is left untouched.
void FinishAppliedMapTerrain(CMapData* map, CSectorMapper* mapper)
{
    if (map == nullptr || mapper == nullptr || !map->HasTiles()) {
        return;
    }
    CMapGenerator generator;
    generator.SetMap(map);
    generator.SetSectorMapper(mapper);
    // The sizes come from the grid itself rather than from settings, so they match the tiles that
    // are there.
    generator.SetDimensions(int32_t(map->GetWidth()), int32_t(map->GetHeight()), int32_t(map->GetTileVertsX()),
                            int32_t(map->GetTileVertsY()), map->GetTileWidth(), map->GetTileDepth(),
                            int32_t(map->GetTilesPerSectionX()), int32_t(map->GetTilesPerSectionY()));
    // The state is put back after the two calls below, so whatever they draw does not shift the
    // game's own sequence of random numbers. The restore has to stay behind the last of them.
    const uint32_t randomState = platform::CrtRandState();
    generator.RegisterEnvironmentArt();
    generator.CalculateVertexHeights();
    platform::CrtSrand(randomState);
    // The graphics rebuild every section; the tiles' heights are done, and
    // marking them changed would have the frame's update draw them again
    // from the game's random numbers.
    map->MarkAllDirty(1);
}
