// Placing both armies on the battle map: the deployment areas made from the
// map's start tiles, the placing order, the tile each unit gets and the
// facing towards the enemy.
#include "engine/Core/DebugLog.h"
#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitType.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
// The equipment slot a mount is worn in.
constexpr int32_t SLOT_MOUNT = 11;
// A facing when the other side's centre is not known.
constexpr int32_t DEFAULT_FACING = 2;

// GetRangedAttackSpell hands over a reference; Attach takes it without adding another, and the
// SmartPtr drops it on return, so only the yes or no leaves this function.
bool HasReadiedSpell(const CUnit& unit)
{
    SmartPtr<CSpellDef> spell;
    spell.Attach(unit.GetRangedAttackSpell());
    return spell.Get() != nullptr;
}

// The loop runs to the end even after a mount is found: GetEquippedItemTypes hands over a
// reference on each item type, and leaving early would leak those not yet released.
bool IsMounted(const CUnit& unit)
{
    std::vector<CGameItemType*> worn;
    unit.GetEquippedItemTypes(worn);
    bool mounted = false;
    for (CGameItemType* item : worn) {
        mounted = mounted || item->HasSlotType(SLOT_MOUNT);
        item->Release();
    }
    return mounted;
}

int32_t TileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return int32_t(CWorld::GetTileDistance(x1, y1, x2, y2));
}

// The middle of the tiles' bounding box. The smallest values start at the
// largest int32 and the largest at 0, so no tile gives a centre on no map.
void ComputeCentre(const std::vector<CGridPoint>& tiles, int32_t& x, int32_t& y)
{
    int32_t minX = INT32_MAX;
    int32_t minY = INT32_MAX;
    int32_t maxX = 0;
    int32_t maxY = 0;
    for (const CGridPoint& tile : tiles) {
        minX = std::min(minX, tile.m_X);
        minY = std::min(minY, tile.m_Y);
        maxX = std::max(maxX, tile.m_X);
        maxY = std::max(maxY, tile.m_Y);
    }
    // Tiles at x 3, 4 and 10 give (3 + 10) / 2 = 6: only the outermost tiles count, not how many
    // lie on either side. The sum is taken in 64 bits so that two large coordinates cannot
    // overflow it.
    x = int32_t((int64_t(minX) + int64_t(maxX)) / 2);
    y = int32_t((int64_t(minY) + int64_t(maxY)) / 2);
}

// Files each own tile under its distance to the nearest enemy tile, and within that key by its
// distance to the own side's centre. A tile 9, 7 and 12 away from three enemy tiles goes under key
// 7. With no enemy tile the key would stay INT32_MAX, but BuildDeploymentTileMaps returns before
// that can happen.
void FileTiles(const std::vector<CGridPoint>& own, const std::vector<CGridPoint>& enemy, int32_t centreX,
               int32_t centreY, DeploymentTileMap& map)
{
    for (const CGridPoint& tile : own) {
        int32_t key = INT32_MAX;
        for (const CGridPoint& other : enemy) {
            key = std::min(key, TileDistance(tile.m_X, tile.m_Y, other.m_X, other.m_Y));
        }
        SDeploymentTile entry;
        entry.x = tile.m_X;
        entry.y = tile.m_Y;
        entry.distance = TileDistance(tile.m_X, tile.m_Y, centreX, centreY);
        InsertDeploymentTileByDistance(map[key], entry);
    }
}

// The start tiles a map author left off the map or on a blocked tile
// cannot hold a unit: they are dropped (logged) rather than trusted.
std::vector<CGridPoint> UsableStartTiles(const CMapData& map, const std::vector<CGridPoint>& tiles,
                                         const char* side)
{
    std::vector<CGridPoint> usable;
    for (const CGridPoint& tile : tiles) {
        // Valid columns run from 0 to width - 1, so a tile at x = width is already off the map.
        // This test comes before the blocked test, which is then asked only about tiles the map
        // has.
        if (tile.m_X < 0 || tile.m_Y < 0 || uint32_t(tile.m_X) >= map.GetWidth() ||
            uint32_t(tile.m_Y) >= map.GetHeight()) {
            EchoDebugMessage("ERROR: CTacticalBattle::UpdateData: %s start tile %d,%d lies off the map; skipped",
                             side, tile.m_X, tile.m_Y);
            continue;
        }
        if (map.IsTileBlocked(uint32_t(tile.m_X), uint32_t(tile.m_Y), 0) != 0) {
            EchoDebugMessage("WARNING: CTacticalBattle::UpdateData: %s start tile %d,%d is blocked; skipped", side,
                             tile.m_X, tile.m_Y);
            continue;
        }
        usable.push_back(tile);
    }
    return usable;
}

