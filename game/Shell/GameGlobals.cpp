/*
 * Gives the rest of the game plain functions over the current world, its maps and the shell, and
 * runs the game's update each frame. The queries fetch the world anew on each call and answer with
 * a neutral value such as -1, 0, false or null when it is missing, so they can be called before a
 * world exists. GameUpdate is the hub: it passes the frame to the world, the battle, the editor
 * and the main screen, and uses the frame counter to space out the end-of-turn check.
 * InitializeWorld makes the world and the shared archive, which lives until DestroySharedArchive.
 * The last three functions tie the world's loading and saving to an archive's error state.
 */
#include "game/Shell/GameGlobals.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/GameInterfaceIds.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/DefinitionWaves.h"
#include "game/Shell/DistanceFog.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/ITerrainGraphic.h"
#include "game/SceneNodes/PortraitGenerator.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/PlayerSettings.h"
#include "game/Shell/KeyCommandPass.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/SaveWriteHold.h"
#include "game/World/World.h"
#include "game/multiplayer/MapManager.h"

#include <new>

namespace
{
// Owned here and handed out borrowed by GetSharedArchive. It is null before InitializeWorld, after
// DestroySharedArchive and when the allocation failed.
CSaveArchive* g_SharedArchive = nullptr;
// Stays within 0 to GAME_UPDATE_FRAME_PERIOD - 1; each function that writes it keeps that range.
int32_t g_FrameCounter = 0;

// Map kinds of GetMapHeightAtPosition.
constexpr int32_t MAP_KIND_TACTICAL = 1;
constexpr int32_t MAP_KIND_LAST_WORLD = 3;
// The action entry kind that opens the details.
constexpr int32_t ACTION_ENTRY_DETAILS = 1;

const CMapData* GetWorldMap()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->MapData : nullptr;
}

// The signs are tested before the casts because -1 would turn into 4294967295 as an unsigned
// coordinate. The null test comes first, so callers can pass the result of GetWorldMap straight
// in.
bool IsOnWorldMap(const CMapData* map, int32_t x, int32_t y)
{
    return map != nullptr && x >= 0 && y >= 0 && map->IsValidTile(uint32_t(x), uint32_t(y)) != 0;
}

// The start tiles the ended game gave its players were that game's choice:
// the new game chooses them again, as a fresh start would.
void ForgetStartTiles(const CGameSettings& settings)
{
    SmartPtr<CPlayerSettings> local;
    // Attach takes over the reference that the getter returned without adding another, and the
    // smart pointer releases it at the end of the scope. The settings object is const, but the
    // player settings it hands out are shared and are changed in place.
    local.Attach(settings.GetLocalPlayerSettings());
    if (local) {
        local->SetStartTile(CPlayerSettings::NO_TILE, CPlayerSettings::NO_TILE);
    }
    for (int32_t index = 0; index < settings.GetComputerPlayerCount(); ++index) {
        SmartPtr<CPlayerSettings> computer;
        computer.Attach(settings.GetComputerPlayerSettings(index));
        if (computer) {
            computer->SetStartTile(CPlayerSettings::NO_TILE, CPlayerSettings::NO_TILE);
        }
    }
}

// A reader that found nothing usable without saying why still fails the load.
void FailUnlessReported(CSaveArchive* archive, int result, const char* step)
{
    if (result == 0 && !archive->HasError()) {
        archive->SetError(step);
    }
}
} // namespace

int32_t GetSaveVersion()
{
    return GAME_SAVE_VERSION;
}

int32_t GetBuildNumber()
{
    return GAME_BUILD_NUMBER;
}

int32_t GetOnlineServiceGameNumber()
{
    return ONLINE_SERVICE_GAME_NUMBER;
}

size_t GetSharedArchiveInitialSize()
{
    return SHARED_ARCHIVE_INITIAL_SIZE;
}

size_t GetSharedArchiveGrowth()
{
    return SHARED_ARCHIVE_GROWTH;
}

int32_t GetLocalPlayerIndex()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->LocalPlayerIndex : -1;
}

bool IsLocalPlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    // Without a world this is false even for -1, the index GetLocalPlayerIndex gives in that case.
    return world != nullptr && index == world->LocalPlayerIndex;
}

bool IsHumanPlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->IsPlayerAI(index) == 0;
}

bool IsAIPlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    // Not the plain opposite of IsHumanPlayer: without a world both are false.
    return world != nullptr && world->IsPlayerAI(index) != 0;
}

