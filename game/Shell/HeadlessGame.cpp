#include "game/Shell/HeadlessGame.h"

#include "platform/os/CrtRandom.h"
#include "platform/os/KnownFolders.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/StringTableManager.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/AI/AISkeleton.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/UserItemFiles.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/Shell/CampaignStart.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/GameStartWorldServices.h"
#include "game/Shell/GameTurnFlowServices.h"
#include "game/Shell/SceneGraphicsCleanups.h"
#include "game/Shell/PlayerSettings.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/Shell/SaveGameFileSetup.h"
#include "game/Spells/SpellRepository.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/FramePacing.h"
#include "game/World/World.h"
#include "game/multiplayer/MapManager.h"

#include <string>
#include <vector>

namespace
{
// One frame of the shell's 50 Hz event tick.
constexpr float FRAME_SECONDS = 0.02f;

// Set when the headless game made the saved-game manager: it goes with the
// game, and one the caller installed stays.
bool g_OwnsSaveGameFileManager = false;

void PrepareGameServices()
{
    InstallGameTurnFlowServices();
    InstallSceneGraphicsCleanups();
    // The saves of the user folder at the time of the game's start, as the
    // shell makes them at its first frame.
    if (GetSaveGameFileManager() == nullptr) {
        InstallSaveGameFileManager(platform::GetUserFolder() + "/Saves");
        g_OwnsSaveGameFileManager = true;
    }
    CreateGameEventCenter();
    InstallGameDefinitionSeams();
    InstallGameStartWorldServices();
}

void SetTurnMode(bool threadedTurns)
{
    if (CWorld* world = GetWorld()) {
        world->SetInlineTurnProcessing(!threadedTurns);
    }
}

// A game of computer players is watched through the first of them: the
// rules of a standard game judge the game by its local player, which would
// otherwise count as lost from the first turn.
void WatchFromFirstComputerPlayer()
{
    CWorld* world = GetWorld();
    if (world == nullptr || world->LocalPlayerIndex >= 0) {
        return;
    }
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        if (world->IsMajorPlayer(index) != 0) {
            world->LocalPlayerIndex = index;
            // The objects were made while no one watched, all hidden: each
            // is shown or hidden again as the watching player sees it (the
            // computer players skip hidden units when they weigh threats).
            if (CSectorMapper* mapper = GetWorldSectorMapper()) {
                mapper->RefreshHiddenInSectorRect(0, 0, mapper->GetSectorsAcross() - 1, mapper->GetSectorsDown() - 1,
                                                  index);
            }
            return;
        }
    }
}

// The human player of a headless game has no set-up screen to name it:
// it goes by its sovereign's name, as its rivals know it, or by its
// faction's when it has no sovereign.
void NameLocalHuman()
{
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr || local->IsHuman() == 0 || local->GetName()[0] != '\0') {
        return;
    }
    const char* sovereign = local->GetSovereignName();
    local->SetName(sovereign[0] != '\0' ? sovereign : local->GetFactionDisplayName());
}

// Settings without a map file: the world's set-up generates the map.
bool PrepareGeneratedMap(const SHeadlessGameSetup& setup, CMapSettings& settings)
{
    SmartPtr<CMapType> type;
    type.Attach(FindMapTypeByName(setup.mapType.c_str()));
    if (!type) {
        type.Attach(FindMapTypeByDisplayName(setup.mapType.c_str()));
    }
    if (!type) {
        EchoDebugMessage("ERROR: StartHeadlessGame: no map type '%s'", setup.mapType.c_str());
        return false;
    }
    SmartPtr<CMapTypeStyleData> style;
    style.Attach(type->GetStyleByName(setup.mapStyle.c_str()));
    if (!style) {
        style.Attach(type->GetStyleByDisplayName(setup.mapStyle.c_str()));
    }
    if (!style) {
        EchoDebugMessage("ERROR: StartHeadlessGame: the map type '%s' has no style '%s'", setup.mapType.c_str(),
                         setup.mapStyle.c_str());
        return false;
    }
    settings.PrepareForGeneration(type.Get(), style.Get(), int32_t(setup.seed));
    if (setup.sectorsAcross > 0 && setup.sectorsDown > 0) {
        settings.SetSectorSize(setup.sectorsAcross, setup.sectorsDown);
    }
    return true;
}

