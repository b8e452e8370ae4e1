#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>

class CSaveArchive;

// The process-wide game services every part of the game reaches through free
// functions: the version numbers written into every stream, questions about
// the players of the world, the shared archive, the game's sector mapper and
// the per-frame game update. Each checks that the global object it needs
// exists and otherwise answers a fixed fallback, so callers may use them
// before a game exists and after it ends.
//
// Threads: the game thread, except the player queries, which the computer
// players' threads also call (they take no lock of their own).

constexpr int32_t GAME_SAVE_VERSION = 230;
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

// ---- Start-up and per-frame services ----
// Makes the world (CreateWorldObject logs "InitializeWorld") and, when none
// exists, the shared archive (51 MiB, growing by 10 MiB, no name, version
// 230, build 1983, no header written).
void InitializeWorld();
// Null before InitializeWorld and after DestroySharedArchive. Borrowed.
CSaveArchive* GetSharedArchive();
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

// ---- Callbacks handed to the save archive; nothing without a world ----
// The first loading step: definitions, map settings and map data.
void WorldLoadDataCallback(CSaveArchive* archive);
// The main loading step, run once the world is rebuilt from the settings.
void WorldLoadGameCallback(CSaveArchive* archive);
void WorldSaveGameCallback(CSaveArchive* archive);
