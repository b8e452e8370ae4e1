// mapcheck: loads map files as the game finds them, prints what the map
// analysis makes of them, and checks that they survive being written back.
//
// For each map it
//  - finds the map file by name as the game does (the data folder's "Maps",
//    "Maps/TacticalMaps" for tactical maps, then the user folder's), or
//    reads the path given, with its "_TriggerData" file;
//  - builds the map grid of the map and analyses it (choke points,
//    continents, water bodies, tile groups, the connections between the
//    groups, the random tile lists) and prints a summary;
//  - writes the map file and trigger file into a temporary user folder,
//    reads them back and compares every record, and compares the grids
//    built from both; then saves the grid into a binary archive, loads it
//    into a new grid and compares again;
//  - with --png, draws the map into a PNG file;
//  - with --walk, walks a land unit between two tiles turn by turn, saving
//    and loading it on the way (see MapWalk.h).
// Prints "ERROR: " lines and exits with 1 when a map cannot be loaded or
// any check finds a difference; 0 when every map passed.
//
//   mapcheck [--install <folder>] [--user <folder>] [--tactical] [--png <file>]
//            [--walk <x0>,<y0>,<x1>,<y1>] [--log <file>] <map name or path>...
//   mapcheck [--install <folder>] [--user <folder>] [--log <file>] --all
//
// --install names the install folder that holds "Data" (by default the one
// the program was built with); --user the user folder (by default the
// player's); --all checks every map of the data folder's "Maps",
// "Maps/TacticalMaps" and "Maps/Campaigns". Nothing is written outside the
// temporary folder, the log and the picture; the temporary folder is removed
// unless a check failed.

#include "MapCompare.h"
#include "MapPicture.h"
#include "MapRecords.h"
#include "MapSummary.h"
#include "MapWalk.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapImageApply.h"
#include "game/Map/MapSaver.h"
#include "game/Spells/SpellRepository.h"
#include "platform/os/Clock.h"
#include "platform/os/KnownFolders.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
struct SOptions
{
    std::string installFolder;
    std::string userFolder;
    std::string pictureFile;
    std::string logFile;
    bool tactical = false;
    bool all = false;
    bool walk = false;
    SWalkRequest walkRequest;
    std::vector<std::string> maps;
};

struct SMapRequest
{
    std::string name;   // a bare map name or a path
    int tactical = 0;
};

// Prints and logs an "ERROR: mapcheck: " line.
void ReportError(const std::string& message)
{
    std::fprintf(stderr, "ERROR: mapcheck: %s\n", message.c_str());
    EchoDebugMessage("ERROR: mapcheck: %s", message.c_str());
}

bool ParseOptions(int argc, char** argv, SOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--install" && hasValue) {
            options.installFolder = argv[++i];
        } else if (argument == "--user" && hasValue) {
            options.userFolder = argv[++i];
        } else if (argument == "--png" && hasValue) {
            options.pictureFile = argv[++i];
        } else if (argument == "--log" && hasValue) {
            options.logFile = argv[++i];
        } else if (argument == "--walk" && hasValue) {
            options.walk = std::sscanf(argv[++i], "%d,%d,%d,%d", &options.walkRequest.fromX,
                                       &options.walkRequest.fromY, &options.walkRequest.toX,
                                       &options.walkRequest.toY) == 4;
            if (!options.walk) {
                return false;
            }
        } else if (argument == "--tactical") {
            options.tactical = true;
        } else if (argument == "--all") {
            options.all = true;
        } else if (!argument.empty() && argument[0] != '-') {
            options.maps.push_back(argument);
        } else {
            return false;
        }
    }
    if (options.all == !options.maps.empty()) {
        return false;
    }
    // One picture file draws one map; one walk is on one map.
    return (options.pictureFile.empty() && !options.walk) || options.maps.size() == 1;
}

void PrintUsage()
{
    std::fprintf(stderr, "usage: mapcheck [--install <folder>] [--user <folder>] [--tactical] [--png <file>]\n"
                         "                [--walk <x0>,<y0>,<x1>,<y1>] [--log <file>] <map name or path>...\n"
                         "       mapcheck [--install <folder>] [--user <folder>] [--log <file>] --all\n");
}

// A new empty folder of our own under the system's temporary folder.
bool MakeWorkFolder(std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        return false;
    }
    const uint64_t stamp = uint64_t(platform::GetPerformanceCounter());
    for (uint32_t attempt = 0; attempt < 100; ++attempt) {
        folder = base / ("mapcheck-" + std::to_string(stamp % 1000000007u) + "-" + std::to_string(attempt));
        if (std::filesystem::create_directory(folder, error) && !error) {
            return true;
        }
    }
    return false;
}

