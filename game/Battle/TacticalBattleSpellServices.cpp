// The battle as spell casting sees it, beyond the map look-ups: reserved
// tiles, terrain names, the city fought over, modifier dispatch through the
// world, the players' resources and the notice of a cast.
#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
const CMapData* BattleMap()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->TacticalMapData : nullptr;
}

bool IsOnBattleMap(const CMapData* map, int32_t x, int32_t y)
{
    return map != nullptr && x >= 0 && y >= 0 && uint32_t(x) < map->GetWidth() && uint32_t(y) < map->GetHeight();
}
}

// Off the map a tile counts as reserved; on the map, without a sector mapper, none does.
int32_t CTacticalBattle::IsTileReserved(int32_t x, int32_t y) const
{
    if (!IsOnBattleMap(BattleMap(), x, y)) {
        return 1;
    }
    const CSectorMapper* mapper = GetTacticalSectorMapper();
    return mapper != nullptr && mapper->IsTileReserved(x, y) ? 1 : 0;
}

// Null when the tile is off the map or has no terrain type, so callers must test before using the
// text.
const char* CTacticalBattle::GetTerrainTypeDisplayName(int32_t x, int32_t y) const
{
    const CMapData* map = BattleMap();
    if (!IsOnBattleMap(map, x, y)) {
        return nullptr;
    }
    const CMapTileInfo* tile = map->PeekTile(uint32_t(x), uint32_t(y));
    const CTerrainType* type = tile != nullptr ? tile->PeekTerrainType() : nullptr;
    return type != nullptr ? type->GetDisplayName().c_str() : nullptr;
}

// The city fought over has no single tile here: it counts as standing on each of the map's
// defender start tiles. The map's own list is read, not the deployment areas, so start tiles
// dropped as blocked during deployment still count.
int32_t CTacticalBattle::HasCityAtTile(int32_t x, int32_t y) const
{
    const CMapData* map = BattleMap();
    CCity* city = m_Results.Get() != nullptr ? m_Results->GetCity() : nullptr;
    const CWorld* world = GetWorld();
    if (city == nullptr || world == nullptr || !IsOnBattleMap(map, x, y)) {
        return 0;
    }
    // A razed city is gone from the world's list.
    SmartPtr<CCity> listed;
    // The city is looked up by its ID and the pointers compared, so another city found under the
    // same ID does not pass for this one. The lookup's reference is dropped by the smart pointer.
    listed.Attach(world->GetCityByID(city->GetCityID()));
    if (listed.Get() != city) {
        return 0;
    }
    const std::vector<CGridPoint>& ground = map->GetDefenderStartPoints();
    return std::any_of(ground.begin(), ground.end(),
                       [x, y](const CGridPoint& tile) { return tile.m_X == x && tile.m_Y == y; })
               ? 1
               : 0;
}

// A yes from HasCityAtTile proves that the results and their city exist, which is why both are
// used below without another test. Returns 1 when the modifier was handed to the world, else 0.
int32_t CTacticalBattle::ApplyGameModifierToCityAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y)
{
    CWorld* world = GetWorld();
    if (world == nullptr || HasCityAtTile(x, y) == 0) {
        return 0;
    }
    world->ApplyGameModifierToCity(&instance, m_Results->GetCity());
    return 1;
}

void CTacticalBattle::ApplyGameModifierToTacticalUnit(COrvaneGameModifierInstance& instance, CTacticalUnit& target,
                                                      int32_t outcome)
{
    (void)outcome;
    if (CWorld* world = GetWorld()) {
        world->ApplyGameModifierToTacticalObject(&instance, &target, nullptr);
    }
}

void CTacticalBattle::PlaceGameModifierOnTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y)
{
    if (CWorld* world = GetWorld()) {
        world->PlaceGameModifierOnTile(x, y, &instance, 1);
    }
}

// Sends the modifier down one path only, and the first kind that matches wins: a map modifier goes
// to the tile, a unit modifier or item gift to each live unit standing there, a city modifier to
// the city if the tile belongs to it. An instance without a modifier, or one of no listed kind,
// does nothing.
void CTacticalBattle::ApplyGameModifierAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y)
{
    CWorld* world = GetWorld();
    if (world == nullptr || instance.PeekModifier() == nullptr) {
        return;
    }
    if (instance.IsMapModifier()) {
        world->ApplyGameModifierAtTile(&instance, x, y, 1);
        return;
    }
    if (instance.IsUnitModifier() || instance.IsTacticalUnitModifier() || instance.IsGiveItem()) {
        std::vector<CTacticalUnit*> units;
        // The units are gathered before any modifier is applied, so the loop walks its own list
        // and not m_Units while effects take place.
        CollectTacticalUnitsAtTile(x, y, units);
        for (CTacticalUnit* unit : units) {
            world->ApplyGameModifierToTacticalObject(&instance, unit, nullptr);
        }
        return;
    }
    if (instance.IsCityModifier()) {
        ApplyGameModifierToCityAtTile(instance, x, y);
    }
}

int32_t CTacticalBattle::HasTileModifierOfSpell(int32_t x, int32_t y, const char* spellName,
                                                int32_t exceptCastID) const
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->HasGameModifierInstance(spellName, x, y, 1, exceptCastID) ? 1 : 0;
}

// True only for a multiplayer game run by someone else: the host and a single player both get 0.
int32_t CTacticalBattle::IsMultiplayerClient() const
{
    const IGameContext& context = GetGameContext();
    return context.IsMultiplayer() && !context.IsHost() ? 1 : 0;
}

// An unknown player, a null resource name or a missing world changes nothing, and the caller is
// not told.
void CTacticalBattle::AdjustPlayerResource(int32_t player, const char* resource, float amount)
{
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(player) : nullptr;
    if (owner != nullptr && resource != nullptr) {
        owner->AdjustResource(resource, amount, 0, 0.0f, 1);
    }
}

// The test for a negative index keeps an ownerless player number from matching a local player
// index that is negative too.
int32_t CTacticalBattle::IsPlayerShownHere(int32_t player) const
{
    const CWorld* world = GetWorld();
    return world != nullptr && player >= 0 && player == world->LocalPlayerIndex ? 1 : 0;
}

// The cast is recorded before the screen is refreshed, so the redraw already finds it on record.
void CTacticalBattle::OnSpellCast(CTacticalUnit& caster, const CSpellDef& spell)
{
    RecordSpellCastForSide(&spell, caster.GetOwner());
    GetGamePresentation().RefreshTacticalScreen();
}