bool IsMajorFactionPlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return false;
    }
    const CPlayer* player = world->GetPlayer(index);
    // An index that has no player is false here, so the static test is not handed a null pointer.
    return player != nullptr && CWorld::IsMajorFactionPlayer(player);
}

bool IsWildCreaturesPlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->IsWildCreaturesPlayer(index) != 0;
}

bool IsWildlandsPlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    // -1 is no player's index, even while the world has no wildlands player.
    return world != nullptr && index >= 0 && index == world->WildlandsPlayerIndex;
}

bool IsChampNPCPlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->IsChampNPCPlayer(index) != 0;
}

bool IsNotChampNPCPlayer(int32_t index)
{
    // As a plain negation this is true without a world, unlike the other player tests, which are
    // false then.
    return !IsChampNPCPlayer(index);
}

int32_t GetPlayerMaxArmySize(int32_t index)
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetPlayerMaxArmySize(index) : 0;
}

float GetTerrainHeightAt(float x, float y)
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetTerrainHeight(x, y) : 0.0f;
}

float GetTacticalTerrainHeightAt(float x, float y)
{
    const CWorld* world = GetWorld();
    const CMapData* map = world != nullptr ? world->TacticalMapData : nullptr;
    // A missing tactical map gives the same 0.0 as ground at height zero, so the caller cannot
    // tell the two apart.
    return map != nullptr ? map->GetTerrainHeightAt(x, y, 0) : 0.0f;
}

float GetMapHeightAtPosition(float x, float y, int32_t mapKind)
{
    // Kind 1 reads the tactical map; 0, 2 and 3 read the world map; -1 or 4 gives 0.0. The
    // tactical test has to come first, because 1 also lies inside the range tested next.
    if (mapKind == MAP_KIND_TACTICAL) {
        return GetTacticalTerrainHeightAt(x, y);
    }
    if (mapKind >= 0 && mapKind <= MAP_KIND_LAST_WORLD) {
        return GetTerrainHeightAt(x, y);
    }
    return 0.0f;
}

float GetTileHeightAt(int32_t x, int32_t y)
{
    const CMapData* map = GetWorldMap();
    return IsOnWorldMap(map, x, y) ? map->GetTileHeight(uint32_t(x), uint32_t(y)) : 0.0f;
}

int32_t GetTileTerrainCategoryAt(int32_t x, int32_t y)
{
    const CMapData* map = GetWorldMap();
    // The coordinates are passed on without the IsOnWorldMap test its neighbours make; the -1 here
    // stands for a missing map only.
    return map != nullptr ? map->GetTileTerrainCategory(x, y) : -1;
}

int32_t GetTileContinentIDAt(int32_t x, int32_t y)
{
    const CMapData* map = GetWorldMap();
    return IsOnWorldMap(map, x, y) ? map->GetTileContinentID(uint32_t(x), uint32_t(y)) : -1;
}

bool TileHasRoadAt(int32_t x, int32_t y)
{
    const CMapData* map = GetWorldMap();
    return IsOnWorldMap(map, x, y) && map->TileHasRoad(uint32_t(x), uint32_t(y)) != 0;
}

void SetTileRoadAt(int32_t x, int32_t y, bool road)
{
    if (CWorld* world = GetWorld()) {
        world->SetTileRoad(x, y, road ? 1 : 0);
    }
}