// The world, its archives and the game's services of an ended game; the
// definitions and the game context stay.
void TearDownGame()
{
    RemoveGameTurnFlowServices();
    GetShellGameContext().SetWorldRunning(0);
    DestroyWorldForNextGame();
    // After the world: its computer-player thread autosaves through it.
    if (g_OwnsSaveGameFileManager) {
        RemoveSaveGameFileManager();
        g_OwnsSaveGameFileManager = false;
    }
    DestroySectorMapper();
    GetShellGameContext().ClearCurrentGame();
    RemoveGameStartWorldServices();
    RemoveSceneGraphicsCleanups();
    // Clearing the world makes a fresh event centre for the next game; the
    // game's services end here, so the next start makes its own.
    DestroyGameEventCenter();
}

// Nobody plays the human player of a headless campaign: its faction and
// sovereign lead the first computer player, ahead of the scenario's own.
void MakeHumanTheFirstComputerPlayer(CGameSettings& settings)
{
    const std::string faction = settings.GetLocalPlayerFactionName();
    const std::string sovereign = settings.GetLocalPlayerSovereignName();
    std::vector<SmartPtr<CPlayerSettings>> others;
    for (int32_t i = 0; i < settings.GetComputerPlayerCount(); ++i) {
        SmartPtr<CPlayerSettings> other;
        other.Attach(settings.GetComputerPlayerSettings(i));
        others.push_back(other);
    }
    settings.RemoveLocalPlayerSettings();
    settings.ClearComputerPlayers();
    settings.AddComputerPlayer(faction.c_str(), sovereign.c_str(), "", 0);
    for (const SmartPtr<CPlayerSettings>& other : others) {
        settings.AddComputerPlayerSettings(other.Get());
    }
}

// The world's frames begin anew with a game: the end-of-turn check comes on
// the same frames in a new and in a continued game.
void BeginPlay(bool threadedTurns)
{
    SetTurnMode(threadedTurns);
    ResetGameUpdateFrameCounter();
    GetShellGameContext().SetWorldRunning(1);
}
} // namespace

int LoadHeadlessDefinitions(const std::string& installFolder, const std::string& userFolder)
{
    RegisterDataDefTypes();
    UnloadAllDefinitions();
    // The reports' words: the English string tables, as the game shows them.
    // Read first, as the definitions' end-of-load steps already word texts
    // from them (the technologies' unlock lines).
    GetStringTableManager().Clear();
    GetStringTableManager().LoadDirectory((installFolder + "/Data/English/*.str").c_str());
    CreateSpellRepository();
    CreateFlavorTextManager();
    CreateTriggerManager();
    CDefinitionFolderLoader loader;
    for (const std::vector<SDefinitionFolder>& group : GetImageDefinitionFolders(installFolder, "English")) {
        loader.AddGroup(group);
    }
    uint32_t failures = loader.LoadAll(true);
    if (failures == 0 && !userFolder.empty()) {
        // Race types before the factions that name them.
        failures = LoadUserRaceTypeFiles(userFolder) + LoadUserFactionFiles(userFolder);
    }
    if (failures != 0) {
        EchoDebugMessage("ERROR: %u definition files of %s could not be read", failures,
                         (installFolder + (userFolder.empty() ? "" : " and " + userFolder)).c_str());
        // A game must not start on part of the data, and nothing may stay
        // behind for the caller to unload.
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
        DestroySpellRepository();
        DestroyFlavorTextManager();
        DestroyTriggerManager();
        GetStringTableManager().Clear();
        return 0;
    }
    // The maps a game can be set up on, as the game's start registers them.
    RegisterInstallMaps(installFolder);
    if (FinishLoadingAllDefinitions() == 0) {
        DebugMessage("WARNING: the end-of-load steps of the definitions reported a failure");
    }
    InstallGameDefinitionSeams();
    SetHeadlessMapInstallFolder(installFolder);
    return 1;
}

void UnloadHeadlessDefinitions()
{
    // Kept from game to game, as the shell keeps them until it shuts down.
    DestroyGameArchives();
    SetHeadlessMapInstallFolder(std::string());
    GetStringTableManager().Clear();
    UninstallGameDefinitionSeams();
    UnloadAllDefinitions();
    ReleaseGlobalDefs();
    DestroySpellRepository();
    DestroyFlavorTextManager();
    DestroyTriggerManager();
}

