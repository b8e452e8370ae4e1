// The unit's own upkeep between turns and battles: per-turn modifier
// effects, the modifiers kept for the end of a battle, battle spell
// cooldowns, road work and its own price of terrain.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// Work points one eighth of a move buys.
constexpr int32_t WORK_PER_MOVE_EIGHTH = 10;
// A step's cost without a terrain: one move point, in eighths.
constexpr int32_t PLAIN_STEP_EIGHTHS = 8;
} // namespace

void CUnit::ApplyPerTurnModifierEffects()
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // The instances are taken under the lock; their effects act outside it,
    // held by the copy: an effect may change this unit's list (or kill the
    // unit) and may reach other units, whose locks another player's turn
    // thread may hold.
    std::vector<SmartPtr<COrvaneGameModifierInstance>> perTurn;
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        for (COrvaneGameModifierInstance* instance : m_ModifierInstances) {
            const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
            if (modifier != nullptr && modifier->PerTurn != 0) {
                perTurn.emplace_back(instance);
            }
        }
    }
    for (const SmartPtr<COrvaneGameModifierInstance>& instance : perTurn) {
        if (IsDestroyed()) {
            return;
        }
        // The instance is on the unit already: the world applies its effect
        // once more and admits it no second time.
        world->ApplyGameModifier_Unit(instance.Get(), this, nullptr);
    }
}

void CUnit::EndBattleModifiers()
{
    std::vector<COrvaneGameModifierInstance*> kept;
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        kept.swap(m_TemporaryModifierInstances);
    }
    CWorld* world = GetWorld();
    for (COrvaneGameModifierInstance* instance : kept) {
        if (instance == nullptr) {
            continue;
        }
        const COrvaneGameModifier* modifier = instance->PeekModifier();
        if (world != nullptr && modifier != nullptr && modifier->ApplyAtBattleEnd != 0) {
            instance->SetBattleEndApplied(1);
            world->ApplyGameModifier_Unit(instance, this, nullptr);
        }
        instance->Release();
    }
}

void CUnit::TickSpellCooldowns()
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (auto entry = m_BattleSpellCooldowns.begin(); entry != m_BattleSpellCooldowns.end();) {
        if (entry->second != -1 && --entry->second <= 0) {
            entry = m_BattleSpellCooldowns.erase(entry);
        } else {
            ++entry;
        }
    }
}

void CUnit::StartRoadWork()
{
    int32_t work = 0;
    if (const CWorld* world = GetWorld()) {
        SmartPtr<CEnvironmentType> environment;
        environment.Attach(world->GetTileEnvironmentType(GetTileX(), GetTileY()));
        if (environment) {
            work = environment->GetJobCostBuildRoad(0);
        }
    }
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        m_WorkOrder = WORK_BUILDING_ROAD;
        m_WorkLeft = work;
    }
    SetAnimationStatus(ANIMATION_WORKING, 1);
    DoTileWork();
}

void CUnit::DoTileWork()
{
    int32_t order = WORK_NONE;
    {
        // The work fields change on the owner's turn thread and by the
        // orders the game thread applies.
        CRecursiveLockGuard hold(m_ModifierLock);
        if (m_WorkOrder == WORK_NONE) {
            return;
        }
        int32_t moves = GetMovesLeft();
        const int32_t movesBefore = moves;
        while (moves > 0 && m_WorkLeft > 0) {
            --moves;
            m_WorkLeft -= WORK_PER_MOVE_EIGHTH;
        }
        if (moves != movesBefore) {
            SetMovesLeft(moves);
        }
        if (m_WorkLeft > 0) {
            return;
        }
        order = m_WorkOrder;
        m_WorkOrder = WORK_NONE;
        m_WorkLeft = 0;
    }
    CWorld* world = GetWorld();
    if (order == WORK_BUILDING_ROAD && world != nullptr && world->TileHasRoad(GetTileX(), GetTileY()) == 0) {
        world->SetTileRoad(GetTileX(), GetTileY(), 1);
    }
    SetAnimationStatus(ANIMATION_IDLE, 1);
}

float CUnit::GetStoredStatValue(const char* statName) const
{
    if (statName == nullptr) {
        return 0.0f;
    }
    const auto found = m_StatValues.find(statName);
    return found != m_StatValues.end() ? found->second : GetUnitStatDefaultValue(statName);
}

void CUnit::SetMovementCostOverride(int32_t terrainId, int32_t cost, int32_t flag)
{
    m_MovementCostOverrides[terrainId] = {cost, flag};
}

int32_t CUnit::GetTerrainMoveCost(const CTerrainType* terrain, int32_t* outFlag) const
{
    if (outFlag != nullptr) {
        *outFlag = 0;
    }
    if (terrain == nullptr) {
        return PLAIN_STEP_EIGHTHS;
    }
    const auto found = m_MovementCostOverrides.find(terrain->GetTerrainIndex());
    if (found != m_MovementCostOverrides.end()) {
        if (outFlag != nullptr) {
            *outFlag = found->second.second;
        }
        if (found->second.first != -1) {
            return found->second.first;
        }
    }
    return terrain->GetMovementCost();
}

int32_t CUnit::GetArmyTerrainMoveCost(const CTerrainType* terrain) const
{
    int32_t flag = 0;
    int32_t cost = GetTerrainMoveCost(terrain, &flag);
    for (uint32_t index = 0; index < GetArmyMemberCount(); ++index) {
        SmartPtr<CUnit> member;
        member.Attach(GetArmyMember(index));
        if (!member) {
            continue;
        }
        int32_t memberFlag = 0;
        const int32_t memberCost = member->GetTerrainMoveCost(terrain, &memberFlag);
        // Once a unit that eases the terrain is met, the army goes at the
        // cheapest price; until then at the dearest.
        if (memberFlag != 0 || flag != 0) {
            flag = 1;
            cost = std::min(cost, memberCost);
        } else {
            cost = std::max(cost, memberCost);
        }
    }
    return cost;
}