// The two armies while they are placed: each side's members split into
// close fighters and the others, one reference held on each.
struct SBattleSides
{
    SBattleSides(CUnit* attackingArmyUnit, CUnit* defendingArmyUnit)
        : attackingArmyUnit(attackingArmyUnit), defendingArmyUnit(defendingArmyUnit)
    {
    }
    // DeployUnits also calls Clear itself; the second run then finds empty lists and releases
    // nothing twice.
    ~SBattleSides() { Clear(); }
    // A copy would hold the same pointers without references of its own, and both destructors
    // would release them.
    SBattleSides(const SBattleSides&) = delete;
    SBattleSides& operator=(const SBattleSides&) = delete;

    // Classes 0 and 2, plain foot units and mounted ones, count as close fighters; ranged units
    // (1), champions (3) and sovereigns (4) go to the other list. A null army unit leaves both
    // lists as they were.
    static void SplitArmy(CUnit* armyUnit, std::vector<CUnit*>& close, std::vector<CUnit*>& other)
    {
        if (armyUnit == nullptr) {
            return;
        }
        const uint32_t members = armyUnit->GetArmyMemberCount();
        for (uint32_t index = 0; index < members; ++index) {
            CUnit* member = armyUnit->GetArmyMember(index);   // the list keeps this reference
            if (member == nullptr) {
                continue;
            }
            const int32_t unitClass = GetBattleUnitClass(member);
            (unitClass == 0 || unitClass == 2 ? close : other).push_back(member);
        }
    }

    // Appends to the lists, so a second call without Clear in between would enter each member
    // twice and have it placed twice.
    void SplitUnits()
    {
        SplitArmy(attackingArmyUnit, attackersClose, attackersOther);
        SplitArmy(defendingArmyUnit, defendersClose, defendersOther);
        split = 1;
    }

    // Borrowed entries: the side's lists keep the references.
    static void AppendSideUnits(CUnit* armyUnit, const std::vector<CUnit*>& close, const std::vector<CUnit*>& other,
                                std::vector<CUnit*>& out)
    {
        // A side without a leader adds nothing to the order.
        if (armyUnit == nullptr) {
            return;
        }
        // This is the placing order within a side: close fighters choose their tiles first, then
        // the others, and the army unit itself takes what is left.
        out.insert(out.end(), close.begin(), close.end());
        out.insert(out.end(), other.begin(), other.end());
        out.push_back(armyUnit);
    }

    static void ReleaseAll(std::vector<CUnit*>& units)
    {
        for (CUnit* unit : units) {
            unit->Release();
        }
        units.clear();
    }

    void Clear()
    {
        ReleaseAll(attackersClose);
        ReleaseAll(attackersOther);
        ReleaseAll(defendersClose);
        ReleaseAll(defendersOther);
        split = 0;
    }

    CUnit* attackingArmyUnit = nullptr;   // borrowed from the battle
    CUnit* defendingArmyUnit = nullptr;
    std::vector<CUnit*> attackersClose;
    std::vector<CUnit*> attackersOther;
    std::vector<CUnit*> defendersClose;
    std::vector<CUnit*> defendersOther;
    int32_t split = 0;
};
} // namespace

// Keeps the list ascending by distance. A tile equal to later entries goes in front of them, but
// one equal to the first entry goes right behind it: 5 put into 2, 5, 7 lands at index 1, before
// the old 5, while 2 put into the same list also lands at index 1, after the old 2.
void InsertDeploymentTileByDistance(std::vector<SDeploymentTile>& list, const SDeploymentTile& tile)
{
    const int32_t d = tile.distance;
    if (list.empty() || d < list.front().distance) {
        list.insert(list.begin(), tile);
        return;
    }
    // After the first element: in front of the first one not below d.
    for (size_t index = 1; index < list.size(); ++index) {
        if (list[index].distance >= d) {
            list.insert(list.begin() + std::ptrdiff_t(index), tile);
            return;
        }
    }
    // Reached when the tile is farther than every entry after the first, or when the list holds
    // one entry that is not farther than the tile.
    list.push_back(tile);
}

