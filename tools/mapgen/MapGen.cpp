// mapgen: generates a world map from a map type, a style and a seed as a
// new game without a map file does, and prints what came out.
//
//   mapgen --seed N --type TYPE --style STYLE [--sectors WxH] [--players P]
//          [--basic] [--png FILE] [--write NAME] [--install DIR] [--user DIR]
//
// TYPE and STYLE are internal names ("TinyMaps", "TinyMaps_Islands") or
// display names ("Tiny", "Islands"); --sectors overrides the map type's size
// in sectors of 16 tiles; --players the number of players (default 2; the
// generator is asked for one start location more); --basic generates as the
// "BASIC" command-line switch does; --png draws the map; --write saves it
// as the map file NAME.xml of the install's "Data/Maps" (NAME: letters,
// digits, '_' and '-'; the display name has blanks for the '_'), holding
// the terrain, rivers and the start locations as random start locations,
// so that a game can be started on it by name; --install names
// the install folder holding "Data" (default the one the program was built
// with), --user the user folder (default the player's), which gets
// "debug.err".
//
// The definitions are read, the world and its sector mapper are made and
// the world builds its map through the generator, as the world's set-up of
// a new game does. Printed: the generator's log lines, the time of each
// phase, the map as text (one character per terrain category, start
// locations as digits), the start locations, the analysis (continents, tile
// groups, choke points) and a digest of the grid ("hash 0123456789abcdef"):
// the same seed and data give the same digest. "ERROR: " lines and exit 1
// when the definitions, the map type, the style or the map cannot be had.

#include "tools/common/ToolArguments.h"
#include "../mapcheck/MapPicture.h"
#include "../mapcheck/MapSummary.h"

#include "platform/os/KnownFolders.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/MapGen/MapGenReport.h"
#include "game/MapGen/MapGenerator.h"
#include "game/MapGen/MapGridHash.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvaneShell.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/IWorldStartServices.h"
#include "game/World/World.h"
#include "game/World/WorldGeometry.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
struct SMapGenOptions
{
    uint32_t seed = 1;
    bool seedGiven = false;
    std::string type;
    std::string style;
    int32_t sectorsAcross = 0;   // 0: the map type's
    int32_t sectorsDown = 0;
    int32_t players = 2;
    bool basic = false;
    std::string pictureFile;
    std::string writeName;
    std::string installFolder;
    std::string userFolder;
};

// One character per terrain category 0..9; '?' for a tile without terrain.
constexpr const char MAPGEN_CATEGORY_CHARACTERS[] = "+~^T:|@-Vv";

void ReportError(const std::string& message)
{
    std::fprintf(stderr, "ERROR: mapgen: %s\n", message.c_str());
    std::printf("ERROR: mapgen: %s\n", message.c_str());
    EchoDebugMessage("ERROR: mapgen: %s", message.c_str());
}

// A map file name that stays inside the map folder and reads the same on
// every system.
bool IsMapFileName(const std::string& name)
{
    if (name.empty() || name.size() > 64) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

bool ParseOptions(int argc, char** argv, SMapGenOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        int64_t number = 0;
        if (argument == "--basic") {
            options.basic = true;
        } else if (!hasValue) {
            return false;
        } else if (argument == "--seed" && ParseToolNumber(argv[++i], 0, 0xFFFFFFFFll, number)) {
            options.seed = uint32_t(number);
            options.seedGiven = true;
        } else if (argument == "--type") {
            options.type = argv[++i];
        } else if (argument == "--style") {
            options.style = argv[++i];
        } else if (argument == "--sectors") {
            int across = 0;
            int down = 0;
            char tail = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &across, &down, &tail) != 2 || across < 1 || down < 1 ||
                across > 64 || down > 64) {
                return false;
            }
            options.sectorsAcross = across;
            options.sectorsDown = down;
        } else if (argument == "--players" && ParseToolNumber(argv[++i], 1, CWorld::MAX_PLAYERS - 4, number)) {
            options.players = int32_t(number);
        } else if (argument == "--png") {
            options.pictureFile = argv[++i];
        } else if (argument == "--write" && IsMapFileName(argv[i + 1])) {
            options.writeName = argv[++i];
        } else if (argument == "--install") {
            options.installFolder = argv[++i];
        } else if (argument == "--user") {
            options.userFolder = argv[++i];
        } else {
            return false;
        }
    }
    return options.seedGiven && !options.type.empty() && !options.style.empty();
}

