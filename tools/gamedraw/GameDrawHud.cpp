#include "tools/gamedraw/GameDrawHud.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "game/City/City.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/hud/HUDGraphic.h"
#include "game/hud/HUDManager.h"
#include "tools/gamedraw/GameDrawGuiStart.h"
#include "tools/gamedraw/GameDrawScene.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// As the shell makes them.
// Founded cities keep this far from each other, in tiles.
constexpr int32_t CITY_SPACING = 6;
const char* const LONG_CITY_NAME = "Saint Aldric's Crossing upon the Fenwater";

// How each badge stands over its object (the placements of the game's
// objects, in gamedraw's map units): lod index, sort value, height.
struct SBadgePlace
{
    int32_t lodIndex;
    uint32_t sortValue;
    float height;
};
constexpr SBadgePlace IMMOBILIZED = {-1, 3, 40.0f};
constexpr SBadgePlace STACK = {8, 4, 50.0f};
constexpr SBadgePlace CITY = {0, 5, 35.0f};
constexpr SBadgePlace MARKER = {9, 7, 30.0f};
constexpr SBadgePlace YIELD = {-1, 6, 8.0f};

uint32_t Brightness(uint32_t argb)
{
    return ((argb >> 16) & 0xFF) * 3 + ((argb >> 8) & 0xFF) * 6 + (argb & 0xFF);
}

// A land tile of the world with no city within the spacing.
bool FindCitySite(const CWorld& world, int32_t& siteX, int32_t& siteY)
{
    const int32_t width = int32_t(world.MapData->GetWidth());
    const int32_t height = int32_t(world.MapData->GetHeight());
    for (int32_t y = CITY_SPACING; y < height - CITY_SPACING; y += 2) {
        for (int32_t x = CITY_SPACING; x < width - CITY_SPACING; x += 2) {
            const CMapTileInfo* tile = world.MapData->PeekTile(uint32_t(x), uint32_t(y));
            // Both lookups hand a reference: kept, it would hold the unit
            // or the city (and its buildings' types) past the game's end.
            SmartPtr<CWorldUnit> unit;
            unit.Attach(world.FindUnitAtTile(x, y));
            if (tile == nullptr || tile->GetTerrainCategory() != 0 || unit) {
                continue;
            }
            bool crowded = false;
            for (int32_t dy = -CITY_SPACING; dy <= CITY_SPACING && !crowded; ++dy) {
                for (int32_t dx = -CITY_SPACING; dx <= CITY_SPACING && !crowded; ++dx) {
                    SmartPtr<CCity> city;
                    city.Attach(world.GetCityAtTile(x + dx, y + dy));
                    crowded = bool(city);
                }
            }
            if (!crowded) {
                siteX = x;
                siteY = y;
                return true;
            }
        }
    }
    return false;
}

CCity* FoundCity(CWorld& world, int32_t player, const char* name)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!FindCitySite(world, x, y)) {
        EchoDebugMessage("ERROR: gamedraw: no free land for the city %s", name);
        return nullptr;
    }
    CCity* city = world.CreateCity(player, name, -1, x, y, "Outpost", 0, 1, 0, -1, 1, 0);
    if (city == nullptr) {
        EchoDebugMessage("ERROR: gamedraw: the city %s could not be founded at %d, %d", name, int(x), int(y));
    }
    return city;
}

// A quad over map tile (tileX, tileY) of gamedraw's map, its texture's
// reference passing to the quad.
bool PlaceQuad(CScene& scene, CTextureWrapper* texture, const SBadgePlace& place, int32_t tileX, int32_t tileY,
               float dx, float dz, SGameDrawHud& hud)
{
    if (texture == nullptr) {
        EchoDebugMessage("ERROR: gamedraw: a badge over tile %d, %d has no texture", int(tileX), int(tileY));
        return false;
    }
    SmartPtr<CHUDGraphic> quad;
    quad.Attach(CreateHUDGraphic(&scene, texture, place.lodIndex, place.sortValue, nullptr));
    texture->Release();
    if (!quad) {
        return false;
    }
    GFXMatrix world;
    GetGameDrawTileCentre(tileX, tileY, world.m[12], world.m[14]);
    world.m[12] += dx;
    world.m[13] = place.height;
    world.m[14] += dz;
    quad->SetLocalMatrix(&world);
    scene.AddNode(quad.Get());
    hud.quads.push_back(quad);
    return true;
}