// The first test that matches decides, so the order matters: a mounted sovereign is 4 and not 2,
// and a mounted unit with a ranged spell is 2 and not 1. The result is 4 for a sovereign, 3 for a
// champion, 2 for a mounted unit, 1 for a ranged one, 0 for the rest and -1 for null.
int32_t GetBattleUnitClass(const CUnit* unit)
{
    if (unit == nullptr) {
        return -1;
    }
    if (unit->IsSovereign()) {
        return 4;
    }
    if (unit->IsChampion()) {
        return 3;
    }
    if (IsMounted(*unit)) {
        return 2;
    }
    return HasReadiedSpell(*unit) ? 1 : 0;
}

void CTacticalBattle::ComputeDeploymentCentres(const std::vector<CGridPoint>& attackerTiles,
                                               const std::vector<CGridPoint>& defenderTiles)
{
    ComputeCentre(attackerTiles, m_AttackerCentreX, m_AttackerCentreY);
    ComputeCentre(defenderTiles, m_DefenderCentreX, m_DefenderCentreY);
}

// Needs the centres from ComputeDeploymentCentres, which the sorting within each key measures
// from. If either side has no usable tile both maps stay empty, and FindDeploymentTile then finds
// no place for units of either side.
void CTacticalBattle::BuildDeploymentTileMaps(const std::vector<CGridPoint>& attackerTiles,
                                              const std::vector<CGridPoint>& defenderTiles)
{
    if (attackerTiles.empty() || defenderTiles.empty()) {
        return;
    }
    FileTiles(attackerTiles, defenderTiles, m_AttackerCentreX, m_AttackerCentreY, m_AttackerTiles);
    FileTiles(defenderTiles, attackerTiles, m_DefenderCentreX, m_DefenderCentreY, m_DefenderTiles);
}

// The value -1 is what the two facing methods read as an unknown centre. The maps must be emptied
// too, because FileTiles adds to whatever they already hold.
void CTacticalBattle::ClearDeploymentAreas()
{
    m_AttackerCentreX = -1;
    m_AttackerCentreY = -1;
    m_DefenderCentreX = -1;
    m_DefenderCentreY = -1;
    m_AttackerTiles.clear();
    m_DefenderTiles.clear();
}

// Without a world or a tactical map the areas are left cleared, so facings fall back to the
// default and no unit finds a start tile.
void CTacticalBattle::PrepareDeploymentAreas()
{
    ClearDeploymentAreas();
    CWorld* world = GetWorld();
    const CMapData* map = world != nullptr ? world->TacticalMapData : nullptr;
    if (map == nullptr) {
        return;
    }
    const std::vector<CGridPoint> attackers = UsableStartTiles(*map, map->GetAttackerStartPoints(), "attacker");
    const std::vector<CGridPoint> defenders = UsableStartTiles(*map, map->GetDefenderStartPoints(), "defender");
    ComputeDeploymentCentres(attackers, defenders);
    BuildDeploymentTileMaps(attackers, defenders);
}

// One coordinate at -1 is enough to count the centre as unknown. Attackers are turned with this
// method and everyone else with GetFacingTowardsAttackers.
int32_t CTacticalBattle::GetFacingTowardsDefenders(const CBasicGameObject& object) const
{
    if (m_DefenderCentreX == -1 || m_DefenderCentreY == -1) {
        return DEFAULT_FACING;
    }
    return object.GetDirectionToTile(m_DefenderCentreX, m_DefenderCentreY);
}

int32_t CTacticalBattle::GetFacingTowardsAttackers(const CBasicGameObject& object) const
{
    if (m_AttackerCentreX == -1 || m_AttackerCentreY == -1) {
        return DEFAULT_FACING;
    }
    return object.GetDirectionToTile(m_AttackerCentreX, m_AttackerCentreY);
}

