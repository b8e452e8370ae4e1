#include "game/Map/MapFolders.h"

#include "platform/os/KnownFolders.h"
#include "engine/Shell/BasicGameShell.h"

SMapFolders GetMapFolders()
{
    SMapFolders folders;
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        folders.dataFolder = shell->GetDataDirectory();
        folders.userFolder = shell->GetMyGamesDirectory();
        folders.modsFolder = shell->GetModsDirectory();
        return folders;
    }
    const std::string install = platform::GetBuiltInInstallFolder();
    if (!install.empty()) {
        folders.dataFolder = install + "/Data";
        folders.modsFolder = install + "/Mods";
    }
    folders.userFolder = platform::GetUserFolder();
    return folders;
}
