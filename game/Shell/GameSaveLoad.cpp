#include "game/Shell/GameStart.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/OrvaneShell.h"
#include "game/Screens/MainMapViewSetup.h"
#include "game/Shell/DefinitionWaves.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/World/World.h"

#include <new>

namespace
{
// The one archive loading and saving share, made on first use.
CSaveArchive* g_SaveArchive = nullptr;
CSaveArchive* g_PendingSavedGame = nullptr;
int32_t g_WriteVersion = SAVED_GAME_VERSION;

// The archive prepared for the file: reset for the next load or save when it
// exists, else made. Null when it cannot be made. A save writes the version
// asked for; a load expects this program's.
CSaveArchive* PrepareSaveArchive(const char* fileName, bool forLoad)
{
    const int32_t version = forLoad ? SAVED_GAME_VERSION : g_WriteVersion;
    if (g_SaveArchive != nullptr) {
        g_SaveArchive->SetPath(fileName);
        g_SaveArchive->SetExpectedVersion(version);
        if (forLoad) {
            g_SaveArchive->ResetForLoad();
        } else {
            g_SaveArchive->ResetForSave();
        }
        return g_SaveArchive;
    }
    g_SaveArchive = new (std::nothrow) CSaveArchive(fileName, version, GAME_BUILD_NUMBER, 0);
    return g_SaveArchive;
}

// The game that follows a saved game's plays on the install's definitions:
// the next game start reads them again over the saved game's.
void ArmCoreReloadForNextGame()
{
    if (COrvaneShell* shell = GetOrvaneShell()) {
        shell->GetDefinitionWaves().ArmCoreLoading();
    }
}

// The saved game's definitions stay when its game is given up or played.
void ForgetPendingSavedGame()
{
    if (g_PendingSavedGame != nullptr) {
        g_PendingSavedGame = nullptr;
        ArmCoreReloadForNextGame();
    }
}
} // namespace

int SetSavedGameWriteVersion(int32_t version)
{
    if (version == 0) {
        g_WriteVersion = SAVED_GAME_VERSION;
        return 1;
    }
    // The records of the players, units, cities and definitions are laid
    // out as their readers read them only from the world's oldest stream
    // version on.
    if (version < CWorld::SAVE_STREAM_VERSION || version > SAVED_GAME_VERSION) {
        DebugMessage("ERROR: SetSavedGameWriteVersion: saved games of version %d cannot be written (%d to %d)",
                     int(version), int(CWorld::SAVE_STREAM_VERSION), int(SAVED_GAME_VERSION));
        return 0;
    }
    g_WriteVersion = version;
    return 1;
}

int32_t GetSavedGameWriteVersion()
{
    return g_WriteVersion;
}

int LoadSavedGame(const char* fileName)
{
    if (fileName == nullptr) {
        return 0;
    }
    DebugMessage("LOADING GAME: %s", fileName);
    // No definition loader may read while the saved game's definitions
    // load, and no game start may read the install's over them before the
    // saved game is set up.
    if (COrvaneShell* shell = GetOrvaneShell()) {
        shell->StopAllXMLDataThreads();
        shell->GetDefinitionWaves().DisarmCoreLoading();
    }
    // A saved game still pending is given up: the archive is read anew.
    g_PendingSavedGame = nullptr;
    CSaveArchive* archive = PrepareSaveArchive(fileName, true);
    if (archive == nullptr) {
        return 0;
    }
    archive->SetAcceptOlderVersions(1);
    archive->SetMinimumVersion(1);
    // The running game gives way only to a file that opens as a saved game:
    // the world is reset before the saved game's first step reads into it.
    int result = archive->LoadFile();
    if (result != 0) {
        // The map shown goes with the world the load resets.
        EndMainMapViewGame();
        if (CWorld* world = GetWorld()) {
            world->StartAIThread();
        }
        result = archive->LoadWith(WorldLoadDataCallback);
    }
    IGameStartScreens& screens = GetGameStartScreens();
    if (result != 0) {
        // A game loaded from the title menu before any other was played is
        // in progress as a new one is: without it the map view's camera,
        // its scrolling and the screens that wait for a game never take the
        // loaded one up. The core wave is disarmed above: nothing is read.
        CGameContext& context = GetShellGameContext();
        if (!context.IsGameInProgress()) {
            context.BeginGame();
        }
        g_PendingSavedGame = archive;
        SetGameLoaded(0);
        if (!screens.IsLoadingScreenVisible()) {
            screens.QueuePopup(POPUP_GAME_START);
        }
        screens.StartCreateWorldProcess();
    } else {
        screens.QueueMessageBox(POPUP_MESSAGE_BOX, "Warnings", "Warning", "BadGameSave", "//Icons//Anti_Icon.png");
        g_PendingSavedGame = nullptr;
        // Part of the saved game's definitions may stand in the install's.
        ArmCoreReloadForNextGame();
    }
    return result;
}

int SaveGameFile(const char* fileName)
{
    CWorld* world = GetWorld();
    if (fileName == nullptr) {
        return 0;
    }
    // Without a world the file would hold a header and no game, reported as saved.
    if (world == nullptr) {
        DebugMessage("ERROR: SaveGameFile: there is no game to save into %s", fileName);
        return 0;
    }
    // Saving empties the shared archive: a saved game still waiting in it is gone.
    ForgetPendingSavedGame();
    CSaveArchive* archive = PrepareSaveArchive(fileName, false);
    if (archive == nullptr) {
        return 0;
    }
    archive->SetTimeInGame(world->PlayTimeHours, world->PlayTimeMinutes, int32_t(world->PlayTimeSeconds));
    return archive->SaveWith(WorldSaveGameCallback);
}

CSaveArchive* GetPendingSavedGame()
{
    return g_PendingSavedGame;
}

void ClearPendingSavedGame()
{
    ForgetPendingSavedGame();
}

CSaveArchive* GetSaveArchive()
{
    return g_SaveArchive;
}

void DestroyWorldForNextGame()
{
    DestroyWorldObject();
    ForgetPendingSavedGame();
}

void DestroyGameArchives()
{
    ForgetPendingSavedGame();
    delete g_SaveArchive;
    g_SaveArchive = nullptr;
    DestroySharedArchive();
}

void DestroyWorldAndSaveArchive()
{
    DestroyWorldForNextGame();
    DestroyGameArchives();
}
