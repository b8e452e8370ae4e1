/*
 * Works out the map folders afresh per call, so a shell created later takes over from the install
 * folder kept here.
 */
#include "game/Map/MapFolders.h"

#include "platform/os/KnownFolders.h"
#include "engine/Shell/BasicGameShell.h"

namespace
{
// Has no lock: setting it while another thread asks for the folders is a data race.
std::string HeadlessInstallFolder;
} // namespace

SMapFolders GetMapFolders()
{
    SMapFolders folders;
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        folders.dataFolder = shell->GetDataDirectory();
        folders.userFolder = shell->GetMyGamesDirectory();
        folders.modsFolder = shell->GetModsDirectory();
        return folders;
    }
    const std::string install =
        HeadlessInstallFolder.empty() ? platform::GetBuiltInInstallFolder() : HeadlessInstallFolder;
    // Without an install folder both stay empty instead of becoming "/Data" and "/Mods" at the
    // root.
    if (!install.empty()) {
        folders.dataFolder = install + "/Data";
        folders.modsFolder = install + "/Mods";
    }
    folders.userFolder = platform::GetUserFolder();
    return folders;
}

void SetHeadlessMapInstallFolder(const std::string& installFolder)
{
    HeadlessInstallFolder = installFolder;
}
