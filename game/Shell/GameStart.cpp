#include "game/Shell/GameStart.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/PathParts.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TimeBlock.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemTypeArtDefList.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/GameOrderRecorder.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapSizeWarning.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
#include "game/Shell/CampaignStart.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/LoadedGameSettings.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "game/World/WorldGeometry.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/MultiplayerMapData.h"

#include <string>

namespace
{
// The game's world tiles are 100 units across, its sectors 16 tiles.
constexpr int32_t DEFAULT_MIN_STARTING_POINT_DISTANCE = 10;

int g_GameLoaded = 1;

struct SMapSize
{
    int32_t sectorsAcross = 0;
    int32_t sectorsDown = 0;
    int32_t sectorTiles = WORLD_SECTOR_TILES;
};

// The campaign whose maps are looked for among the campaign maps; null
// outside a campaign game.
const CDataDefObject* GetMapCampaign()
{
    const IGameContext& context = GetGameContext();
    return context.IsCampaign() ? context.GetCampaign() : nullptr;
}

// Whether the map manager offers the map (by its base name) for online games.
bool IsUsableNetworkMap(const std::string& mapName)
{
    MapManager* maps = GetMapManager();
    if (maps == nullptr || mapName.empty()) {
        return false;
    }
    const std::string baseName = SplitPath(mapName).name;
    CMultiplayerMapData* map = maps->FindMap(baseName.c_str());
    const bool usable = map != nullptr && map->IsMultiplayer();
    if (map != nullptr) {
        map->Release();
    }
    return usable;
}

// The name of a map chosen for the game; empty when none could be chosen.
std::string PickRandomMap(const CMapSettings& settings)
{
    const char* mapType = settings.GetMapTypeInternalName();
    const char* mapStyle = settings.GetMapTypeStyleName();
    if (mapType != nullptr && mapStyle != nullptr) {
        DebugMessage("Picking a random map of type %s and style %s", mapType, mapStyle);
        return GetRandomMapName(mapType, mapStyle);
    }
    DebugMessage("No map type or style specified, picking a completely random map");
    return GetAnyRandomMapName();
}

// Step 3 of a new game: the map file of the settings (or one chosen here),
// loaded to learn its size. Null for a generated map or when no file loads.
SmartPtr<CMapSaver> LoadMapOfSettings(CMapSettings& settings)
{
    SmartPtr<CMapSaver> image;
    bool chooseHere = false;
    if (GetGameContext().IsMultiplayer() && !settings.GetMapFileName().empty()) {
        if (!IsUsableNetworkMap(settings.GetMapFileName())) {
            // Every machine must have the map: forget it and pick one the
            // network list offers.
            settings.SetMapFile("", 1);
            chooseHere = true;
        }
    }
    if (settings.IsRandomMap()) {
        return image;
    }
    std::string name = settings.GetMapFileName();
    if (name.empty()) {
        chooseHere = true;
        name = PickRandomMap(settings);
    }
    if (name.empty()) {
        return image;
    }
    image.Attach(LoadMapFile(name.c_str(), 0, GetMapCampaign()));
    if (image && chooseHere) {
        settings.SetMapFile(name.c_str(), 1);
    }
    return image;
}

// The map's size in sectors: of the map file when there is one, else of a
// saved game's map, else what the settings say.
SMapSize GetMapSize(const CMapSaver* image, const CWorld& world, const CMapSettings& settings)
{
    SMapSize size;
    if (image != nullptr) {
        // A map of smaller sectors keeps them, so the mapper covers the map
        // exactly rather than padding it out to whole 16-tile sectors.
        if (image->GetSectorTileWidth() > 0) {
            size.sectorTiles = image->GetSectorTileWidth();
        }
        size.sectorsAcross = SectorsFor(image->GetTileWidth(), size.sectorTiles);
        size.sectorsDown = SectorsFor(image->GetTileHeight(), size.sectorTiles);
    } else if (world.MapData != nullptr && world.MapData->GetWidth() > 0) {
        size.sectorsAcross = SectorsFor(int32_t(world.MapData->GetWidth()), size.sectorTiles);
        size.sectorsDown = SectorsFor(int32_t(world.MapData->GetHeight()), size.sectorTiles);
    } else {
        size.sectorsAcross = settings.GetSectorWidth();
        size.sectorsDown = settings.GetSectorHeight();
    }
    return size;
}

// The game's events are applied here from now on, unless this machine is a
// client of a networked game: its events go to the host through the
// multiplayer client and come back as the host applied them. The host's
// client carries what the host applied on to the others once the game's
// initialisation is complete. The world's reset made a new event centre,
// which drops posts until a game is declared.
void EnableLocalGameEvents()
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        return;
    }
    const IGameContext& context = GetGameContext();
    if (!context.IsMultiplayer()) {
        centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
        return;
    }
    CMultiplayerClient* client = GetMultiplayerClient();
    if (context.IsHost()) {
        centre->SetMode(GAME_EVENTS_LOCAL, client);
    } else if (client != nullptr) {
        centre->SetMode(GAME_EVENTS_CLIENT, client);
    }
}

