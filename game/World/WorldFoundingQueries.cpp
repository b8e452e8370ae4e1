/*
 * Answers whether a tile can take a city or an improvement, and what a city there would yield. The
 * yield sum walks the centre tile and its neighbours, while the helpers add terrain,
 * placed-modifier and hoard values into one map keyed by resource name. The raw sums then become
 * roots, and the limits of the global definitions come last, because they are compared with the
 * rooted values.
 */
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/MapObjectPlacementDef.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameEndShell.h"
#include "platform/os/AsciiText.h"

#include <cmath>
#include <vector>

namespace
{
// Map keys are compared exactly, so these must match a modifier's Attribute letter for letter,
// whereas ModType is compared without regard to case.
constexpr const char* GRAIN = "TileYieldGrain";
constexpr const char* MATERIALS = "TileYieldMaterials";
constexpr const char* ESSENCE = "TileYieldEssence";

// Uses find rather than operator[], so asking for an absent yield gives 0 without leaving an entry
// in the map.
float YieldOf(const std::map<std::string, float>& yields, const char* name)
{
    const auto it = yields.find(name);
    return it != yields.end() ? it->second : 0.0f;
}

// The "Resource" yields the tile's terrain type grants in the tile's
// environment, added into yields.
void AddTerrainYields(const CWorld& world, std::map<std::string, float>& yields, int32_t x, int32_t y)
{
    SmartPtr<CTerrainType> type;
    type.Attach(world.GetTileTerrainType(x, y));
    if (type.Get() == nullptr) {
        return;
    }
    // The lookup hands over a reference: held here so that it is dropped.
    SmartPtr<CTerrainTypeEnvironmentData> environment;
    environment.Attach(type->GetEnvironmentData(world.GetTileEnvironment(x, y)));
    // Only an environment that is found and grants nothing stops the yields; without environment
    // data the terrain type's own still count.
    if (environment.Get() != nullptr && environment->GrantsTileYields() == 0) {
        return;
    }
    for (const COrvaneGameModifier* modifier : type->GetModifiers()) {
        if (modifier == nullptr || !platform::EqualsNoCase(modifier->ModType, "Resource") ||
            modifier->Attribute.empty()) {
            continue;
        }
        // A new name starts at 0, so several modifiers of one resource add up and a negative one
        // takes away.
        yields[modifier->Attribute] += modifier->Value;
    }
}

// One yield definition added into yields: a "Resource" modifier naming a
// resource.
void AddYieldDefinition(std::map<std::string, float>& yields, const COrvaneGameModifier* modifier)
{
    if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, "Resource") && !modifier->Attribute.empty()) {
        yields[modifier->Attribute] += modifier->Value;
    }
}

// The yields of the modifier instances placed on the tile.
void AddTileModifierYields(const CWorld& world, std::map<std::string, float>& yields, int32_t x, int32_t y)
{
    CMapTileInfo* tile = world.MapData != nullptr ? world.MapData->PeekTile(uint32_t(x), uint32_t(y)) : nullptr;
    if (tile == nullptr) {
        return;
    }
    for (const COrvaneGameModifierInstance* instance : tile->GetModifierInstances()) {
        if (instance != nullptr) {
            AddYieldDefinition(yields, instance->PeekModifier());
        }
    }
}

// The yields of the resource type of the hoard on the tile, or of the shard
// there when no hoard stands on it.
void AddHoardYields(const CWorld& world, std::map<std::string, float>& yields, int32_t x, int32_t y)
{
    SmartPtr<CResourceHoard> hoard;
    hoard.Attach(world.FindResourceHoardAtTile(x, y, false));
    if (hoard.Get() == nullptr) {
        hoard.Attach(world.FindShardAtTile(x, y));
    }
    const CResourceType* type = hoard.Get() != nullptr ? hoard->PeekResourceType() : nullptr;
    if (type == nullptr) {
        return;
    }
    for (const COrvaneGameModifier* modifier : type->GetGameModifiers()) {
        AddYieldDefinition(yields, modifier);
    }
}

// Square roots of the summed yields; a negative sum (a site soured by
// negative yields) gives 0 rather than a NaN that no later test removes.
float YieldRoot(float value, bool roundDown)
{
    // The negated test also catches a NaN, for which value <= 0.0f would be false.
    if (!(value > 0.0f)) {
        return 0.0f;
    }
    const float root = std::sqrt(value);
    return roundDown ? std::floor(root) : std::ceil(root);
}
} // namespace