// Leaves x and y at -1 when no tile is found; PlaceUnit tests for that. The search reserves
// nothing: the tile is taken only once a battle unit is created on it.
void CTacticalBattle::FindDeploymentTile(const CUnit* unit, int32_t& x, int32_t& y) const
{
    x = -1;
    y = -1;
    if (unit == nullptr || m_AttackerTiles.empty() || m_DefenderTiles.empty()) {
        return;
    }
    // Any owner other than the attacking player is placed on the defenders' tiles.
    const DeploymentTileMap& area = unit->GetOwner() == m_AttackingPlayer ? m_AttackerTiles : m_DefenderTiles;
    // The footprint is a square around the tile: radius 0 covers one tile, radius 1 covers 3 by 3.
    // A unit without a type, or with a negative radius, counts as 0.
    const int32_t radius = unit->GetUnitType() != nullptr ? std::max(0, unit->GetUnitType()->GetTileRadius()) : 0;
    auto isFree = [&](const SDeploymentTile& tile) {
        for (int32_t row = tile.y - radius; row <= tile.y + radius; ++row) {
            for (int32_t column = tile.x - radius; column <= tile.x + radius; ++column) {
                if (FindUnitAtTile(column, row, 1) != nullptr) {
                    return false;
                }
            }
        }
        return true;
    };
    // Each list is sorted by distance to the side's centre, so among tiles equally near the enemy
    // the most central free one is taken.
    auto tryKey = [&](const std::vector<SDeploymentTile>& tiles) {
        for (const SDeploymentTile& tile : tiles) {
            if (isFree(tile)) {
                x = tile.x;
                y = tile.y;
                return true;
            }
        }
        return false;
    };
    // Ranged units stand back, everyone else as near the enemy as they can.
    if (HasReadiedSpell(*unit)) {
        // With keys 5, 6 and 9, a ranged unit tries 9 first and the others try 5 first. The
        // readied spell decides here and not the unit class, so a champion or rider with a ranged
        // spell also stands back, although it was ordered by its own class.
        for (auto key = area.rbegin(); key != area.rend(); ++key) {
            if (tryKey(key->second)) {
                return;
            }
        }
        return;
    }
    for (const auto& [key, tiles] : area) {
        if (tryKey(tiles)) {
            return;
        }
    }
}

// The unit must not be null. The returned pointer is borrowed, since m_Units holds the reference;
// null means that no battle unit could be made and nothing was added.
CTacticalUnit* CTacticalBattle::CreateBattleUnit(CUnit* unit, int32_t x, int32_t y)
{
    CMobileGameObject* object = CreateTacticalUnitObject(unit->GetObjectID(), unit->GetName().c_str());
    auto* tactical = dynamic_cast<CTacticalUnit*>(object);
    if (tactical == nullptr) {
        // An object of another type is of no use here: it is marked destroyed and its creation
        // reference dropped, as nothing else in this method would release it.
        if (object != nullptr) {
            object->SetDestroyed(true, false);
            object->Release();
        }
        return nullptr;
    }
    tactical->SetWorldUnit(unit);
    const int32_t attacker = unit->GetOwner() == m_AttackingPlayer ? 1 : 0;
    tactical->SetAttackerSide(attacker);
    // The position is set before the facing, because the facing is the direction from this object
    // to the enemy's centre.
    tactical->SetTilePosition(x, y, 0.0f, 0.0f, false);
    tactical->SetFacing(attacker != 0 ? GetFacingTowardsDefenders(*tactical) : GetFacingTowardsAttackers(*tactical));
    tactical->SetActionState(CTacticalUnit::STATE_PLACED, 0);
    tactical->SetRegistered(true);
    m_Units.push_back(tactical);   // the creation's reference moves here
    return tactical;
}