bool LoadDefinitions(const std::string& installFolder)
{
    RegisterDataDefTypes();
    // Spells and spell books load into it, as in the game.
    CreateSpellRepository();
    CDefinitionFolderLoader loader;
    for (const std::vector<SDefinitionFolder>& group : GetImageDefinitionFolders(installFolder, "English")) {
        loader.AddGroup(group);
    }
    const uint32_t failures = loader.LoadAll(true);
    if (failures != 0) {
        ReportError(std::to_string(failures) + " definition files could not be read (see the log)");
        return false;
    }
    FinishLoadingAllDefinitions();
    if (GetTerrainTypeCount() == 0) {
        ReportError("no terrain types under '" + installFolder + "/Data'");
        return false;
    }
    return true;
}

// Every map file of a folder, by name (by path with byPath: campaign maps
// are found by name only for a campaign), without the trigger files.
void AddMapsOfFolder(const std::filesystem::path& folder, int tactical, std::vector<SMapRequest>& requests,
                     bool byPath = false)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        const std::string stem = path.stem().string();
        const bool isTriggerFile =
            stem.size() > 12 && stem.compare(stem.size() - 12, 12, "_TriggerData") == 0;
        if (it->is_regular_file(error) && path.extension() == ".xml" && !isTriggerFile) {
            names.push_back(stem);
        }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        requests.push_back(SMapRequest{byPath ? (folder / (name + ".xml")).string() : name, tactical});
    }
}

SmartPtr<CMapSaver> LoadImage(const std::string& name, int tactical, const SMapFolders& folders)
{
    SmartPtr<CMapSaver> image;
    image.Attach(LoadMapFileFrom(name.c_str(), tactical, nullptr, folders));
    return image;
}

SmartPtr<CMapData> BuildAnalysedGrid(const CMapSaver& image)
{
    SmartPtr<CMapData> map;
    map.Attach(BuildMapGrid(image));
    if (!map) {
        return map;
    }
    CSectorMapper mapper;
    if (FAILED(SetUpMapperForGrid(mapper, *map))) {
        ReportError("no path finder for a map of " + std::to_string(map->GetWidth()) + " x " +
                    std::to_string(map->GetHeight()) + " tiles");
        return SmartPtr<CMapData>();
    }
    AnalyseMapGrid(*map, mapper);
    return map;
}