// Gives back in distance the nearest city hub's distance, or 0xFFFFFFFF when there is no city,
// which counts as not too close. With a minimum of 4, a hub 3 tiles away is too close and one 4
// away is not.
bool CWorld::IsTileTooCloseToCity(int32_t x, int32_t y, int32_t minDistance, uint32_t& distance) const
{
    distance = 0xFFFFFFFFu;
    CSharedReadGuard hold(CityLock);
    for (const CCity* city : Cities) {
        if (city == nullptr) {
            continue;
        }
        const uint32_t tiles = GetTileDistance(x, y, city->GetHubTileX(), city->GetHubTileY());
        if (tiles < distance) {
            distance = tiles;
        }
    }
    // Compared in 64 bits, since a negative minDistance turned unsigned would become huge and make
    // every distance too close.
    return distance != 0xFFFFFFFFu && int64_t(distance) < int64_t(minDistance);
}

int32_t CWorld::GetTileTerrainVariant(int32_t x, int32_t y) const
{
    SmartPtr<CTerrainType> type;
    type.Attach(GetTileTerrainType(x, y));
    return type.Get() != nullptr && type->IsPassableBy(0) != 0 ? 1 : 0;
}

bool CWorld::CanPlaceImprovementOnTerrain(const CDataDefObject* improvementType, int32_t x, int32_t y) const
{
    return IsTileTerrainAllowed(dynamic_cast<const CMapObjectPlacementDef*>(improvementType), x, y);
}

// Without a mapper the tile cannot be checked and counts as taken. Only the kinds listed here
// block a city.
bool CWorld::IsTileClearForCity(int32_t x, int32_t y) const
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return false;
    }
    static const std::vector<int32_t> KINDS = {
        GAME_OBJECT_KIND_RESOURCE_HOARD, GAME_OBJECT_KIND_ORVANE_SHARD, GAME_OBJECT_KIND_DUNGEON,
        GAME_OBJECT_KIND_GOODIE_HUT,     GAME_OBJECT_KIND_IMPROVEMENT,  GAME_OBJECT_KIND_CITY_TILE,
        GAME_OBJECT_KIND_QUEST_LOCATION,
    };
    return !mapper->FindOrCollectObjectsOfKindsAtTile(x, y, KINDS, nullptr);
}

// Adds to whatever yields already holds and roots it along with the rest, so the map must come in
// empty to describe this site alone. An off-map centre leaves it untouched.
void CWorld::SumTileYieldsAround(std::map<std::string, float>& yields, int32_t x, int32_t y) const
{
    if (!IsTileOnMap(x, y)) {
        return;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs != nullptr && defs->DisableTileYieldsOnBarrenEnvironment && GetTileEnvironment(x, y) == 0) {
        return;
    }
    const bool tutorial = GetGameEndShell().IsTutorial();
    const int32_t radius = tutorial ? 0 : 1;
    for (int32_t tx = x - radius; tx <= x + radius; ++tx) {
        for (int32_t ty = y - radius; ty <= y + radius; ++ty) {
            if (!IsTileOnMap(tx, ty)) {
                continue;
            }
            if (!tutorial) {
                AddTerrainYields(*this, yields, tx, ty);
            }
            AddTileModifierYields(*this, yields, tx, ty);
            AddHoardYields(*this, yields, tx, ty);
        }
    }
    for (auto& [name, value] : yields) {
        // Essence rounds down, the others up: a sum of 5 has a root of about 2.24, giving 3 grain
        // but 2 essence. The tutorial rounds up the plain sum of its single tile, so 5 stays 5.
        value = tutorial ? std::ceil(value) : YieldRoot(value, name == ESSENCE);
    }
    const float minMaterials = defs != nullptr ? defs->MinMaterialsTileYield : 0.0f;
    // The minimum is given only to a site with grain, and creates the materials entry if there was
    // none.
    if (YieldOf(yields, GRAIN) > 0.0f && YieldOf(yields, MATERIALS) < minMaterials) {
        yields[MATERIALS] = minMaterials;
    }
    const float total = YieldOf(yields, GRAIN) + YieldOf(yields, MATERIALS) + YieldOf(yields, ESSENCE);
    if (defs != nullptr && defs->MinValidTotalTileYield > total) {
        yields.clear();
    }
    for (auto it = yields.begin(); it != yields.end();) {
        // Drops the zeros left by YieldRoot; erase returns the next iterator, so the walk goes on
        // without touching the removed entry.
        it = it->second < 1.0f ? yields.erase(it) : std::next(it);
    }
}
