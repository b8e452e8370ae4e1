#include "game/World/World.h"

#include "engine/Camera.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/CoreRefCount.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/EventListener.h"
#include "game/Events/CheatListener.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapSettings.h"
#include "game/Triggers/TriggerResultCampaignBook.h"
#include "game/Objects/WildlandsTileObject.h"
#include "game/World/IWorldClearListener.h"
#include "game/World/WorldSeams.h"
#include "game/World/WorldSpellVictory.h"
#include "platform/os/CrtRandom.h"

#include <cctype>
#include <climits>
#include <ctime>
#include <new>

namespace
{
CWorld* g_GlobalWorld = nullptr;
// The map view looks through it; it lives exactly as long as the world.
CCamera* g_GameCamera = nullptr;

// Index 0 and 10 both give "MapTheme15": the table is the game's own.
const char* const MAP_THEMES[12] = {
    "MapTheme15", "MapSubtle2", "MapTheme1",  "EvilSubtle1", "EvilSubtle2", "MapTheme6",
    "MapTheme7",  "MapTheme5",  "MapTheme10", "MapTheme11",  "MapTheme15",  "MapTheme12",
};

bool EqualsNoCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}
}

const char* GetMapThemeForRandomValue(int32_t randomValue)
{
    int32_t index = randomValue % 12;
    if (index < 0) {
        index += 12;
    }
    return MAP_THEMES[index];
}

int32_t ParseUnitClassName(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    static const char* const CLASS_NAMES[] = {"Unit", "Caravan", "NPCChamp", "Champion", "Boat"};
    for (int32_t i = 0; i < 5; ++i) {
        if (EqualsNoCase(name, CLASS_NAMES[i])) {
            return i;
        }
    }
    return -1;
}

CWorld::CWorld()
{
    Players.assign(MAX_PLAYERS, nullptr);
    MusicTheme = GetMapThemeForRandomValue(platform::CrtRand());
    MusicRandom.Seed(uint32_t(std::time(nullptr)));
    MusicArrangement = "Arrangement1";
    StartAIThread();
}

CWorld::~CWorld()
{
    if (Listener != nullptr) {
        if (CGameEventCenter* centre = GetGameEventCenter()) {
            centre->UnregisterListener(Listener->GetListenerID());
        }
        Listener = nullptr;
    }
    DestroyCheatListener();
    Clear();
    // The map-generation resources belong to the map generator, which frees
    // its own; the containers and locks go with the members.
}

void CWorld::ResetGameState()
{
    NPCSpawnRating = 1.0f;
    CreatureSpawnRating = 1.0f;
    QuestSpawnRating = 1.0f;
    GoodieHutSpawnRating = 1.0f;

    NoGameLoaded = 1;
    HasGameStarted = 0;
    PlayTimeSeconds = 0.0f;
    EndTurnPosted = 0;
    ComputerTurnsDone = 1;
    EndOfGamePosted = 0;
    // The battle acted out went with the world's processes.
    QuickBattleRunning = 0;
    IsClearing = 1;
    NextCityID = 0;

    NextUnitID = 0;
    NextItemID = 0;
    NextImprovementID = 0;
    NextMountainID = 0;
    NextForestID = 0;
    NextSwampID = 0;
    NextClothObjectID = 0;
    NextGoodieHutID = 0;
    NextQuestLocationID = 0;
    NextDungeonID = 0;
    NextShardID = 0;
    NextResourceHoardID = 0;
    NextWorldPropID = 0;
    NextRiverObjectID = 0;
    NextDynastyID = 0;
    PlayerCount = 0;
    WildlandsCount = 0;
    CWildlandsTileObject::ResetTileCounter();

    TurnNumber = 1;
    LastAutosaveTurn = 1;
    CampaignChapterEnded = 0;
    MusicSituation = 0;
    GameStartTime = 0;
    GameStartTimeSet = 0;
    IsWorldInitialized = 0;
    IsGameRunning = 0;
    TerrainChanged = 0;
    HasMapStartSetup = 0;
    GameEndState = -1;
    SetSpellVictoryState(SSpellVictoryState());
    EmptyLandTilesPending = 1;
    LastWildlandsRefreshTurn = 0;
    PlayTimeMinutes = 0;
    PlayTimeHours = 0;

    NamedValues.clear();
    MapName.clear();

    NotifyWorldClearListeners(&IWorldClearListener::OnResetTriggers);

    SetCampaignBook(nullptr);
}

