// What the world-map target checks of spells ask of the world: units and
// objects on a tile, owners, relations, visibility, terrain and cities.
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellTargetFacts.h"
#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"

#include <cstdlib>

namespace
{
// The farthest ring searched for a terrain type.
constexpr int32_t SPELL_TARGET_TERRAIN_RINGS = 9;

// The objects besides units the occupancy check sees, in this order.
constexpr int32_t SPELL_TARGET_OCCUPANT_KINDS[] = {
    GAME_OBJECT_KIND_CITY_TILE,  GAME_OBJECT_KIND_IMPROVEMENT,    GAME_OBJECT_KIND_MOUNTAIN,
    GAME_OBJECT_KIND_GOODIE_HUT, GAME_OBJECT_KIND_DUNGEON,        GAME_OBJECT_KIND_QUEST_LOCATION,
    GAME_OBJECT_KIND_CHASM,      GAME_OBJECT_KIND_ORVANE_SHARD,   GAME_OBJECT_KIND_RESOURCE_HOARD,
};

// Five of the nine occupant kinds block. City tiles, improvements, shards and hoards are still
// reported as occupants, but not as obstacles.
bool IsSpellTargetObstacleKind(int32_t kind)
{
    return kind == GAME_OBJECT_KIND_MOUNTAIN || kind == GAME_OBJECT_KIND_GOODIE_HUT ||
           kind == GAME_OBJECT_KIND_DUNGEON || kind == GAME_OBJECT_KIND_QUEST_LOCATION ||
           kind == GAME_OBJECT_KIND_CHASM;
}

// The unit carries an instance of that attribute, or granted by that spell.
template <class Match>
bool UnitCarriesInstance(const CUnit& unit, Match&& match)
{
    // GetModifierInstances hands out references that must be released one by one, so the loop runs
    // to the end even after a match. Returning early would leak the remaining instances. Once
    // found is true, match is no longer called.
    bool found = false;
    for (COrvaneGameModifierInstance* instance : unit.GetModifierInstances()) {
        found = found || match(*instance);
        instance->Release();
    }
    return found;
}

bool IsSpellTargetTileOnMap(const CMapData* map, int32_t x, int32_t y)
{
    // The sign tests must come before the casts: -1 as uint32_t would be 4294967295. A null map
    // counts as having no tiles, so callers may use the map without another check once this
    // returns true.
    return map != nullptr && x >= 0 && y >= 0 && map->IsValidTile(uint32_t(x), uint32_t(y)) != 0;
}
}

void CWorld::CollectUnitsAtTile(int32_t x, int32_t y, std::vector<CUnit*>& out) const
{
    // Passes false, where the calls in CollectTileOccupants and IsProtectedFromSpells pass true
    // and then release every unit they get.
    CollectUnitsAtTile(x, y, out, false);
}

bool CWorld::HasTerritory() const
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    // Needs both the mapper and its territory grid; a mapper alone is not enough.
    return mapper != nullptr && mapper->GetTerritoryGrid() != nullptr;
}

int32_t CWorld::GetTileOwner(int32_t x, int32_t y) const
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    // -1 when there is no mapper to ask.
    return mapper != nullptr ? mapper->GetTileOwner(x, y) : -1;
}

bool CWorld::IsFairTarget(int32_t player, int32_t targetOwner) const
{
    // Wild creatures and champion NPCs are fair game for every caster, so they are tested before
    // the caster is looked up. Any other owner needs an existing caster at war with it: a target
    // of a player at peace is refused.
    if (IsWildCreaturesPlayer(targetOwner) != 0 || IsChampNPCPlayer(targetOwner) != 0) {
        return true;
    }
    const CPlayer* caster = GetPlayer(player);
    return caster != nullptr && caster->IsAtWarWith(targetOwner);
}

bool CWorld::HasCreatureFaction(int32_t player) const
{
    const CPlayer* found = GetPlayer(player);
    return found != nullptr && found->GetFactionKind() == CPlayer::FACTION_KIND_CREATURE;
}

int32_t CWorld::GetCreatureType(const CUnit& unit) const
{
    const CUnitType* type = unit.GetUnitType();
    // -1 for a unit without a type.
    return type != nullptr ? type->GetCreatureType() : -1;
}

bool CWorld::IsChannelling(const CUnit& unit) const
{
    return unit.GetChannelingTurns() > 0;
}

bool CWorld::CarriesSpell(const CUnit& unit, const std::string& spellName) const
{
    return UnitCarriesInstance(unit, [&spellName](const COrvaneGameModifierInstance& instance) {
        // The source must be a spell as well as bear the name, so a modifier of the same name from
        // another kind of source does not count. This comparison is exact in case, while
        // GetSpellCooldown ignores case.
        return instance.GetSourceType() == CSpellDef::TYPE_ID && instance.GetSourceName() == spellName;
    });
}