void PrintUsage()
{
    std::fprintf(stderr, "usage: mapgen --seed N --type TYPE --style STYLE [--sectors WxH] [--players P] [--basic]\n"
                         "              [--png FILE] [--write NAME] [--install DIR] [--user DIR]\n");
}

// By internal name, else by display name; a reference for the caller.
SmartPtr<CMapType> FindType(const std::string& name)
{
    SmartPtr<CMapType> type;
    type.Attach(FindMapTypeByName(name.c_str()));
    if (!type) {
        type.Attach(FindMapTypeByDisplayName(name.c_str()));
    }
    return type;
}

SmartPtr<CMapTypeStyleData> FindStyle(const CMapType& type, const std::string& name)
{
    SmartPtr<CMapTypeStyleData> style;
    style.Attach(type.GetStyleByName(name.c_str()));
    if (!style) {
        style.Attach(type.GetStyleByDisplayName(name.c_str()));
    }
    return style;
}

// The world's set-up answered by the generator, with the phase report kept.
class CMapGenStartServices : public IWorldStartServices
{
public:
    int32_t GenerateMap(CSectorMapper* mapper, CMapData* map, CMapSettings* settings, int32_t playerCount) override
    {
        GenerateRandomMap(map, mapper, settings, playerCount + 1, nullptr, 0, 0, &report);
        return map != nullptr && map->HasTiles() && map->GetTileTerrainTypeIndex(0, 0) >= 0 ? 1 : 0;
    }

    SMapGenReport report;
};

// The lines logged since offset, without their log prefixes.
void PrintLogSince(const std::string& logFile, std::streamoff offset)
{
    std::ifstream in(logFile, std::ios::binary);
    if (!in) {
        return;
    }
    in.seekg(offset);
    std::string line;
    while (std::getline(in, line)) {
        for (const char* prefix : {"DebugMessage:  ", "Debug Message:  ", "DebugError:  "}) {
            const std::string text = prefix;
            if (line.compare(0, text.size(), text) == 0) {
                line.erase(0, text.size());
                break;
            }
        }
        std::printf("%s\n", line.c_str());
    }
}

std::streamoff GetFileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? std::streamoff(in.tellg()) : 0;
}

void PrintPhases(const SMapGenReport& report)
{
    std::printf("phases:\n");
    for (const SMapGenPhaseTime& phase : report.phases) {
        std::printf("  %-30s %9.3f ms\n", phase.name, phase.milliseconds);
    }
    std::printf("  %-30s %9.3f ms\n", "total", report.totalMilliseconds);
}

void PrintMapText(const CMapData& map)
{
    std::vector<std::string> rows(map.GetHeight(), std::string(map.GetWidth(), '?'));
    for (uint32_t y = 0; y < map.GetHeight(); ++y) {
        for (uint32_t x = 0; x < map.GetWidth(); ++x) {
            const int32_t category = map.GetTileTerrainCategory(int32_t(x), int32_t(y));
            if (category >= 0 && category < 10) {
                rows[y][x] = MAPGEN_CATEGORY_CHARACTERS[category];
            }
        }
    }
    for (int32_t i = 0; i < map.GetNumStartLocations(); ++i) {
        int32_t x = -1;
        int32_t y = -1;
        map.GetStartLocation(uint32_t(i), x, y, nullptr, nullptr);
        if (x >= 0 && y >= 0 && uint32_t(x) < map.GetWidth() && uint32_t(y) < map.GetHeight()) {
            rows[y][x] = char('0' + i % 10);
        }
    }
    std::printf("map (%s = land water mountain forest beach cliff city coastal chasm chasm-edge):\n",
                MAPGEN_CATEGORY_CHARACTERS);
    for (const std::string& row : rows) {
        std::printf("  %s\n", row.c_str());
    }
}

