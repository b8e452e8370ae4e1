#pragma once

#include "game/hud/HUDYieldMap.h"

#include <cstdint>
#include <string>

class CCity;
class CDrawManagerTask;
class CHUDData;
class CPlayer;
class CTacticalUnit;
class CTextureWrapper;
class MWin;

// The game's store of HUD textures: the small flat badges drawn over map
// objects (city banners, hit-point bars, unit-count and immobilized badges,
// tile yields, combat texts). Each badge is a texture named "HUDTexture_"
// with its kind and key, drawn once from one shared window per kind by a
// render task (HUDRenderTasks.h) and again only when its object changes or
// the device was restored. The first request of a name fixes the texture's
// size: a task asks first, at its window's size, and the store's 256 x 256
// request then gets the same texture.
//
// Textures come with a reference for the caller; the records keep their own.
// Operations answer 1 / a texture on success, 0 / null on failure, each
// failure logged once where it is seen.
//
// Threads: the records and the windows are the main thread's. Only
// RestoreHUDTextures runs elsewhere: in the draw manager's task pass, on the
// graphics thread when there is one; a lock keeps its walk of the records
// from overlapping a change made on the main thread.
namespace CHUDManager
{
// ---- Lifecycle ----
// Creates the windows (CreateHUDWindows): at the start of a game.
void Initialize();
// Each of the city banner, hit-point, stacked-unit and tile yield windows
// that does not exist yet is created under the shell's root window, loaded
// and initialised. Windows are never destroyed here.
void CreateHUDWindows();
// ReleaseAllHUDs: when the world is cleared. The windows stay; the banner
// tasks still queued let their cities go.
void Uninitialize();
void ReleaseAllHUDs();
// When the tactical battle screen hides.
void ReleaseAllUnitHPHUDs();
// When a city is removed; -1 does nothing.
void RemoveCityHUD(int32_t cityId);

// ---- Textures (a reference for the caller, or null) ----
CTextureWrapper* GetCityHUDTexture(int32_t cityId);
CTextureWrapper* GetUnitHPHUDTexture(int32_t unitId);
// Null for fewer than 2 units or player -1.
CTextureWrapper* GetStackedUnitHUDTexture(uint32_t unitCount, int32_t playerId);
// Null for an empty map, without a log line.
CTextureWrapper* GetTotalYieldHUDTexture(const HUDYieldMap& yields);
CTextureWrapper* GetImmobilizedUnitHUDTexture();
// A texture of its own for each text ("HUDTexture_CombatText" with the
// unique suffix); *task receives the queued render task with a reference
// for the caller (null when none was queued). Null without a resource
// manager.
CTextureWrapper* CreateCombatTextTexture(const char* text, CDrawManagerTask** task);

// ---- Renders again (1 when a task was queued) ----
int32_t UpdateHUDTextureForCity(int32_t cityId);
int32_t UpdateHPHUDTextureForUnit(int32_t unitId);
// Every city banner; a city that is gone is logged and skipped.
void UpdateAllCityHUDTextures();
// Every texture of every record, after the device was restored.
void RestoreHUDTextures();

// ---- Records: filed under their key and borrowed by the caller; null
// when any step fails (nothing is filed then, except the immobilized
// record, which stays without texture) ----
CHUDData* CreateCityHUD(int32_t cityId);
CHUDData* CreateUnitHPHUD(int32_t unitId);
CHUDData* CreateStackedUnitHUD(uint32_t unitCount, int32_t playerId);
CHUDData* CreateTotalYieldTileYieldHUD(const HUDYieldMap& yields, const std::string& key);
CHUDData* CreateImmobilizedUnitHUD();

// ---- Render tasks for a texture name (1 when queued) ----
// Also 1, queueing nothing, while a banner of the city for that name waits
// to fill its window: that one shows the city as it is when it fills.
int32_t GenerateCityHUDTexture(CCity* city, const char* name);
int32_t GenerateUnitHUDTexture(CTacticalUnit* unit, const char* name);
int32_t GenerateStackedUnitHUDTexture(uint32_t unitCount, CPlayer* player, const char* name);
int32_t GenerateImmobilizedUnitHUDTexture(const char* name);
int32_t GenerateTileYieldHUDTexture(const HUDYieldMap& yields, const char* name);
// *task as CreateCombatTextTexture.
void GenerateCombatTextHUDTexture(const char* text, const char* name, CDrawManagerTask** task);

// ---- Yield keys ----
// "name,amount" per entry in map order (amount with "%g"), joined with "_":
// grain 2 and materials 1.5 give "TileYieldGrain,2_TileYieldMaterials,1.5".
std::string MakeYieldKey(const HUDYieldMap& yields);
// Splits at "_" and each part at ","; a part of exactly two fields gives a
// name and its amount (atof), other parts are skipped.
HUDYieldMap ParseYieldKey(const std::string& key);

// ---- For the tests and the developer programs ----
// The shared windows, borrowed; null until created.
MWin* GetCityHUDWindow();
MWin* GetUnitHPHUDWindow();
MWin* GetStackedUnitHUDWindow();
MWin* GetTileYieldHUDWindow();
MWin* GetTacticalHUDWindow();
// Render tasks queued that have not filled their window yet because another
// task's data waits in it: the requests waiting on a busy window.
uint32_t GetTasksWaitingForWindow();
// Deletes the windows (they are children of the root window, which would
// delete them with itself): for a test or a program that drops its root
// window before it ends. Records stay.
void DestroyHUDWindows();
} // namespace CHUDManager