int32_t CWorld::GetSpellCooldown(const CUnit& unit, const std::string& spellName) const
{
    // The first entry with that name decides. No entry gives 0, the same answer as a cooldown that
    // has run out.
    for (const auto& [name, turns] : unit.GetSpellCooldowns()) {
        if (platform::EqualsNoCase(name, spellName)) {
            return turns;
        }
    }
    return 0;
}

bool CWorld::IsExploredByLocalPlayer(int32_t x, int32_t y) const
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    return mapper != nullptr && mapper->GetVisibilityGrid()->IsTileExplored(x, y, LocalPlayerIndex);
}

bool CWorld::IsVisibleToLocalPlayer(int32_t x, int32_t y) const
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    return mapper != nullptr && mapper->GetVisibilityGrid()->IsTileVisible(x, y, LocalPlayerIndex);
}

float CWorld::GetPlayerAbility(int32_t player, const char* ability) const
{
    const CPlayer* found = GetPlayer(player);
    // An unknown player has 0 of every ability.
    return found != nullptr ? found->GetAbilityValue(ability) : 0.0f;
}

void CWorld::CollectTileOccupants(int32_t x, int32_t y, std::vector<SSpellTileOccupant>& out) const
{
    std::vector<CUnit*> units;
    // Units come first in the list, ahead of all other objects. Destroyed ones are left out but
    // still released, because the collected references belong to this function.
    CollectUnitsAtTile(x, y, units, true);
    for (CUnit* unit : units) {
        if (!unit->IsDestroyed()) {
            out.push_back({unit->GetOwner(), true, false, false});
        }
        unit->Release();
    }
    CSectorMapper* mapper = GetWorldSectorMapper();
    // The units already added stay in the list; only the other objects are missing.
    if (mapper == nullptr) {
        return;
    }
    SmartPtr<CCity> city;
    // Looked up once before the loop, because it decides below whether an improvement belongs to a
    // city.
    city.Attach(GetCityAtTile(x, y));
    for (const int32_t kind : SPELL_TARGET_OCCUPANT_KINDS) {
        std::vector<CBasicGameObject*> objects;
        mapper->CollectObjectsAtTile(x, y, kind, objects);
        for (CBasicGameObject* object : objects) {
            // A city tile always counts as city. An improvement does so only when the tile lookup
            // finds a city: on open land the same improvement is reported as an ordinary occupant.
            const bool isCity = kind == GAME_OBJECT_KIND_CITY_TILE ||
                                (kind == GAME_OBJECT_KIND_IMPROVEMENT && city.Get() != nullptr);
            out.push_back({object->GetOwner(), false, isCity, IsSpellTargetObstacleKind(kind)});
            object->Release();
        }
    }
}

bool CWorld::IsTileEmpty(int32_t x, int32_t y) const
{
    // Empty means no living unit and none of the listed object kinds. A tile holding only
    // destroyed units is therefore empty, and one with a lone shard is not.
    std::vector<SSpellTileOccupant> occupants;
    CollectTileOccupants(x, y, occupants);
    return occupants.empty();
}

bool CWorld::TileCarriesSpell(int32_t x, int32_t y, const std::string& spellName) const
{
    return HasGameModifierInstance(spellName.c_str(), x, y, 0, -1);
}

bool CWorld::GetCityAtTile(int32_t x, int32_t y, const CSpellDef& spell, SSpellTargetCity& out) const
{
    SmartPtr<CCity> city;
    city.Attach(GetCityAtTile(x, y));
    if (city.Get() == nullptr) {
        return false;
    }
    // Cleared first, so nothing from an earlier query survives. When there is no city the function
    // has already returned false and out is untouched.
    out = SSpellTargetCity();
    out.owner = city->GetOwnerPlayerId();
    // Splits enchantments by who cast them. With owner 2 holding three on the city and player 4
    // holding one, ownerEnchantmentsOnCity is 3 and hasHostileEnchantment is true. Hostile here
    // means any player but the owner; war and peace are not consulted.
    for (int32_t index = 0; index < GetNumPlayers(); ++index) {
        const CPlayer* player = GetPlayer(index);
        if (player == nullptr) {
            continue;
        }
        const int32_t count = player->CountEnchantmentsOnCity(city.Get());
        if (index == out.owner) {
            out.ownerEnchantmentsOnCity = count;
        } else if (count > 0) {
            out.hasHostileEnchantment = true;
        }
    }
    out.essence = float(city->GetFloatValue("TileYieldEssence", 0.0));
    const std::string& prereq = spell.GetCityTargetResourcePrereq();
    if (!prereq.empty()) {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceTypeTimed(prereq.c_str()));
        // The second lookup runs only when the first finds nothing. If both fail, the prerequisite
        // fields keep their defaults, so prereqKnown tells an unknown resource from one the city
        // harvests none of.
        if (type.Get() == nullptr) {
            type.Attach(FindResourceType(prereq.c_str()));
        }
        if (type.Get() != nullptr) {
            out.prereqKnown = true;
            out.prereqDisplayName = type->GetDisplayName();
            out.prereqHarvest = city->GetResourceHarvest(type->GetInternalName());
        }
    }
    // True for the spell itself and also for the source it must not stack with, so either one
    // marks the city as taken.
    out.carriesSpell = city->HasModifierFromSource(spell.GetNameHash()) != 0 ||
                       city->HasModifierFromSource(spell.GetPreventStackingWith()) != 0;
    return true;
}

