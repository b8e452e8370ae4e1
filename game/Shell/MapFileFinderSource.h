#pragma once

#include "game/Shell/IRandomMapSource.h"

#include <string>
#include <vector>

// The maps a random map is picked from, as the map file finder sees them:
// the map files of the data folder's and the user folder's "Maps" (a map's
// trigger file is no map). The game picks from it until a registered map
// list with map types exists; map files carry no map type, so a pick by type
// and style finds none.
//
// Threads: the game thread; the map folders may be registered by a
// definition loader while the game thread waits for it (under a lock).
class CMapFileFinderSource : public IRandomMapSource
{
public:
    // Empty, with a "WARNING: " line.
    std::string PickRandomMapName(const char* mapType, const char* mapStyle) override;
    // One of the map names with the rules' generator; empty when there are none.
    std::string PickAnyRandomMapName() override;
    // True when the finder would find the map's file (by its base name).
    bool IsUsableNetworkMap(const char* mapName) override;

    // The base names of the map files, data folder first, each name once
    // (letter case ignored), sorted within a folder. Once map folders are
    // registered, those of whole-world maps that are no campaign's, in their
    // order; before, the data and user folders' "Maps".
    static std::vector<std::string> ListMapNames();

    struct SMapFolder
    {
        std::string path;
        bool tactical = false;   // tactical battle maps
        bool user = false;       // the player's (or a mod's) maps
        bool campaign = false;   // campaign maps
    };
    // The map folders the core definitions' end registers, in their order.
    static void AddMapFolder(const std::string& path, bool tactical, bool user, bool campaign);
    static void ClearMapFolders();
    static std::vector<SMapFolder> GetMapFolders();
};