// The grid saved into a binary archive and loaded into a new grid; null
// when either step failed.
SmartPtr<CMapData> SaveAndLoadGrid(CMapData& map)
{
    CSaveArchive writer("mapcheck", 230, 1983, 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (map.Save(&writer) == 0 || writer.GetBuffer(&bytes, &length) == 0) {
        return SmartPtr<CMapData>();
    }
    CSaveArchive reader("mapcheck", 230, 1983, 0);
    if (reader.OpenFromMemory(bytes, length, 0, 1) == 0) {
        return SmartPtr<CMapData>();
    }
    SmartPtr<CMapData> loaded(new CMapData());
    if (loaded->Load(&reader) == 0) {
        return SmartPtr<CMapData>();
    }
    return loaded;
}

bool PrintDifferences(const char* what, const std::vector<std::string>& differences)
{
    if (differences.empty()) {
        std::printf("  %s: lossless\n", what);
        return true;
    }
    ReportError(std::string(what) + ": " + std::to_string(differences.size()) + " differences");
    for (const std::string& line : differences) {
        std::fprintf(stderr, "    %s\n", line.c_str());
        EchoDebugMessage("ERROR: mapcheck:   %s", line.c_str());
    }
    return false;
}

// The map file written into the work folder's user maps and read back by
// name from there.
bool CheckFileRoundTrip(CMapSaver& image, const CMapData& map, const std::string& baseName, int tactical,
                        const std::filesystem::path& workFolder)
{
    std::filesystem::path folder = workFolder / "Maps";
    if (tactical != 0) {
        folder /= "TacticalMaps";
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / (baseName + ".xml");
    if (FAILED(image.WriteXML(path.string().c_str(), 1))) {
        ReportError("'" + path.string() + "' could not be written");
        return false;
    }
    SMapFolders written;
    written.userFolder = workFolder.string();
    const SmartPtr<CMapSaver> reloaded = LoadImage(baseName, tactical, written);
    if (!reloaded) {
        ReportError("the written map '" + path.string() + "' could not be read back");
        return false;
    }
    bool same = PrintDifferences("map file round trip", CompareMapImages(image, *reloaded));
    const SmartPtr<CMapData> rebuilt = BuildAnalysedGrid(*reloaded);
    if (!rebuilt) {
        ReportError("no grid could be built from the written map");
        return false;
    }
    same = PrintDifferences("grid of the written map", CompareMapGrids(map, *rebuilt)) && same;
    return same;
}

bool CheckMap(const SMapRequest& request, const SOptions& options, const SMapFolders& folders,
              const std::filesystem::path& workFolder)
{
    int tactical = request.tactical;
    SmartPtr<CMapSaver> image = LoadImage(request.name, tactical, folders);
    if (!image && tactical == 0 && !options.tactical) {
        // A bare name of a tactical map is found only among tactical maps.
        tactical = 1;
        image = LoadImage(request.name, tactical, folders);
    }
    if (!image) {
        ReportError("no map '" + request.name + "' found in '" + folders.dataFolder + "/Maps' or '" +
                    folders.userFolder + "/Maps' (or it could not be read; see the log)");
        return false;
    }
    std::printf("%s: \"%s\"\n", request.name.c_str(), image->GetDisplayName().c_str());
    std::printf("  %s\n", FormatMapRecordLine(*image).c_str());
    const SmartPtr<CMapData> map = BuildAnalysedGrid(*image);
    if (!map) {
        ReportError("no map grid could be built for '" + request.name + "'");
        return false;
    }
    PrintMapSummary(SummariseMap(*map), stdout);

    bool passed = true;
    if (!options.pictureFile.empty()) {
        if (WriteMapPicture(*map, options.pictureFile) != 0) {
            std::printf("  picture: %s\n", options.pictureFile.c_str());
        } else {
            ReportError("the picture '" + options.pictureFile + "' could not be written");
            passed = false;
        }
    }
    if (options.walk) {
        CSectorMapper mapper;
        passed = SUCCEEDED(SetUpMapperForGrid(mapper, *map)) && WalkUnitOnGrid(*map, mapper, options.walkRequest) != 0 &&
                 passed;
    }
    const std::string baseName = std::filesystem::path(request.name).stem().string();
    passed = CheckFileRoundTrip(*image, *map, baseName, tactical, workFolder) && passed;

    const SmartPtr<CMapData> loaded = SaveAndLoadGrid(*map);
    if (!loaded) {
        ReportError("the grid of '" + request.name + "' did not load back from its binary form");
        return false;
    }
    passed = PrintDifferences("binary round trip", CompareMapGrids(*map, *loaded)) && passed;
    return passed;
}
} // namespace

int main(int argc, char** argv)
{
    SOptions options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    if (options.installFolder.empty()) {
        options.installFolder = platform::GetBuiltInInstallFolder();
    }
    if (options.userFolder.empty()) {
        options.userFolder = platform::GetUserFolder();
    }
    std::filesystem::path workFolder;
    if (!MakeWorkFolder(workFolder)) {
        std::fprintf(stderr, "ERROR: mapcheck: no temporary folder could be made\n");
        return 1;
    }
    const std::string logFile = options.logFile.empty() ? (workFolder / "mapcheck.log").string() : options.logFile;
    SetDebugLogFile(logFile.c_str());

    SMapFolders folders;
    folders.dataFolder = options.installFolder + "/Data";
    folders.userFolder = options.userFolder;

    bool passed = LoadDefinitions(options.installFolder);
    std::vector<SMapRequest> requests;
    if (options.all) {
        const std::filesystem::path maps = std::filesystem::path(folders.dataFolder) / "Maps";
        AddMapsOfFolder(maps, 0, requests);
        AddMapsOfFolder(maps / "TacticalMaps", 1, requests);
        AddMapsOfFolder(maps / "Campaigns", 0, requests, true);
        if (requests.empty()) {
            ReportError("no maps in '" + maps.string() + "'");
            passed = false;
        }
    } else {
        for (const std::string& name : options.maps) {
            requests.push_back(SMapRequest{name, options.tactical ? 1 : 0});
        }
    }
    if (passed) {
        for (const SMapRequest& request : requests) {
            passed = CheckMap(request, options, folders, workFolder) && passed;
        }
    }
    UnloadAllDefinitions();
    DestroySpellRepository();

    if (!passed) {
        std::fprintf(stderr, "mapcheck: FAILED; the log and the written maps are in '%s'\n",
                     workFolder.string().c_str());
        return 1;
    }
    SetDebugLogFile(options.logFile.empty() ? nullptr : options.logFile.c_str());
    std::error_code error;
    std::filesystem::remove_all(workFolder, error);
    std::printf("mapcheck: %zu maps passed\n", requests.size());
    return 0;
}
