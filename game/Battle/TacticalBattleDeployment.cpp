#include "engine/Core/DebugLog.h"
#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/UnitType.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
// The larger of the column and the row difference.
int32_t DeploymentTileDistance(const CGridPoint& a, const CGridPoint& b)
{
    return std::max(std::abs(a.m_X - b.m_X), std::abs(a.m_Y - b.m_Y));
}

// A start tile a map author left off the map or on a blocked tile cannot
// hold a unit; it is skipped rather than trusted.
bool IsUsableStartTile(const CMapData& map, const CGridPoint& tile)
{
    return tile.m_X >= 0 && tile.m_Y >= 0 && uint32_t(tile.m_X) < map.GetWidth() &&
           uint32_t(tile.m_Y) < map.GetHeight() && map.IsTileBlocked(uint32_t(tile.m_X), uint32_t(tile.m_Y), 0) == 0;
}

// The side's usable start tiles, nearest the enemy's start tiles first.
std::vector<CGridPoint> OrderedStartTiles(const CMapData& map, int32_t attacker)
{
    const std::vector<CGridPoint>& own = attacker != 0 ? map.GetAttackerStartPoints() : map.GetDefenderStartPoints();
    const std::vector<CGridPoint>& enemy = attacker != 0 ? map.GetDefenderStartPoints() : map.GetAttackerStartPoints();
    std::vector<std::pair<int32_t, CGridPoint>> keyed;
    for (const CGridPoint& tile : own) {
        if (!IsUsableStartTile(map, tile)) {
            continue;
        }
        int32_t key = INT_MAX;
        for (const CGridPoint& other : enemy) {
            key = std::min(key, DeploymentTileDistance(tile, other));
        }
        keyed.emplace_back(key, tile);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CGridPoint> tiles;
    for (const auto& [key, tile] : keyed) {
        tiles.push_back(tile);
    }
    return tiles;
}
}

void CTacticalBattle::FindDeploymentTile(const CUnit* unit, int32_t attacker, int32_t& x, int32_t& y) const
{
    x = -1;
    y = -1;
    CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr || world->TacticalMapData == nullptr) {
        return;
    }
    const int32_t radius = unit->GetUnitType() != nullptr ? std::max(0, unit->GetUnitType()->GetTileRadius()) : 0;
    for (const CGridPoint& tile : OrderedStartTiles(*world->TacticalMapData, attacker)) {
        bool free = true;
        for (int32_t row = tile.m_Y - radius; free && row <= tile.m_Y + radius; ++row) {
            for (int32_t column = tile.m_X - radius; free && column <= tile.m_X + radius; ++column) {
                free = FindUnitAtTile(column, row, 1) == nullptr;
            }
        }
        if (free) {
            x = tile.m_X;
            y = tile.m_Y;
            return;
        }
    }
}

CTacticalUnit* CTacticalBattle::CreateBattleUnit(CUnit* unit, int32_t x, int32_t y)
{
    CMobileGameObject* object = CreateTacticalUnitObject(unit->GetObjectID(), unit->GetName().c_str());
    auto* tactical = dynamic_cast<CTacticalUnit*>(object);
    if (tactical == nullptr) {
        if (object != nullptr) {
            object->SetDestroyed(true, false);
            object->Release();
        }
        return nullptr;
    }
    tactical->SetWorldUnit(unit);
    tactical->SetAttackerSide(unit->GetOwner() == m_AttackingPlayer ? 1 : 0);
    tactical->SetTilePosition(x, y, 0.0f, 0.0f, false);
    tactical->SetActionState(CTacticalUnit::STATE_PLACED, 0);
    tactical->SetRegistered(true);
    m_Units.push_back(tactical);   // the creation's reference moves here
    return tactical;
}

void CTacticalBattle::PlaceUnit(CUnit* unit, int32_t attacker)
{
    int32_t x = -1;
    int32_t y = -1;
    FindDeploymentTile(unit, attacker, x, y);
    if (x < 0) {
        EchoDebugMessage("WARNING: CTacticalBattle::DeployUnits: no free start tile for %s; it stays off the map",
                         unit->GetName().c_str());
        return;
    }
    CreateBattleUnit(unit, x, y);
}

CTacticalUnit* CTacticalBattle::AddSummonedUnit(CUnit* unit, int32_t x, int32_t y)
{
    if (unit == nullptr || m_Started == 0) {
        return nullptr;
    }
    CWorld* world = GetWorld();
    const CMapData* map = world != nullptr ? world->TacticalMapData : nullptr;
    if (map == nullptr || x < 0 || y < 0 || uint32_t(x) >= map->GetWidth() || uint32_t(y) >= map->GetHeight() ||
        IsUnitAtTile(x, y) != 0) {
        EchoDebugMessage("WARNING: CTacticalBattle::AddSummonedUnit: tile %d,%d is off the map or taken", x, y);
        return nullptr;
    }
    CTacticalUnit* tactical = CreateBattleUnit(unit, x, y);
    if (tactical == nullptr) {
        return nullptr;
    }
    if (m_Results.Get() != nullptr) {
        m_Results->AddParticipant(unit);
    }
    const InitiativeEvent* current = m_TurnOrder.GetCurrentEntry();
    m_TurnOrder.ScheduleUnitTurns(tactical, current != nullptr ? current->GetTurnIndex() + 1 : 1);
    return tactical;
}

void CTacticalBattle::PlaceSide(CUnit* leader, int32_t attacker, int32_t withArmy)
{
    if (leader == nullptr) {
        return;
    }
    // The leader's army members first, the leader itself last.
    const uint32_t members = withArmy != 0 ? leader->GetArmyMemberCount() : 0;
    for (uint32_t index = 0; index < members; ++index) {
        SmartPtr<CUnit> member;
        member.Attach(leader->GetArmyMember(index));
        if (member.Get() != nullptr) {
            PlaceUnit(member.Get(), attacker);
        }
    }
    PlaceUnit(leader, attacker);
}

void CTacticalBattle::DeployUnits()
{
    PlaceSide(m_Attacker.Get(), 1, m_AttackerAlone == 0 ? 1 : 0);
    PlaceSide(m_Defender.Get(), 0, 1);
}
