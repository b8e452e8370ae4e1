#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CSaveArchive;
class CTextureWrapper;

// The process-wide game services every part of the game reaches through free
// functions: the version numbers written into every stream, questions about
// the players of the world, the shared archive, the game's sector mapper and
// the per-frame game update. Each checks that the global object it needs
// exists and otherwise answers a fixed fallback, so callers may use them
// before a game exists and after it ends.
//
// Threads: the game thread, except the player queries, which the computer
// players' threads also call (they take no lock of their own).

constexpr int32_t GAME_SAVE_VERSION = 251;
constexpr int32_t GAME_BUILD_NUMBER = 1983;
constexpr int32_t ONLINE_SERVICE_GAME_NUMBER = 54;
constexpr size_t SHARED_ARCHIVE_INITIAL_SIZE = 53477376;   // 51 MiB
constexpr size_t SHARED_ARCHIVE_GROWTH = 10485760;         // 10 MiB
// GameUpdate's frame counter runs 0..20: the end-of-turn check runs on every
// 21st frame.
constexpr int32_t GAME_UPDATE_FRAME_PERIOD = 21;

int32_t GetSaveVersion();
int32_t GetBuildNumber();
int32_t GetOnlineServiceGameNumber();
size_t GetSharedArchiveInitialSize();
size_t GetSharedArchiveGrowth();

// ---- Players; the fallback when no world exists ----
// -1 without a world.
int32_t GetLocalPlayerIndex();
bool IsLocalPlayer(int32_t index);
bool IsHumanPlayer(int32_t index);
bool IsAIPlayer(int32_t index);
// The player exists and is of the standard playable faction kind.
bool IsMajorFactionPlayer(int32_t index);
bool IsWildCreaturesPlayer(int32_t index);
bool IsWildlandsPlayer(int32_t index);
bool IsChampNPCPlayer(int32_t index);
// True without a world.
bool IsNotChampNPCPlayer(int32_t index);
// 0 without the world or the player.
int32_t GetPlayerMaxArmySize(int32_t index);

// ---- Tiles and heights of the world map; the fallback without a world or map ----
// At a world position (x along the width, y along the height in world
// units); 0 without the map.
float GetTerrainHeightAt(float x, float y);
float GetTacticalTerrainHeightAt(float x, float y);
// Map kind 1: the tactical map's height; 0, 2 and 3: the world map's; any other kind 0.
float GetMapHeightAtPosition(float x, float y, int32_t mapKind);
// 0 without the map or outside it.
float GetTileHeightAt(int32_t x, int32_t y);
// -1 without the map, outside it or without a terrain type.
int32_t GetTileTerrainCategoryAt(int32_t x, int32_t y);
// -1 without the map or outside it.
int32_t GetTileContinentIDAt(int32_t x, int32_t y);
bool TileHasRoadAt(int32_t x, int32_t y);
// Nothing without the map.
void SetTileRoadAt(int32_t x, int32_t y, bool road);
// The ground texture that covers most of the tile's middle, as the
// terrain graphic of its sector draws it: the sector's node comes from the
// main game window in games of types 0 to 2 (CMainGameWnd::FindSectorNode)
// and from the map editor's view in the editor (type 3), and is asked for
// its terrain face. With a reference for the caller; null without the
// game's sector mapper, off its sectors, for other game types and while the
// sector has no graphic.
CTextureWrapper* GetTileGroundTexture(int32_t x, int32_t y);

// ---- Action entries of the main game screen ----
// "Action_Scroll.png" for kind 1, null for any other kind.
const char* GetActionEntryIcon(int32_t kind);
// Always "Anti_Icon.png".
const char* GetActionEntryOverlay(int32_t kind);
// The string "Details" of the table "General" for kind 1; null for other
// kinds or while the string tables are not loaded. Borrowed.
const char* GetActionEntryCaption(int32_t kind);

// ---- Definitions and maps ----
// The shell's mark that the definitions came from the definition image;
// false without a shell.
bool IsDataFromImage();
// True when the shell exists and both waves of the game's definitions are
// loaded (the core ones and the tile designs and world data).
bool AreGameDataLoadersDone();
// A random map of any type; empty when none is found.
std::string GetAnyRandomMapName();
// A random map of the type and style; empty when none is found.
std::string GetRandomMapName(const char* mapType, const char* mapStyle);

// ---- Start-up and per-frame services ----
// Makes the world (CreateWorldObject logs "InitializeWorld") and, when none
// exists, the shared archive (51 MiB, growing by 10 MiB, no name, version
// 230, build 1983, no header written).
void InitializeWorld();
// Null before InitializeWorld and after DestroySharedArchive. Borrowed.
CSaveArchive* GetSharedArchive();
// For shut-down: the worlds that follow one another share the archive, so
// ending a game keeps it.
void DestroySharedArchive();

// The game's sector mapper for a map of sectorsAcross x sectorsDown sectors
// of sectorSize tiles of tileSize world units (the game passes 100 and 16).
// Does nothing and returns S_OK when a sector mapper exists; E_OUTOFMEMORY
// when it cannot be made.
HRESULT CreateSectorMapper(int32_t tileSize, int32_t sectorSize, int32_t sectorsAcross, int32_t sectorsDown);
// Nothing without one.
void DestroySectorMapper();

// Once per frame from the shell: advances the frame counter (0..20), and
// while a game is in progress runs the world's per-frame update and, on the
// counter's 0 when the world's map is built and its game set up, the
// world's end-of-turn check.
void GameUpdate(float dt);
// The counter GameUpdate advanced last (0..20).
int32_t GetGameUpdateFrameCounter();
void ResetGameUpdateFrameCounter();
// The counter put where a recorded game had it (taken modulo its period),
// for a replay that goes on from the recording's start.
void SetGameUpdateFrameCounter(int32_t frame);

// Ends the current game and begins a new one with the same settings: the
// game is no longer in progress, the start tiles the ended game gave the
// players are forgotten, the game settings are logged, popup 0 is
// queued and the world-creation process started (without a front end the
// caller runs StartNewGame itself, which builds the world afresh).
void RestartGame();

// ---- Callbacks handed to the save archive; nothing without a world ----
// The first loading step: definitions, map settings and map data.
void WorldLoadDataCallback(CSaveArchive* archive);
// The main loading step, run once the world is rebuilt from the settings.
void WorldLoadGameCallback(CSaveArchive* archive);
void WorldSaveGameCallback(CSaveArchive* archive);
// The saved-game listing's callback is the load dialog's own: each file
// the enumeration finds goes to CLoadWnd::AddSavedGame (LoadWndListings.cpp).