int StartHeadlessGame(const SHeadlessGameSetup& setup)
{
    PrepareGameServices();
    // A standard game: no campaign left over from an earlier one.
    GetShellGameContext().ResetAll();
    SmartPtr<CMapSettings> mapSettings(new CMapSettings());
    if (setup.mapType.empty()) {
        mapSettings->SetMapFile(setup.mapName.c_str(), 1);
        mapSettings->SetSeed(int32_t(setup.seed));
    } else if (!PrepareGeneratedMap(setup, *mapSettings)) {
        return 0;
    }
    mapSettings->SetMinorFactions(setup.minorFactions ? 1 : 0);
    SmartPtr<CGameSettings> gameSettings(new CGameSettings());
    const int32_t factionCount = GetMajorFactionCount();
    if (factionCount <= 0) {
        EchoDebugMessage("ERROR: StartHeadlessGame: no major faction is defined");
        return 0;
    }
    SmartPtr<CFactionConfig> firstFaction;
    if (!setup.firstPlayerFaction.empty()) {
        firstFaction.Attach(FindFactionByName(setup.firstPlayerFaction.c_str()));
        if (!firstFaction) {
            EchoDebugMessage("ERROR: StartHeadlessGame: no faction '%s' for the first player",
                             setup.firstPlayerFaction.c_str());
            return 0;
        }
    }
    // With a chosen first faction the others take the major factions in
    // order, leaving it out.
    int32_t nextMajor = 0;
    for (int32_t i = 0; i < setup.computerPlayers; ++i) {
        SmartPtr<CFactionConfig> faction;
        if (!firstFaction) {
            faction.Attach(GetMajorFactionByIndex(i % factionCount));
        } else if (i == 0) {
            faction = firstFaction;
        } else {
            faction.Attach(GetMajorFactionByIndex(nextMajor++ % factionCount));
            if (faction.Get() == firstFaction.Get() && factionCount > 1) {
                faction.Attach(GetMajorFactionByIndex(nextMajor++ % factionCount));
            }
        }
        if (!faction) {
            continue;
        }
        if (i == 0 && setup.humanFirstPlayer) {
            gameSettings->SetLocalPlayerFactionName(faction->GetInternalName());
        } else {
            gameSettings->AddComputerPlayer(faction->GetInternalName(), "", "", 0);
        }
    }
    if (!setup.humanFirstPlayer) {
        gameSettings->RemoveLocalPlayerSettings();
    }
    GetShellGameContext().SetMapSettings(mapSettings.Get());
    GetShellGameContext().SetGameSettings(gameSettings.Get());

    // The world exists before the start so its turn mode holds from the first turn.
    // Its making draws from the generator; the game's draws then start from
    // the seed whether the world was made here or already existed (autoplay
    // makes it first), so a restart plays as any fresh start does.
    platform::CrtSrand(setup.seed);
    InitializeWorld();
    platform::CrtSrand(setup.seed);
    SetTurnMode(setup.threadedTurns);
    if (StartNewGame() == 0) {
        return 0;
    }
    NameLocalHuman();
    WatchFromFirstComputerPlayer();
    BeginPlay(setup.threadedTurns);
    if (!setup.difficulty.empty() && SetHeadlessDifficulty(setup.difficulty) == 0) {
        EchoDebugMessage("WARNING: StartHeadlessGame: no difficulty level '%s'; the computer players keep theirs",
                         setup.difficulty.c_str());
    }
    return 1;
}

int SetHeadlessDifficulty(const std::string& levelName)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    CAIDifficultyLevel* level = FindAIDifficultyLevelByName(levelName.c_str());   // the look-up's reference
    if (level == nullptr) {
        return 0;
    }
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        if (auto* player = dynamic_cast<CAISkeleton*>(world->GetPlayer(index))) {
            player->SetDifficultyLevel(level);
        }
    }
    level->Release();
    return 1;
}

int StartHeadlessCampaign(const std::string& scenario, uint32_t seed, bool threadedTurns)
{
    PrepareGameServices();
    SmartPtr<CMapSettings> mapSettings(new CMapSettings());
    SmartPtr<CGameSettings> gameSettings(new CGameSettings());
    GetShellGameContext().SetMapSettings(mapSettings.Get());
    GetShellGameContext().SetGameSettings(gameSettings.Get());
    // Seeded before the start: the world's name is drawn there.
    platform::CrtSrand(seed);
    if (BeginCampaignProcess(scenario.c_str(), 0) == 0) {
        return 0;
    }
    // The game's seed, in place of the time the campaign start took.
    mapSettings->SetSeed(int32_t(seed));
    MakeHumanTheFirstComputerPlayer(*gameSettings);
    platform::CrtSrand(seed);
    InitializeWorld();
    platform::CrtSrand(seed);
    SetTurnMode(threadedTurns);
    if (StartNewGame() == 0) {
        EchoDebugMessage("ERROR: StartHeadlessCampaign: the scenario '%s' could not be started on its map '%s'",
                         scenario.c_str(), mapSettings->GetMapFileName().c_str());
        return 0;
    }
    WatchFromFirstComputerPlayer();
    // The game's start found no local player to give the carried one to.
    if (CWorld* world = GetWorld()) {
        ApplyCampaignProgression(*world);
    }
    BeginPlay(threadedTurns);
    return 1;
}

