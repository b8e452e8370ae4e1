#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

class CMapData;
class CMapSaver;
class CMapSettings;
class CSectorMapper;

// The phases of one map generation as the driver runs them; a report names
// each phase by one of these texts.
inline constexpr const char* MAPGEN_PHASE_SETUP = "Set-up";
inline constexpr const char* MAPGEN_PHASE_ENVIRONMENT_ART = "Environment art";
inline constexpr const char* MAPGEN_PHASE_WATER_LAYER = "Water layer";
inline constexpr const char* MAPGEN_PHASE_WATER_COLORS = "Water colours";
inline constexpr const char* MAPGEN_PHASE_LAND = "Land";
inline constexpr const char* MAPGEN_PHASE_MAP_IMAGE = "Map image";
inline constexpr const char* MAPGEN_PHASE_WATER_BLOCKING = "Water blocking";
inline constexpr const char* MAPGEN_PHASE_COAST_FILL = "Coast fill";
inline constexpr const char* MAPGEN_PHASE_COAST_REPAIR = "Coast repair";
inline constexpr const char* MAPGEN_PHASE_START_LOCATIONS = "Start locations";
inline constexpr const char* MAPGEN_PHASE_CONTINENTS = "Continents";
inline constexpr const char* MAPGEN_PHASE_DECALS = "Decals";
inline constexpr const char* MAPGEN_PHASE_PROPS = "Props";
inline constexpr const char* MAPGEN_PHASE_TILE_GROUPS = "Tile groups and choke points";
inline constexpr const char* MAPGEN_PHASE_VERTEX_HEIGHTS = "Vertex heights";

struct SMapGenPhaseTime
{
    const char* name = "";   // one of the MAPGEN_PHASE_ texts
    double milliseconds = 0.0;
};

// What one generation did, for the developer programs, the benchmark and
// the tests: the phases in the order they ran (a phase run twice, as the
// decals of a fresh map, is listed twice) with their times, and the whole
// generation's time. Filling it changes nothing of the map.
struct SMapGenReport
{
    std::vector<SMapGenPhaseTime> phases;
    double totalMilliseconds = 0.0;
    int32_t requestedStartLocations = 0;

    int32_t CountPhase(const char* name) const
    {
        int32_t count = 0;
        for (const SMapGenPhaseTime& phase : phases) {
            count += std::strcmp(phase.name, name) == 0 ? 1 : 0;
        }
        return count;
    }
    // Summed over every run of the phase.
    double GetPhaseMilliseconds(const char* name) const
    {
        double total = 0.0;
        for (const SMapGenPhaseTime& phase : phases) {
            total += std::strcmp(phase.name, name) == 0 ? phase.milliseconds : 0.0;
        }
        return total;
    }
};

// GenerateRandomMap (MapGenerator.h) that also fills the report; a null
// report is allowed. The report is emptied first.
void GenerateRandomMap(CMapData* map, CSectorMapper* mapper, CMapSettings* settings, int32_t requestedStartLocations,
                       CMapSaver* image, int32_t keepExistingMap, int32_t tactical, SMapGenReport* report);
