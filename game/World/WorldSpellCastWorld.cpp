/*
 * Answers the questions spell casting asks about the live world and carries out its effects there,
 * by handing nearly all of it to the one CWorld it holds by reference, which must therefore
 * outlive it. Queries go straight through and return the world's answer, with a neutral value such
 * as 0, -1 or false where a map, city or player is missing. Effects arrive as references or ids,
 * are turned into the pointers the world's modifier calls take, and report 1 when handed on or 0
 * when the target could not be found. The cast counter is the only state kept here.
 */
#include "game/World/WorldSpellCastWorld.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/City/City.h"
#include "game/Map/MapData.h"
#include "game/Objects/IMobileObjectWorld.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/World/World.h"

CWorldSpellCastWorld::CWorldSpellCastWorld(CWorld& world) : m_World(world) {}

void CWorldSpellCastWorld::CollectUnitsAtTile(int32_t x, int32_t y, std::vector<CUnit*>& out) const
{
    // CWorld also has a four-argument overload of this name. The cast selects the three-argument
    // one of the target interface, which lands in CWorld's override and passes false for the last
    // argument.
    static_cast<const ISpellTargetWorld&>(m_World).CollectUnitsAtTile(x, y, out);
}

bool CWorldSpellCastWorld::HasTerritory() const
{
    return m_World.HasTerritory();
}

int32_t CWorldSpellCastWorld::GetTileOwner(int32_t x, int32_t y) const
{
    return m_World.GetTileOwner(x, y);
}

bool CWorldSpellCastWorld::IsFairTarget(int32_t player, int32_t targetOwner) const
{
    return m_World.IsFairTarget(player, targetOwner);
}

bool CWorldSpellCastWorld::HasCreatureFaction(int32_t player) const
{
    return m_World.HasCreatureFaction(player);
}

int32_t CWorldSpellCastWorld::GetCreatureType(const CUnit& unit) const
{
    return m_World.GetCreatureType(unit);
}

bool CWorldSpellCastWorld::IsChannelling(const CUnit& unit) const
{
    return m_World.IsChannelling(unit);
}

bool CWorldSpellCastWorld::CarriesSpell(const CUnit& unit, const std::string& spellName) const
{
    return m_World.CarriesSpell(unit, spellName);
}

int32_t CWorldSpellCastWorld::GetSpellCooldown(const CUnit& unit, const std::string& spellName) const
{
    return m_World.GetSpellCooldown(unit, spellName);
}

bool CWorldSpellCastWorld::IsExploredByLocalPlayer(int32_t x, int32_t y) const
{
    return m_World.IsExploredByLocalPlayer(x, y);
}

bool CWorldSpellCastWorld::IsVisibleToLocalPlayer(int32_t x, int32_t y) const
{
    return m_World.IsVisibleToLocalPlayer(x, y);
}

float CWorldSpellCastWorld::GetPlayerAbility(int32_t player, const char* ability) const
{
    return m_World.GetPlayerAbility(player, ability);
}

void CWorldSpellCastWorld::CollectTileOccupants(int32_t x, int32_t y, std::vector<SSpellTileOccupant>& out) const
{
    m_World.CollectTileOccupants(x, y, out);
}

bool CWorldSpellCastWorld::IsTileEmpty(int32_t x, int32_t y) const
{
    return m_World.IsTileEmpty(x, y);
}

bool CWorldSpellCastWorld::TileCarriesSpell(int32_t x, int32_t y, const std::string& spellName) const
{
    return m_World.TileCarriesSpell(x, y, spellName);
}

bool CWorldSpellCastWorld::GetCityAtTile(int32_t x, int32_t y, const CSpellDef& spell, SSpellTargetCity& out) const
{
    return m_World.GetCityAtTile(x, y, spell, out);
}

bool CWorldSpellCastWorld::HasRegularShardAt(int32_t x, int32_t y) const
{
    return m_World.HasRegularShardAt(x, y);
}