bool CWorld::HasRegularShardAt(int32_t x, int32_t y) const
{
    SmartPtr<CResourceHoard> shard;
    shard.Attach(FindShardAtTile(x, y));
    // Life and death shards are not regular, so a tile with one answers the same as a tile without
    // a shard.
    return shard.Get() != nullptr && !shard->IsLifeShard() && !shard->IsDeathShard();
}

int32_t CWorld::GetTerrainCategory(int32_t x, int32_t y) const
{
    return IsSpellTargetTileOnMap(MapData, x, y) ? MapData->GetTileTerrainCategory(x, y) : -1;
}

bool CWorld::GetTerrainType(int32_t x, int32_t y, std::string& internalName, std::string& displayName) const
{
    // Both names are written only on success; an off-map tile or one without a type leaves them as
    // they were.
    if (!IsSpellTargetTileOnMap(MapData, x, y)) {
        return false;
    }
    SmartPtr<CTerrainType> type;
    type.Attach(MapData->GetTileTerrainType(uint32_t(x), uint32_t(y)));
    if (type.Get() == nullptr) {
        return false;
    }
    internalName = type->GetInternalName();
    displayName = type->GetDisplayName();
    return true;
}

std::string CWorld::GetTerrainCategoryName(int32_t category) const
{
    // The :: picks the free function that returns the text key. Without it the name would resolve
    // to this member.
    const char* key = ::GetTerrainCategoryName(category);
    if (key == nullptr || key[0] == '\0') {
        return std::string();
    }
    const char* text = GetGameText("TerrainCategoryNames", key);
    // Falls back to the bare key when there is no text for it, so a known category still gets a
    // name.
    return text != nullptr ? text : key;
}

int32_t CWorld::GetDistanceToTerrain(int32_t x, int32_t y, const std::string& terrainType,
                                     std::string& displayName) const
{
    SmartPtr<CTerrainType> wanted;
    wanted.Attach(FindTerrainType(terrainType.c_str()));
    if (wanted.Get() == nullptr || MapData == nullptr) {
        return -1;
    }
    // Set before the search, so the caller has a name to show even when the terrain is too far
    // away and the result is -1. An unknown terrain type also gives -1, but leaves displayName
    // alone.
    displayName = wanted->GetDisplayName();
    // Rings grow outward, so the first hit is the nearest. Distance is the larger of the two
    // offsets: a match 3 across and 1 up returns 3. The search begins at ring 1, so the tile
    // itself is not tested, and ends at ring 9.
    for (int32_t ring = 1; ring <= SPELL_TARGET_TERRAIN_RINGS; ++ring) {
        for (int32_t ty = y - ring; ty <= y + ring; ++ty) {
            for (int32_t tx = x - ring; tx <= x + ring; ++tx) {
                // Skips the inside of the square, which smaller rings have covered. Ring 2 spans
                // 25 tiles but looks at only the outer 16.
                if (std::abs(tx - x) != ring && std::abs(ty - y) != ring) {
                    continue;
                }
                if (!IsSpellTargetTileOnMap(MapData, tx, ty)) {
                    continue;
                }
                const char* name = MapData->GetTileTerrainTypeName(uint32_t(tx), uint32_t(ty));
                if (name != nullptr && platform::EqualsNoCase(name, wanted->GetInternalName())) {
                    return ring;
                }
            }
        }
    }
    return -1;
}

bool CWorld::IsProtectedFromSpells(int32_t x, int32_t y, bool units, bool cities) const
{
    // The city is checked first and can settle the answer without collecting units. With both
    // flags false nothing is looked at and the result is false.
    if (cities) {
        SmartPtr<CCity> city;
        city.Attach(GetCityAtTile(x, y));
        if (city.Get() != nullptr && city->IsProtectedFromSpells() != 0) {
            return true;
        }
    }
    if (!units) {
        return false;
    }
    std::vector<CUnit*> found;
    CollectUnitsAtTile(x, y, found, true);
    bool isProtected = false;
    for (CUnit* unit : found) {
        // Once one protected unit is found the others are no longer examined, but the loop goes on
        // so that each gets its release.
        isProtected = isProtected || UnitCarriesInstance(*unit, [](const COrvaneGameModifierInstance& instance) {
                          const COrvaneGameModifier* modifier = instance.PeekModifier();
                          return modifier != nullptr && platform::EqualsNoCase(modifier->Attribute, "ProtectFromSpells");
                      });
        unit->Release();
    }
    return isProtected;
}