// Goes from tile to sector, from sector to the scene node that draws it, and from there to the
// texture of the tile within that sector. Null comes back when any of these steps finds nothing.
CTextureWrapper* GetTileGroundTexture(int32_t x, int32_t y)
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || !mapper->IsTileInBounds(x, y)) {
        return nullptr;
    }
    const int32_t column = mapper->GetSectorX(x);
    const int32_t row = mapper->GetSectorY(y);
    if (column < 0 || row < 0 || column >= mapper->GetSectorsAcross() || row >= mapper->GetSectorsDown()) {
        return nullptr;
    }
    SmartPtr<CSceneNode> node;
    // The node comes from whichever window draws the map in this kind of game. Any other game type
    // leaves the node empty and ends in the null return below.
    switch (GetGameContext().GetGameType()) {
    case IGameContext::GAME_STANDARD:
    case IGameContext::GAME_NETWORKED:
    case IGameContext::GAME_CAMPAIGN:
        if (const CMainGameWnd* window = GetMainGameWnd()) {
            node.Attach(window->FindSectorNode(column, row));
        }
        break;
    case IGameContext::GAME_EDITOR:
        if (const CMapEditorWnd* editor = g_pMapEditorWnd) {
            // The editor takes row before column, the reverse of FindSectorNode above; swapped
            // arguments would still compile and fetch the wrong sector.
            node.Attach(editor->GetEditorTile(row, column));
        }
        break;
    default:
        break;
    }
    void* face = nullptr;
    // This QueryInterface is read as true when the interface is found, the reverse of an HRESULT,
    // where S_OK is 0.
    if (!node || !node->QueryInterface(IID_TERRAIN_GRAPHIC, &face) || face == nullptr) {
        return nullptr;
    }
    auto* terrain = static_cast<ITerrainGraphic*>(face);
    // The terrain piece counts tiles from its own corner. If column 2 starts at tile 32, tile 37
    // is asked for as 5.
    CTextureWrapper* texture =
        terrain->GetTileGroundTexture(x - mapper->SectorXToTile(column), y - mapper->SectorYToTile(row));
    // Gives back the reference QueryInterface added; the node's own reference goes with the smart
    // pointer.
    terrain->Release();
    return texture;
}

const char* GetActionEntryIcon(int32_t kind)
{
    return kind == ACTION_ENTRY_DETAILS ? "Action_Scroll.png" : nullptr;
}

const char* GetActionEntryOverlay(int32_t /*kind*/)
{
    return "Anti_Icon.png";
}

const char* GetActionEntryCaption(int32_t kind)
{
    return kind == ACTION_ENTRY_DETAILS ? FindGameText("General", "Details") : nullptr;
}

bool IsDataFromImage()
{
    const COrvaneShell* shell = GetOrvaneShell();
    return shell != nullptr && shell->IsDataImageUsed() != 0;
}

bool AreGameDataLoadersDone()
{
    COrvaneShell* shell = GetOrvaneShell();
    // The definition waves are asked only once the core data is in, as the test stops at the first
    // false part.
    return shell != nullptr && shell->IsCoreDataLoaded() != 0 &&
           shell->GetDefinitionWaves().IsGameDataWaveFinished() != 0;
}

std::string GetAnyRandomMapName()
{
    MapManager* maps = GetMapManager();
    return maps != nullptr ? maps->GetAnyMapName() : std::string();
}

std::string GetRandomMapName(const char* mapType, const char* mapStyle)
{
    MapManager* maps = GetMapManager();
    return maps != nullptr ? maps->GetRandomMapName(mapType, mapStyle, false) : std::string();
}

void InitializeWorld()
{
    CreateWorldObject();
    // A repeated call keeps the archive that exists. After a failed allocation the pointer is
    // still null, so the next call tries again.
    if (g_SharedArchive == nullptr) {
        g_SharedArchive = new (std::nothrow) CSaveArchive(SHARED_ARCHIVE_INITIAL_SIZE, SHARED_ARCHIVE_GROWTH, nullptr,
                                                          GAME_SAVE_VERSION, GAME_BUILD_NUMBER, 0);
    }
}

CSaveArchive* GetSharedArchive()
{
    return g_SharedArchive;
}

void DestroySharedArchive()
{
    delete g_SharedArchive;
    // Cleared so that GetSharedArchive does not hand out a deleted object and a later
    // InitializeWorld makes a new one.
    g_SharedArchive = nullptr;
}