int32_t CWorldSpellCastWorld::GetTerrainCategory(int32_t x, int32_t y) const
{
    return m_World.GetTerrainCategory(x, y);
}

bool CWorldSpellCastWorld::GetTerrainType(int32_t x, int32_t y, std::string& internalName,
                                          std::string& displayName) const
{
    return m_World.GetTerrainType(x, y, internalName, displayName);
}

std::string CWorldSpellCastWorld::GetTerrainCategoryName(int32_t category) const
{
    return m_World.GetTerrainCategoryName(category);
}

int32_t CWorldSpellCastWorld::GetDistanceToTerrain(int32_t x, int32_t y, const std::string& terrainType,
                                                   std::string& displayName) const
{
    return m_World.GetDistanceToTerrain(x, y, terrainType, displayName);
}

bool CWorldSpellCastWorld::IsProtectedFromSpells(int32_t x, int32_t y, bool units, bool cities) const
{
    return m_World.IsProtectedFromSpells(x, y, units, cities);
}

CPlayer* CWorldSpellCastWorld::GetPlayer(int32_t index) const
{
    return m_World.GetPlayer(index);
}

int32_t CWorldSpellCastWorld::GetLocalPlayerIndex() const
{
    // Read from the world on each call and not cached, so a change of local player shows at once.
    return m_World.LocalPlayerIndex;
}

CUnit* CWorldSpellCastWorld::GetUnitByID(int32_t objectId) const
{
    return m_World.GetUnitByID(objectId);
}

bool CWorldSpellCastWorld::IsMultiplayerClient() const
{
    // Asked of the mobile object world and not of m_World. With none installed the answer is
    // false, so the game counts as not being a client.
    const IMobileObjectWorld* world = GetMobileObjectWorld();
    return world != nullptr && world->IsMultiplayerClient();
}

int32_t CWorldSpellCastWorld::TakeNextCastID()
{
    // Incremented before it is returned: the counter starts at 0, so the first cast gets 1 and the
    // second 2. Each call uses up an id, so call it once per cast and pass the result along.
    return ++m_LastCastID;
}

int32_t CWorldSpellCastWorld::GetMapWidth() const
{
    // Without map data both dimensions are 0, which makes IsTileOnMap refuse every tile.
    return m_World.MapData != nullptr ? int32_t(m_World.MapData->GetWidth()) : 0;
}

int32_t CWorldSpellCastWorld::GetMapHeight() const
{
    return m_World.MapData != nullptr ? int32_t(m_World.MapData->GetHeight()) : 0;
}

bool CWorldSpellCastWorld::IsTileOnMap(int32_t x, int32_t y) const
{
    // Valid indices run from 0 to size minus 1: on a map 40 wide, x = 39 passes and x = 40 does
    // not.
    return x >= 0 && y >= 0 && x < GetMapWidth() && y < GetMapHeight();
}

int32_t CWorldSpellCastWorld::GetCityIDAtTile(int32_t x, int32_t y) const
{
    SmartPtr<CCity> city;
    // Attach takes over the pointer the lookup returns, so the SmartPtr drops it on leaving the
    // function. Only the id goes out, and -1 means no city on the tile.
    city.Attach(m_World.GetCityAtTile(x, y));
    return city ? city->GetCityID() : -1;
}

int32_t CWorldSpellCastWorld::GetCityOwner(int32_t cityId) const
{
    SmartPtr<CCity> city;
    city.Attach(m_World.GetCityByID(cityId));
    // -1 stands for an unknown city id, so a caller can't tell that case from a city whose owner
    // is itself -1.
    return city ? city->GetOwnerPlayerId() : -1;
}

int CWorldSpellCastWorld::ApplyGameModifierToObject(COrvaneGameModifierInstance& instance, CUnit& target,
                                                    int32_t /*outcome*/)
{
    // The outcome plays no part here. The 1 that follows says the modifier was handed to the
    // world, not that it changed anything.
    m_World.ApplyGameModifierToObject(&instance, &target, nullptr);
    return 1;
}