void PrintStartLocations(const CMapData& map)
{
    std::printf("start locations: %d\n", int(map.GetNumStartLocations()));
    for (int32_t i = 0; i < map.GetNumStartLocations(); ++i) {
        int32_t x = -1;
        int32_t y = -1;
        int32_t player = -1;
        map.GetStartLocation(uint32_t(i), x, y, &player, nullptr);
        std::printf("  %d: (%d, %d) player %d continent %d\n", int(i), int(x), int(y), int(player),
                    int(map.GetTileContinentID(uint32_t(x), uint32_t(y))));
    }
}

// The spread of goodie huts, monster lairs, shards and resource hoards over
// the empty land that a new game on a generated map runs at its creation. A
// game on a map file skips it (the file brings its own set-up), so the file
// takes the objects placed here.
void PlaceRandomObjects(CWorld& world, CMapSettings& settings)
{
    // The world's reference, released with the world.
    if (world.MapSettings == nullptr) {
        settings.AddRef();
        world.MapSettings = &settings;
    }
    world.EmptyLandTilesPending = 1;
    world.CollectEmptyLandTiles();
    const COrvaneDefs* defs = GetGlobalDefs();
    int32_t counts[CWorld::PLACEMENT_CATEGORY_COUNT] = {};
    for (int32_t category = 0; category < CWorld::PLACEMENT_CATEGORY_COUNT; ++category) {
        const int32_t choice = settings.GetPlacementChoice(category);
        const float density =
            defs != nullptr ? defs->GetRandomPlacementObjectsPerLandTile(category, size_t(choice < 0 ? 0 : choice))
                            : 0.0f;
        const double count = std::ceil(double(density) * double(world.EmptyLandTiles.size()));
        counts[category] = count > 0.0 && count < 2147483647.0 ? int32_t(count) : 0;
    }
    world.PlaceRandomGoodieHuts(uint32_t(counts[CWorld::PLACEMENT_GOODIE_HUTS]), CWorld::HUT_KIND_GOODIE_HUTS);
    world.PlaceRandomGoodieHuts(uint32_t(counts[CWorld::PLACEMENT_MONSTER_LAIRS]), CWorld::HUT_KIND_MONSTER_LAIRS);
    world.PlaceRandomOrvaneShards(uint32_t(counts[CWorld::PLACEMENT_SHARDS]) + 6);
    world.PlaceRandomResourceHoards(uint32_t(counts[CWorld::PLACEMENT_RESOURCE_HOARDS]));
}

// The generated map as a map file of the install's maps: the terrain (with
// forests and rivers), the objects of the world (those random placement
// made) and the start locations, which any player may take.
int WriteMapFile(const CMapData& map, CSectorMapper& mapper, const std::string& installFolder,
                 const std::string& name)
{
    SmartPtr<CMapSaver> image(new CMapSaver());
    if (image->CaptureFromWorld(&mapper, const_cast<CMapData*>(&map), 0) == 0) {
        ReportError("the map could not be captured for '" + name + "'");
        return 0;
    }
    std::string displayName = name;
    std::replace(displayName.begin(), displayName.end(), '_', ' ');
    image->SetDisplayName(displayName);
    image->SetRandomizeStartLocations(1);
    for (int32_t i = 0; i < map.GetNumStartLocations(); ++i) {
        int32_t x = -1;
        int32_t y = -1;
        map.GetStartLocation(uint32_t(i), x, y, nullptr, nullptr);
        if (x >= 0 && y >= 0) {
            image->AddRandomStartLocation(x, y);
        }
    }
    const std::string folder = (std::filesystem::path(installFolder) / "Data" / "Maps").string();
    if (image->SaveMapToFolder(1, name.c_str(), folder.c_str()) == 0) {
        ReportError("the map file '" + name + "' could not be written into " + folder);
        return 0;
    }
    std::printf("map file %s/%s.xml\n", folder.c_str(), name.c_str());
    return 1;
}