void CTacticalBattle::PlaceUnit(CUnit* unit)
{
    int32_t x = -1;
    int32_t y = -1;
    FindDeploymentTile(unit, x, y);
    // FindDeploymentTile sets both coordinates or neither, so testing x alone is enough.
    if (x < 0) {
        EchoDebugMessage("WARNING: CTacticalBattle::DeployUnits: no free start tile for %s; it stays off the map",
                         unit->GetName().c_str());
        return;
    }
    CTacticalUnit* tactical = CreateBattleUnit(unit, x, y);
    if (tactical == nullptr) {
        return;
    }
    // Whatever prop stood where the unit now stands is cleared away.
    if (CWorld* world = GetWorld()) {
        // The radius comes from the battle unit just created: radius 1 clears the nine tiles from
        // x - 1, y - 1 to x + 1, y + 1.
        const int32_t radius = tactical->GetFootprintRadius();
        for (int32_t row = y - radius; row <= y + radius; ++row) {
            for (int32_t column = x - radius; column <= x + radius; ++column) {
                world->DestroyWorldPropAtTile(column, row, true);
            }
        }
    }
}

// Unlike deployment, this takes the tile it is given and ignores the start areas. It also does at
// once for one unit what is otherwise done for the whole army: it adds the unit to the world, the
// results and the turn order.
CTacticalUnit* CTacticalBattle::AddSummonedUnit(CUnit* unit, int32_t x, int32_t y)
{
    if (unit == nullptr || m_Started == 0) {
        return nullptr;
    }
    CWorld* world = GetWorld();
    const CMapData* map = world != nullptr ? world->TacticalMapData : nullptr;
    // A missing world leaves the map null, so it is turned away here as well, with the same
    // warning as a tile that is taken.
    if (map == nullptr || x < 0 || y < 0 || uint32_t(x) >= map->GetWidth() || uint32_t(y) >= map->GetHeight() ||
        IsUnitAtTile(x, y) != 0) {
        EchoDebugMessage("WARNING: CTacticalBattle::AddSummonedUnit: tile %d,%d is off the map or taken", x, y);
        return nullptr;
    }
    CTacticalUnit* tactical = CreateBattleUnit(unit, x, y);
    if (tactical == nullptr) {
        return nullptr;
    }
    if (world != nullptr) {
        world->AddTacticalUnit(tactical);
    }
    if (m_Results.Get() != nullptr) {
        m_Results->AddParticipant(unit);
    }
    // With a current entry at turn index 4 the unit is scheduled from 5, so it does not act within
    // the turn being played; with no current entry scheduling starts at 1.
    const InitiativeEvent* current = m_TurnOrder.GetCurrentEntry();
    m_TurnOrder.ScheduleUnitTurns(tactical, current != nullptr ? current->GetTurnIndex() + 1 : 1);
    return tactical;
}

// PrepareDeploymentAreas has to run first: with empty tile maps each unit is logged and stays off
// the map. Attackers are placed before defenders.
void CTacticalBattle::DeployUnits()
{
    if (m_Results.Get() == nullptr) {
        return;
    }
    SmartPtr<CUnit> attackingLeader;
    SmartPtr<CUnit> defendingLeader;
    attackingLeader.Attach(m_Results->GetAttackerLeader());
    defendingLeader.Attach(m_Results->GetDefenderLeader());
    // The leaders' smart pointers are declared before the sides and so outlive them, which keeps
    // the borrowed army pointers valid for the whole placing.
    SBattleSides sides(attackingLeader.Get(), defendingLeader.Get());
    sides.SplitUnits();
    std::vector<CUnit*> order;
    SBattleSides::AppendSideUnits(sides.attackingArmyUnit, sides.attackersClose, sides.attackersOther, order);
    SBattleSides::AppendSideUnits(sides.defendingArmyUnit, sides.defendersClose, sides.defendersOther, order);

    for (CUnit* unit : order) {
        // An attacker that fights alone leaves its army behind.
        if (m_AttackerAlone != 0 && unit->IsInArmy() && unit->GetOwner() == m_AttackingPlayer) {
            // Defenders are not affected, and neither is an attacking unit that is not in an army.
            continue;
        }
        PlaceUnit(unit);
    }

    GetGamePresentation().OnTacticalUnitsChanged();
    if (CWorld* world = GetWorld()) {
        for (CTacticalUnit* unit : m_Units) {
            world->AddTacticalUnit(unit);
        }
    }
    // The order list only borrows its entries, so the members are released after its last use.
    sides.Clear();
}
