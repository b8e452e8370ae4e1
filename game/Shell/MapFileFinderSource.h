#pragma once

#include <string>
#include <vector>

// The map folders the core definitions' end registers (the map manager
// registers the same folders' maps), and the map files they hold as the map
// file finder sees them: the quick start looks the last loaded map up here.
//
// Threads: the game thread; the map folders may be registered by a
// definition loader while the game thread waits for it (under a lock).
class CMapFileFinderSource
{
public:
    // The base names of the map files, data folder first, each name once
    // (letter case ignored), sorted within a folder; a map's trigger file is
    // no map. Once map folders are registered, those of whole-world maps that
    // are no campaign's, in their order; before, the data and user folders'
    // "Maps".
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