HRESULT CreateSectorMapper(int32_t tileSize, int32_t sectorSize, int32_t sectorsAcross, int32_t sectorsDown)
{
    // A mapper that is already current counts as success and the sizes passed in are ignored. To
    // change sizes, the old mapper has to go first.
    if (CSectorMapper::GetCurrentSectorMapper() != nullptr) {
        return S_OK;
    }
    if (CreateWorldSectorMapper(tileSize, sectorSize, sectorsAcross, sectorsDown) == nullptr) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

void DestroySectorMapper()
{
    DestroyWorldSectorMapper();
}

void GameUpdate(float dt)
{
    // The battle and the end-of-turn check change the world too: the whole
    // update waits while a save is written.
    const CWorldUpdatePass pass;
    // Nothing moves on while the pass is closed, not even the frame counter. The pass object lives
    // until the function returns, so it spans every step below.
    if (!pass.IsOpen()) {
        return;
    }
    // Keys pressed while the last save was written act first, on the world
    // as the player saw it.
    RunHeldKeyCommands();
    // Fetched after the held keys have run, so the steps below see the state those commands left.
    // worldReady is settled before the world's update and holds for the whole frame.
    CWorld* world = GetWorld();
    const bool worldReady = world != nullptr && world->IsWorldInitialized != 0 && world->IsGameRunning != 0;
    // The map views' colour fade runs on, game or none, and so do the
    // portraits (a screen before the game may ask for one).
    UpdateDistanceFogColor(dt);
    PortraitGenerator::ProcessNextRequest();
    // Counts before the running test, so it also advances while no game runs. With a period of 30
    // it goes from 29 back to 0.
    g_FrameCounter = (g_FrameCounter + 1) % GAME_UPDATE_FRAME_PERIOD;
    if (!GetShellGameContext().IsWorldRunning() && !GetShellGameContext().IsEditorRunning()) {
        return;
    }
    if (world != nullptr) {
        world->Update(dt);
    }
    // The battle being fought on a tactical map plays on, whether or not a
    // screen shows it.
    if (CTacticalBattle* battle = GetTacticalBattle(); battle != nullptr && battle->IsSetUp() != 0) {
        battle->Update(dt);
    }
    // The map editor's screen takes the main game screen's part while the
    // editor runs.
    if (GetShellGameContext().GetGameType() == IGameContext::GAME_EDITOR) {
        if (CMapEditorWnd* editor = g_pMapEditorWnd) {
            editor->Update(dt);
        }
    }
    // The main game screen's panels follow the world while it shows.
    if (CMainGameWnd* window = GetMainGameWnd()) {
        if (worldReady && !window->IsHidden(false) && !GetShellGameContext().IsEditorRunning()) {
            window->PerFrameUpdate(dt);
        }
    }
    // Runs once in each period, on the frame where the counter wraps. A wrap that falls while the
    // world is stopped is skipped by the return above, and the check then waits for the next one.
    if (worldReady && g_FrameCounter == 0) {
        world->CheckEndOfTurn();
    }
}

int32_t GetGameUpdateFrameCounter()
{
    return g_FrameCounter;
}

void ResetGameUpdateFrameCounter()
{
    // The next update counts to 1 first, so a whole period passes before a check: with a period of
    // 30 it comes on the 30th update.
    g_FrameCounter = 0;
}

void SetGameUpdateFrameCounter(int32_t frame)
{
    // The remainder of a negative number is negative in C++, so the period is added and the
    // remainder taken again. With a period of 30, -1 becomes 29 and 31 becomes 1.
    g_FrameCounter = ((frame % GAME_UPDATE_FRAME_PERIOD) + GAME_UPDATE_FRAME_PERIOD) % GAME_UPDATE_FRAME_PERIOD;
}

void RestartGame()
{
    // Stopped first, so that GameUpdate leaves the old world alone from here on. The context still
    // counts as started, since stopping does not clear that flag.
    GetShellGameContext().SetWorldRunning(0);
    if (const CGameSettings* settings = GetShellGameContext().GetGameSettings()) {
        // Cleared before the settings are logged, so the log shows the values the new game begins
        // with.
        ForgetStartTiles(*settings);
        settings->LogSettings();
    }
    IGameStartScreens& screens = GetGameStartScreens();
    screens.QueuePopup(POPUP_GAME_START);
    screens.StartCreateWorldProcess();
}

void WorldLoadDataCallback(CSaveArchive* archive)
{
    if (CWorld* world = GetWorld(); world != nullptr && archive != nullptr) {
        // The load runs while the arguments are evaluated, so the helper sees the archive as the
        // load left it. A result of 0 with an error already set keeps that error; 0 without one
        // gets this text.
        FailUnlessReported(archive, world->LoadGameQuickData(archive), "the saved game's data could not be read");
    }
}

void WorldLoadGameCallback(CSaveArchive* archive)
{
    if (CWorld* world = GetWorld(); world != nullptr && archive != nullptr) {
        FailUnlessReported(archive, world->LoadGameWorld(archive), "the saved game's world could not be read");
    }
}

void WorldSaveGameCallback(CSaveArchive* archive)
{
    // Without a world nothing is written and no error is set, so the archive's error state alone
    // does not prove that a game was saved.
    if (CWorld* world = GetWorld(); world != nullptr && archive != nullptr) {
        FailUnlessReported(archive, world->SaveGame(archive), "the game could not be written");
    }
}
