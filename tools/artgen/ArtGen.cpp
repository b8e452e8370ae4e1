// artgen COMMAND --out DIR [--sources DIR]
//
// Writes binary sample art from the readable sources kept in tools/artgen/
// (one subfolder a command), the same bytes on every machine, so the
// binaries in data/ can be checked against their sources. Exit status: 0
// every file written, 1 a source or a file failed, 2 a bad command line.

#include "tools/artgen/ArtGen.h"

#include "engine/Core/DebugLog.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
constexpr int EXIT_USAGE = 2;

struct SArtGenEntry
{
    const char* name;
    ArtGenCommand run;
    const char* sources;   // the subfolder of the sources folder
    const char* what;
};

// One line per command.
const SArtGenEntry ARTGEN_COMMANDS[] = {
    {"gfx", &RunArtGenGfx, "gfx", "the sample textures and texture packs of data/Gfx (artgen gfx --out data/Gfx)"},
    {"scene", &RunArtGenGfx, "scene",
     "the scene's billboard icon, quad texture, background and tile (artgen scene --out data/Gfx)"},
    {"effects", &RunArtGenGfx, "effects",
     "the particle strip, colour gradient and beam textures of data/Gfx/Effects and the particle editor's "
     "colours and shapes of data/Gfx/Effect (artgen effects --out data/Gfx)"},
    {"gui", &RunArtGenGfx, "gui",
     "the sample layout packs of data/Screens and their images (artgen gui --out data/Screens)"},
    // Its sources are the terrain and environment definitions of the data folder.
    {"terrain", &RunArtGenTerrain, "../../data/Data",
     "the ground textures the terrain types name and the terrain's fixed textures (artgen terrain --out data/Gfx)"},
    // Its sources are the crest and faction definitions of the data folder.
    {"crests", &RunArtGenCrests, "../../data/Data",
     "the crests' main, torn and small pictures the definitions name (artgen crests --out data/Gfx)"},
    // Its sources are the road level definitions of the data folder.
    {"pieces", &RunArtGenPieces, "../../data/Data",
     "the terrain's piece models and the road levels' textures (artgen pieces --out data/Gfx)"},
    {"anim", &RunArtGenAnim, "anim", "the sample animation files of data/Gfx/Models (artgen anim --out data/Gfx)"},
    {"animfixtures", &RunArtGenAnimFixtures, "anim",
     "the damaged animation files the tests refuse (artgen animfixtures --out tests/engine/Animation/Fixtures)"},
    {"units", &RunArtGenUnits, "units",
     "the sample units' models, animations, shovel, cloth-map shadow and eyes (artgen units --out data/Gfx)"},
    {"hud", &RunArtGenHud, "hud",
     "the badges' images, masks, backgrounds, layouts and pedestrians of data (artgen hud --out data)"},
    {"movies", &RunArtGenMovies, "movies", "the sample clips of data/Movies (artgen movies --out data/Movies)"},
    {"moviefixtures", &RunArtGenMovieFixtures, "movies",
     "the broken clips the movie tests refuse (artgen moviefixtures --out tests/platform/video/data)"},
    {"sound", &RunArtGenSound, "sound",
     "the sample sounds of data's Sfx, Music, Event Music, Layered Music and Ambient SFX (artgen sound --out data)"},
    {"icon", &RunArtGenGfx, "icon", "the program's desktop icon (artgen icon --out packaging)"},
    // Its sources are the map files of the source tree's data folder.
    {"multiplayermaps", &RunArtGenMultiplayerMaps, "../../data/Data/Maps",
     "the archive of the online games' maps and their thumbnails (artgen multiplayermaps --out data)"},
};

void PrintUsage(FILE* stream)
{
    std::fprintf(stream, "usage: artgen COMMAND --out DIR [--sources DIR]\n"
                         "  --out DIR      the folder the files are written into (made when missing)\n"
                         "  --sources DIR  the readable sources (default: tools/artgen of the source tree)\n"
                         "commands:\n");
    for (const SArtGenEntry& entry : ARTGEN_COMMANDS) {
        std::fprintf(stream, "  %-12s %s\n", entry.name, entry.what);
    }
}

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "ERROR: artgen: %s\n", problem.c_str());
    PrintUsage(stderr);
    return EXIT_USAGE;
}

const SArtGenEntry* FindCommand(const std::string& name)
{
    for (const SArtGenEntry& entry : ARTGEN_COMMANDS) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    const SArtGenEntry* command = nullptr;
    std::string out;
    std::string sources = ARTGEN_SOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (argument == "--out" || argument == "--sources") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                return Usage(argument + " takes a folder");
            }
            (argument == "--out" ? out : sources) = argv[++i];
        } else if (argument.rfind("--", 0) == 0) {
            return Usage("unknown option " + argument);
        } else if (command != nullptr) {
            return Usage("one command at a time, not also '" + argument + "'");
        } else if ((command = FindCommand(argument)) == nullptr) {
            return Usage("unknown command '" + argument + "'");
        }
    }
    if (command == nullptr) {
        return Usage("no command given");
    }
    if (out.empty()) {
        return Usage("--out DIR is needed");
    }
    // The engine's image modules log why a file was refused.
    std::error_code error;
    const std::string logFile = (std::filesystem::temp_directory_path(error) / "artgen.log").string();
    SetDebugLogFile(logFile.c_str());
    SArtGenFolders folders;
    folders.sources = (std::filesystem::path(sources) / command->sources).string();
    folders.out = out;
    folders.log = logFile;
    folders.command = command->name;
    const int result = command->run(folders);
    SetDebugLogFile(nullptr);
    return result;
}