int CWorldSpellCastWorld::ApplyGameModifier_Player(COrvaneGameModifierInstance& instance, int32_t player)
{
    CPlayer* target = m_World.GetPlayer(player);
    // An index without a player gives 0 and nothing is applied.
    if (target == nullptr) {
        return 0;
    }
    m_World.ApplyGameModifier_Player(&instance, target);
    return 1;
}

int CWorldSpellCastWorld::ApplyGameModifier_Unit(COrvaneGameModifierInstance& instance, CUnit& unit)
{
    m_World.ApplyGameModifier_Unit(&instance, &unit, nullptr);
    return 1;
}

int CWorldSpellCastWorld::ApplyGameModifier_City(COrvaneGameModifierInstance& instance, int32_t cityId)
{
    SmartPtr<CCity> city;
    // The city is looked up afresh from its id, so one that has gone since the target was chosen
    // ends in 0 and not in a stale pointer.
    city.Attach(m_World.GetCityByID(cityId));
    if (!city) {
        return 0;
    }
    m_World.ApplyGameModifierToCity(&instance, city.Get());
    // Marked after the modifier has been applied, and only for a city that was found.
    city->SetProductionQueueDirty(1);
    return 1;
}

int CWorldSpellCastWorld::ApplyGameModifierAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y)
{
    m_World.ApplyGameModifierAtTile(&instance, x, y, 0);
    return 1;
}

int CWorldSpellCastWorld::PlaceGameModifierOnTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y)
{
    // The world takes the tile first here, but the instance first in ApplyGameModifierAtTile. The
    // coordinates and the trailing 0 are all integers, so swapping them would still compile.
    m_World.PlaceGameModifierOnTile(x, y, &instance, 0);
    return 1;
}

bool CWorldSpellCastWorld::HasTileModifierOfSpell(int32_t x, int32_t y, const char* spellName, int32_t castId) const
{
    // The arguments are reordered for the world: name first, then the tile, a fixed 0 and the cast
    // id last.
    return m_World.HasTileModifierOfSpell(spellName, x, y, 0, castId);
}

int CWorldSpellCastWorld::AddActiveEnchantment(int32_t player, CActiveEnchantment& enchantment)
{
    CPlayer* owner = m_World.GetPlayer(player);
    // Returns the player's own result, or 0 when there is no such player and the enchantment is
    // not added.
    return owner != nullptr ? owner->AddActiveEnchantment(&enchantment) : 0;
}

void CWorldSpellCastWorld::GetTileCentre(int32_t x, int32_t y, float out[3]) const
{
    // The tile's y becomes the third component, since the second is height: tile (3, 5) takes
    // out[0] from 3 and out[2] from 5. Without a sector mapper the whole position is the origin.
    const CSectorMapper* mapper = GetWorldSectorMapper();
    out[0] = mapper != nullptr ? float(mapper->TileXToWorld(x, true)) : 0.0f;
    out[1] = 0.0f;
    out[2] = mapper != nullptr ? float(mapper->TileYToWorld(y, true)) : 0.0f;
}

float CWorldSpellCastWorld::GetTerrainHeight(float /*worldX*/, float /*worldZ*/) const
{
    return 0.0f;
}

void CWorldSpellCastWorld::RefreshSight(CUnit& caster)
{
    caster.UpdateSightSource(false);
}

void CWorldSpellCastWorld::OnTutorialPhase(const char* /*phase*/, int32_t /*value*/) {}

int CWorldSpellCastWorld::AddProcess(CProcess* process)
{
    CBasicGameShell* shell = GetBasicGameShell();
    // Without a shell the process is not queued and 0 comes back.
    return shell != nullptr ? shell->AddProcess(process) : 0;
}
