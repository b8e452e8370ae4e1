#pragma once

#include <string>

// The folders map files are looked for in and saved to. Map names that come
// from files, saves or peers are only ever resolved below these folders.
struct SMapFolders
{
    std::string dataFolder;   // the install's data folder: "Maps", "Maps/TacticalMaps", "Maps/Campaigns"
    std::string userFolder;   // the user's folder: "Maps", "Maps/TacticalMaps"; the editor saves here
    std::string modsFolder;   // mods may ship maps; may be empty
};

// The game shell's folders when there is a shell; otherwise the data folder
// of the install folder set below (by default the install image the program
// was built with) and the user folder of the environment (tools and tests).
SMapFolders GetMapFolders();
// The install folder whose "Data" and "Mods" hold the maps when there is no
// shell, so that a headless game reads its maps from the install folder it
// read its definitions from; empty goes back to the built-in one.
// Threads: set on the game thread before a game starts.
void SetHeadlessMapInstallFolder(const std::string& installFolder);