int ContinueHeadlessCampaign(uint32_t seed, bool threadedTurns)
{
    const std::string next = GetShellGameContext().TakeNextScenario();
    if (next.empty()) {
        return 0;
    }
    TearDownGame();
    return StartHeadlessCampaign(next, seed, threadedTurns);
}

int LoadHeadlessGame(const char* fileName, bool threadedTurns)
{
    PrepareGameServices();
    InitializeWorld();
    SetTurnMode(threadedTurns);
    // The file manager's load callback reads the file and its first phase,
    // as a load from the game's menus does. The developer programs run no
    // shell frames, so no world-creation process (CreateWorldProcess.h)
    // runs the second phase for them: its same step, StartNewGame, runs here.
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    const int read = manager != nullptr ? manager->LoadGame(fileName) : 0;
    if (read == 0) {
        EchoDebugMessage("ERROR: LoadHeadlessGame: the saved game %s could not be read",
                         fileName != nullptr ? fileName : "");
        return 0;
    }
    if (StartNewGame() == 0) {
        return 0;
    }
    BeginPlay(threadedTurns);
    return 1;
}

uint32_t GetHeadlessGameSeed(uint32_t fallback)
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->MapSettings != nullptr ? uint32_t(world->MapSettings->GetSeed()) : fallback;
}

int RestartHeadlessGame(bool threadedTurns)
{
    const CMapSettings* settings = GetShellGameContext().GetMapSettings();
    if (settings == nullptr || GetShellGameContext().GetGameSettings() == nullptr || GetWorld() == nullptr) {
        EchoDebugMessage("ERROR: RestartHeadlessGame: there is no game to restart");
        return 0;
    }
    const uint32_t seed = uint32_t(settings->GetSeed());
    RestartGame();
    // A new world object, made and seeded as at the first start.
    DestroyWorldForNextGame();
    DestroySectorMapper();
    platform::CrtSrand(seed);
    InitializeWorld();
    platform::CrtSrand(seed);
    SetTurnMode(threadedTurns);
    // Without a front end no process starts the world's creation: run it here.
    if (StartNewGame() == 0) {
        return 0;
    }
    WatchFromFirstComputerPlayer();
    BeginPlay(threadedTurns);
    return 1;
}

int RunHeadlessTurn(uint32_t maxFrames)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    const uint32_t startedTurns = world->GetStartedTurnCount();
    for (uint32_t frame = 0; frame < maxFrames; ++frame) {
        GameUpdate(FRAME_SECONDS);
        world->ProcessGameEvents();
        if (world->GetStartedTurnCount() != startedTurns) {
            DeliverQueuedEvents();
            return 1;
        }
        if (IsHeadlessGameOver()) {
            return 0;
        }
        // With the turns on the computer-player thread a frame has nothing
        // to do while the players decide or the thread waits for the
        // delivery lock: it sleeps until that ends, at most a millisecond,
        // so that the bound stays a time of at least maxFrames idle ms.
        // Frames that move units run at once.
        if (!world->IsInlineTurnProcessing()) {
            WaitWhileFramesIdle(*world, 1);
        }
    }
    return 0;
}

uint32_t DeliverQueuedEvents()
{
    // Each pass delivers a bounded number; a handler may post more.
    constexpr uint32_t MAX_PASSES = 256;
    CWorld* world = GetWorld();
    const CGameEventCenter* centre = GetGameEventCenter();
    if (world == nullptr || centre == nullptr) {
        return 0;
    }
    uint32_t passes = 0;
    while (passes < MAX_PASSES && centre->GetQueuedCount() != 0) {
        world->ProcessGameEvents();
        ++passes;
    }
    return passes;
}

uint32_t RunHeadlessFrames(uint32_t frames)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    const uint32_t startedTurns = world->GetStartedTurnCount();
    uint32_t frame = 0;
    while (frame < frames && !IsHeadlessGameOver() && world->GetStartedTurnCount() == startedTurns) {
        GameUpdate(FRAME_SECONDS);
        world->ProcessGameEvents();
        ++frame;
    }
    return frame;
}

bool IsHeadlessGameOver()
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->GameEndState.load() != CWorld::OUTCOME_RUNNING;
}

void SetHeadlessTurnLimit(int32_t lastTurn)
{
    if (CWorld* world = GetWorld()) {
        world->TurnLimitOverride = lastTurn > 0 ? lastTurn : 0;
    }
}

void EndHeadlessGame()
{
    TearDownGame();
    GetShellGameContext().ResetAll();
}