CTextureWrapper* ImageTexture(const char* name)
{
    CResourceManagerRef resources;
    return resources.Get() != nullptr ? resources.Get()->GetTexture(name, true, true) : nullptr;
}

} // namespace

bool BuildGameDrawHud(const char* installFolder, CScene& scene, SGameDrawHud& hud)
{
    CWorld* world = GetWorld();
    if (world == nullptr || world->MapData == nullptr || !StartToolGui(installFolder, "gamedraw")) {
        EchoDebugMessage("ERROR: gamedraw: no world for the HUD");
        return false;
    }
    // The game's initialisation: the shared badge windows.
    CHUDManager::Initialize();
    // The players of the darkest and the brightest colour.
    int32_t dark = -1;
    int32_t bright = -1;
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* player = world->GetPlayer(index);
        if (player == nullptr) {
            continue;
        }
        const uint32_t shade = Brightness(player->GetDisplayColor(0));
        if (dark < 0 || shade < Brightness(world->GetPlayer(dark)->GetDisplayColor(0))) {
            dark = index;
        }
        if (bright < 0 || shade > Brightness(world->GetPlayer(bright)->GetDisplayColor(0))) {
            bright = index;
        }
    }
    if (dark < 0) {
        EchoDebugMessage("ERROR: gamedraw: the world has no players");
        return false;
    }
    struct SCity
    {
        int32_t player;
        const char* name;
        int32_t tileX;
        int32_t tileY;
    };
    const SCity cities[] = {
        {dark, "Dunmarrow", 0, 0},
        {bright, "Brightwater", 4, 1},
        {dark, LONG_CITY_NAME, 2, 2},
    };
    bool ok = true;
    for (const SCity& founded : cities) {
        CCity* city = FoundCity(*world, founded.player, founded.name);
        if (city == nullptr) {
            return false;
        }
        ++hud.cities;
        ++hud.badges;
        ok = PlaceQuad(scene, CHUDManager::GetCityHUDTexture(city->GetCityID()), CITY, founded.tileX, founded.tileY,
                       0.0f, 0.0f, hud) &&
             ok;
        // The world keeps the city; the founding's own reference is ours.
        city->Release();
    }
    // A stack of three of the bright player's units and an immobilized one.
    hud.badges += 2;
    ok = PlaceQuad(scene, CHUDManager::GetStackedUnitHUDTexture(3, bright), STACK, 1, 0, 10.0f, 0.0f, hud) && ok;
    ok = PlaceQuad(scene, CHUDManager::GetImmobilizedUnitHUDTexture(), IMMOBILIZED, 3, 1, -20.0f, 10.0f, hud) && ok;
    // Tile yields: two tiles alike (one texture), one other.
    HUDYieldMap farm;
    farm["TileYieldGrain"] = 2.0f;
    farm["TileYieldMaterials"] = 1.5f;
    HUDYieldMap shrine;
    shrine["TileYieldGrain"] = 1.0f;
    shrine["TileYieldMaterials"] = 1.0f;
    shrine["TileYieldEssence"] = 3.0f;
    hud.badges += 3;
    ok = PlaceQuad(scene, CHUDManager::GetTotalYieldHUDTexture(farm), YIELD, 0, 2, 0.0f, -30.0f, hud) && ok;
    ok = PlaceQuad(scene, CHUDManager::GetTotalYieldHUDTexture(farm), YIELD, 1, 2, 0.0f, -30.0f, hud) && ok;
    ok = PlaceQuad(scene, CHUDManager::GetTotalYieldHUDTexture(shrine), YIELD, 2, 1, 0.0f, -35.0f, hud) && ok;
    // The map objects' markers: a quest location, a resource hoard, a lock.
    ok = PlaceQuad(scene, ImageTexture("HUD_Quest_01.png"), MARKER, 4, 2, -25.0f, 0.0f, hud) && ok;
    ok = PlaceQuad(scene, ImageTexture("HUD_Resource_01.png"), MARKER, 3, 0, 25.0f, 20.0f, hud) && ok;
    ok = PlaceQuad(scene, ImageTexture("HUD_Lock_01.png"), MARKER, 0, 1, 30.0f, -20.0f, hud) && ok;
    return ok;
}

uint32_t GetGameDrawHudWaiting()
{
    return CHUDManager::GetTasksWaitingForWindow();
}

void ReleaseGameDrawHud(SGameDrawHud& hud)
{
    hud.quads.clear();
    CHUDManager::Uninitialize();
    CHUDManager::DestroyHUDWindows();
    ReleaseDeferredTextRenderer();
    ReleaseMWinStripEngine();
}