// The last step on the host of a networked game: the world hears that the
// game's initialisation is complete, and every event applied after it goes
// on to the other players. Their own worlds were made from the same
// settings, so what came before is theirs already.
void AnnounceGameInitializationComplete(const CWorld& world)
{
    CGameEventCenter* centre = GetGameEventCenter();
    const IGameContext& context = GetGameContext();
    if (centre == nullptr || !context.IsMultiplayer() || !context.IsHost()) {
        return;
    }
    centre->PostTo(uint32_t(world.GetListenerID()), CEvent("Event_GameInitializationComplete", nullptr));
}

// The player's choice of the first-turn message: [Display] "FirstTurnMsg".
bool IsFirstTurnMessageWanted()
{
    CPrefs* prefs = GetPrefs();
    return (prefs != nullptr ? prefs->GetInt("Display", "FirstTurnMsg", 1) : 1) == 1;
}

// Step 9: the first-turn message of a game that is not a campaign.
void QueueFirstTurnMessage(const CWorld& world)
{
    if (world.TurnNumber != 1 || GetGameContext().GetGameType() == IGameContext::GAME_CAMPAIGN) {
        return;
    }
    if (IsFirstTurnMessageWanted()) {
        GetGameStartScreens().QueuePopup(POPUP_FIRST_TURN_MESSAGE);
    }
}

// A campaign begun anew (its starting scenario, not a saved game) opens on
// the intro book, as the same choice of the player allows: right behind
// the loading screen, before the scenario's own opening books. A later
// scenario continues the story of a faction the player knows already.
void QueueCampaignIntroBook(const CWorld& world, bool fromSavedGame)
{
    const CCampaignDef* campaign = GetShellGameContext().GetCampaign();
    if (fromSavedGame || world.TurnNumber != 1 || !GetGameContext().IsCampaign() || campaign == nullptr ||
        campaign->GetIsStartingCampaignScenario() == 0) {
        return;
    }
    if (IsFirstTurnMessageWanted()) {
        GetGameStartScreens().OpenIntroBook();
    }
}

// Step 10: the local player's units take the stats and the sight their
// modifiers give now (CPlayer::RefreshUnits).
void RefreshLocalPlayerUnits(const CWorld& world)
{
    if (const CPlayer* local = world.GetLocalPlayer()) {
        local->RefreshUnits();
    }
}
} // namespace