int Generate(const SMapGenOptions& options, const std::string& installFolder)
{
    SmartPtr<CMapType> type = FindType(options.type);
    if (!type) {
        ReportError("no map type '" + options.type + "'");
        return 1;
    }
    SmartPtr<CMapTypeStyleData> style = FindStyle(*type, options.style);
    if (!style) {
        ReportError("the map type '" + options.type + "' has no style '" + options.style + "'");
        return 1;
    }
    SmartPtr<CMapSettings> settings(new CMapSettings());
    settings->PrepareForGeneration(type.Get(), style.Get(), int32_t(options.seed));
    if (options.sectorsAcross > 0) {
        settings->SetSectorSize(options.sectorsAcross, options.sectorsDown);
    }

    // As a new game without a map file: the world, its mapper, and the
    // world's map built through the generator.
    CMapGenStartServices services;
    SetWorldStartServices(&services);
    InitializeWorld();
    FinishLoadingMapDefinitions();
    CWorld* world = GetWorld();
    int result = 1;
    // The world's own mapper, as a game makes it: random placement works on it.
    if (world == nullptr || CreateWorldSectorMapper(WORLD_TILE_SIZE, WORLD_SECTOR_TILES, settings->GetSectorWidth(),
                                                    settings->GetSectorHeight()) == nullptr) {
        ReportError("no world or sector mapper for " + std::to_string(settings->GetSectorWidth()) + " x " +
                    std::to_string(settings->GetSectorHeight()) + " sectors");
    } else {
        const std::string logFile = GetDebugLogFile();
        const std::streamoff logStart = GetFileSize(logFile);
        const int32_t built =
            world->BuildWorldMap(CSectorMapper::GetCurrentSectorMapper(), nullptr, settings.Get(), options.players);
        PrintLogSince(logFile, logStart);
        if (built == 0 || world->MapData == nullptr) {
            ReportError("no map was generated");
        } else {
            const CMapData& map = *world->MapData;
            PrintPhases(services.report);
            PrintMapText(map);
            PrintStartLocations(map);
            std::printf("requested start locations: %d\n", int(services.report.requestedStartLocations));
            std::printf("decals: %d\n", int(map.GetDecals().size()));
            const int64_t tiles = int64_t(map.GetWidth()) * int64_t(map.GetHeight());
            std::printf("water share: %.1f%% (style %.0f-%.0f%%)\n",
                        tiles > 0 ? 100.0 * double(CMapGenerator::CountWaterTiles(map)) / double(tiles) : 0.0,
                        double(style->GetWaterPercentageMin()), double(style->GetWaterPercentageMax()));
            PrintMapSummary(SummariseMap(map), stdout);
            std::printf("hash %016" PRIx64 "\n", HashMapGrid(map));
            result = 0;
            if (!options.pictureFile.empty()) {
                if (WriteMapPicture(map, options.pictureFile) == 0) {
                    ReportError("the picture '" + options.pictureFile + "' could not be written");
                    result = 1;
                } else {
                    std::printf("picture %s\n", options.pictureFile.c_str());
                }
            }
            if (!options.writeName.empty()) {
                const std::string logFile = GetDebugLogFile();
                const std::streamoff placementStart = GetFileSize(logFile);
                PlaceRandomObjects(*world, *settings);
                PrintLogSince(logFile, placementStart);
                if (WriteMapFile(map, *CSectorMapper::GetCurrentSectorMapper(), installFolder, options.writeName) ==
                    0) {
                    result = 1;
                }
            }
        }
    }
    DestroyWorldAndSaveArchive();
    DestroyWorldSectorMapper();
    SetWorldStartServices(nullptr);
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    SMapGenOptions options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    if (!options.userFolder.empty()) {
        setenv("SUNDERMOOR_USER_DIR", options.userFolder.c_str(), 1);
    }
    std::error_code error;
    std::filesystem::create_directories(platform::GetUserFolder(), error);
    // The "BASIC" switch lives on the game shell; the shell names its own
    // log, which is replaced right after.
    std::unique_ptr<CBasicGameShell> shell;
    if (options.basic) {
        shell.reset(CreateGameShell());
        if (shell) {
            shell->ParseCommandLine("-BASIC");
        }
    }
    const std::string installFolder =
        options.installFolder.empty() ? platform::GetBuiltInInstallFolder() : options.installFolder;
    SetDebugLogFile((platform::GetUserFolder() + "/debug.err").c_str());
    if (LoadHeadlessDefinitions(installFolder) == 0) {
        ReportError("the definitions of " + installFolder + " could not be read");
        return 1;
    }
    const int result = Generate(options, installFolder);
    UnloadHeadlessDefinitions();
    shell.reset();
    SetDebugLogFile(nullptr);
    return result;
}