int32_t CWorld::ClaimObjectID(int32_t& counter, int32_t requestedId)
{
    if (requestedId < NO_ID) {
        DebugMessage("WARNING: CWorld::ClaimObjectID: invalid id %d, a new id is used", requestedId);
        requestedId = NO_ID;
    }
    if (requestedId == NO_ID) {
        const int32_t id = counter;
        if (counter < INT_MAX) {
            ++counter;
        }
        return id;
    }
    // An explicit id (a loaded game, a host's record) must never come round
    // again as an automatic one, or two objects would share it.
    if (requestedId >= counter) {
        counter = requestedId < INT_MAX ? requestedId + 1 : INT_MAX;
    }
    return requestedId;
}

void CWorld::ReleaseMapData()
{
    ReleaseAndNull(MapData);
}

void CWorld::ReleaseTacticalMapData()
{
    ReleaseAndNull(TacticalMapData);
    ReleaseAndNull(TacticalMapImage);
}

void CWorld::ReleaseMapResources()
{
    ReleaseAndNull(MapSettings);
    ReleaseAndNull(LandTerrain);
    ReleaseAndNull(SubmergedTerrain);
    ReleaseAndNull(MountainRangeTerrain);
    ReleaseAndNull(ForestTerrain);
    ReleaseAndNull(HillsTerrain);
    ReleaseAndNull(BeachTerrain);
    ReleaseAndNull(RiverTerrain);
    ReleaseAndNull(SwampTerrainType);
}

void CWorld::SetCampaignBook(CGameTriggerResult_OpenCampaignBook* book)
{
    if (book != nullptr) {
        book->AddRef();
    }
    ReleaseAndNull(CampaignBook);
    CampaignBook = book;
}

void CWorld::SetMapDefinition(CWorldRecord* mapReader)
{
    if (mapReader == MapDefinition) {
        return;
    }
    if (mapReader != nullptr) {
        mapReader->AddRef();
    }
    // Overwriting without a release would leak the previous game's reader.
    ReleaseAndNull(MapDefinition);
    MapDefinition = mapReader;
}

void CWorld::ReleaseMapDefinition()
{
    ReleaseAndNull(MapDefinition);
}

CCamera* GetGameCamera()
{
    return g_GameCamera;
}

CWorld* GetWorld()
{
    return g_GlobalWorld;
}

CPlayer* PeekWorldPlayer(int32_t index)
{
    return g_GlobalWorld != nullptr ? g_GlobalWorld->GetPlayer(index) : nullptr;
}

int32_t IsValidPlayerIndex(int32_t index)
{
    const CWorld* world = GetWorld();
    return world != nullptr && index >= 0 && index < world->GetNumPlayers() ? 1 : 0;
}

void CreateWorldObject()
{
    DebugMessage("InitializeWorld");
    if (g_GameCamera == nullptr) {
        // The map may be drawn on the graphics thread while the game moves
        // the camera, so it keeps a render copy.
        g_GameCamera = new (std::nothrow) CCamera(true);
    }
    if (g_GlobalWorld != nullptr) {
        return;
    }
    g_GlobalWorld = new (std::nothrow) CWorld();
    if (g_GlobalWorld == nullptr) {
        DebugMessage("Failed to create world.  Out of memory.");
        return;
    }
    InstallWorldSeams(g_GlobalWorld);
}

void DestroyWorldObject()
{
    if (g_GlobalWorld == nullptr) {
        return;
    }
    // The objects ask through the seams while they are torn down; the world
    // answers until it is gone, then the defaults do.
    CWorld* world = g_GlobalWorld;
    delete world;
    RemoveWorldSeams();
    g_GlobalWorld = nullptr;
    delete g_GameCamera;
    g_GameCamera = nullptr;
}