int StartNewGame()
{
    CTimeBlock timing("StartNewGame: Map initialization", 1);
    // The world's making posts what a new or loaded game tells of itself.
    const CWorldStepScope worldStep;
    IGameStartScreens& screens = GetGameStartScreens();
    screens.PrepareForWorldCreation();

    InitializeWorld();
    CWorld* world = GetWorld();
    if (world == nullptr) {
        DebugMessage("ERROR: StartNewGame: there is no world to build the game in");
        return 0;
    }
    CSaveArchive* pending = GetPendingSavedGame();
    const bool fromSavedGame = pending != nullptr;
    const std::string savedGamePath = pending != nullptr ? pending->GetPath() : std::string();
    CMapSettings* mapSettings = pending != nullptr && world->MapSettings != nullptr ? world->MapSettings
                                                                                    : GetShellGameContext().GetMapSettings();
    if (mapSettings == nullptr) {
        DebugMessage("ERROR: StartNewGame: no map settings for the new game");
        ClearPendingSavedGame();
        return 0;
    }
    // The settings stay alive through the world's clear below.
    SmartPtr<CMapSettings> heldSettings(mapSettings);

    SmartPtr<CMapSaver> image;
    if (pending == nullptr) {
        // A new game starts from an empty world with its turn flow prepared;
        // a loaded game's world was reset before the saved game's first step.
        // Definitions read from a save only looked at are not this game's.
        world->QuickDataLoaded = 0;
        world->StartAIThread();
        image = LoadMapOfSettings(*mapSettings);
    } else if (!mapSettings->GetMapFileName().empty()) {
        // The saved game names the map it was played on.
        image.Attach(LoadMapFile(mapSettings->GetMapFileName().c_str(), 0, GetMapCampaign()));
    }
    const SMapSize size = GetMapSize(image.Get(), *world, *mapSettings);
    if (pending == nullptr && IsMapSizeAboveWarningLimit(size.sectorsAcross, size.sectorsDown)) {
        screens.ShowMapSizeWarning(size.sectorsAcross, size.sectorsDown, MAP_SIZE_WARNING_WIDTH,
                                   MAP_SIZE_WARNING_HEIGHT);
    }

    DestroySectorMapper();
    if (FAILED(CreateSectorMapper(WORLD_TILE_SIZE, size.sectorTiles, size.sectorsAcross, size.sectorsDown))) {
        DebugMessage("ERROR: StartNewGame: no sector mapper for a map of %d x %d sectors", int(size.sectorsAcross),
                     int(size.sectorsDown));
        ClearPendingSavedGame();
        return 0;
    }
    screens.AdvanceLoadingScreen(1);
    EnableLocalGameEvents();
    world->InitializeWorld(mapSettings, image.Get());
    if (world->MapData == nullptr || !world->MapData->HasTiles()) {
        // The world's set-up logged why; a game without a map cannot start.
        DebugMessage("ERROR: StartNewGame: the world has no map, the game does not start");
        ClearPendingSavedGame();
        return 0;
    }
    if (pending != nullptr) {
        world->IsLoadingGame = 1;
    } else {
        world->InitializeGame(GetShellGameContext().GetGameSettings());
    }
    // Item art is drawn for the local player's own body shape unless a
    // unit says otherwise.
    {
        const CPlayer* local = world->GetLocalPlayer();
        SmartPtr<CDataDefObject> faction;
        faction.Attach(local != nullptr ? local->GetFaction() : nullptr);
        SetDefaultItemModelTypeForFaction(faction.Get());
    }

    if (pending != nullptr) {
        const int loaded = pending->LoadWith(WorldLoadGameCallback);
        ClearPendingSavedGame();
        if (loaded == 0) {
            DebugMessage("ERROR: StartNewGame: the saved game could not be applied to the world");
            return 0;
        }
        // The world's reader leaves the flag alone: the game is complete here.
        SetGameLoaded(1);
        // The loaded game is the current one: a restart starts it again.
        AdoptLoadedGameSettings(*world);
    }
    world->UpdateAfterSetUp();
    // A campaign scenario that follows another gets the player it carried.
    ApplyCampaignProgression(*world);
    screens.AdvanceLoadingScreen(1);
    QueueFirstTurnMessage(*world);
    QueueCampaignIntroBook(*world, fromSavedGame);
    RefreshLocalPlayerUnits(*world);
    screens.AdvanceLoadingScreen(1);
    // A loaded game draws on from the saved state, whatever its set-up drew.
    world->ResumeLoadedRandomState();
    AnnounceGameInitializationComplete(*world);
    if (!fromSavedGame) {
        NotifyNewGameStarted();
    } else {
        NotifySavedGameLoaded(savedGamePath);
    }
    // The other players' events waited for this world; they apply now.
    if (GetGameContext().IsMultiplayer()) {
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            client->SetGameReady(1);
        }
    }
    return 1;
}

int IsQuickStart()
{
    const COrvaneShell* shell = GetOrvaneShell();
    return shell != nullptr ? shell->IsQuickStart() : 0;
}

int IsGameLoaded()
{
    return g_GameLoaded;
}

void SetGameLoaded(int loaded)
{
    g_GameLoaded = loaded;
}

int32_t GetMinStartingPointDistance()
{
    const CWorld* world = GetWorld();
    const COrvaneDefs* defs = GetGlobalDefs();
    if (world == nullptr || world->MapData == nullptr || defs == nullptr) {
        return DEFAULT_MIN_STARTING_POINT_DISTANCE;
    }
    return defs->MinDistanceBetweenStartingPoints;
}
