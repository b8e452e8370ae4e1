// The player's economy step at the end of a turn, the turn step of its
// units and cities, and its military power.
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/PowerRatingHold.h"
#include "game/Objects/Unit.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Player/TechManager.h"
#include "game/Quests/QuestManager.h"
#include "game/World/World.h"

#include <mutex>

namespace
{
// A finished research unlocks its technology, whose game modifiers reach
// the world; the players' turn threads take their research steps one at a
// time.
std::mutex g_ResearchStepMutex;

bool IsStoredEntry(const CResourceQuantity& entry)
{
    const char* name = entry.GetName();
    return name != nullptr && name[0] != '\0' && entry.IsStored() != 0;
}
} // namespace

void CPlayer::DoEndOfTurnResources()
{
    const uint32_t populationBefore = GetTotalPopulation();
    UpdateTemporaryModifiers();

    ResourceLevelTable levels;
    {
        CRecursiveLockGuard hold(m_StockLock);
        for (const CResourceQuantity* entry : m_ResourceStock) {
            if (entry != nullptr && IsStoredEntry(*entry)) {
                levels[entry->GetName()] = {0.0f, entry->GetAmount()};
            }
        }
    }

    RecordTurnHistory();
    ResetUnstoredResources();
    CollectImprovementYields();
    PayTreatyIncome();
    UpdateUnitsForTurn();
    RunCityTurnSteps();

    {
        // Both totals rate this player's units one after the other, and
        // neither changes a unit: in a span of their own the second takes
        // each rating the first worked out instead of computing it from
        // every stat again (a unit's print still catches a change). The span
        // is fresh, so no rating kept before the units' turn step is used.
        const uint32_t outerSpan = PowerRatingHold::GetThreadSpan();
        PowerRatingHold::EnterSpanOnThisThread(PowerRatingHold::BeginPowerRatingSpan());
        RecalculateMilitaryPower();
        if (CWorld::IsMajorFactionPlayer(this) && m_PowerRatingStale != 0) {
            RecalculatePowerRating();
        }
        PowerRatingHold::EnterSpanOnThisThread(outerSpan);
    }

    if (m_TechManager != nullptr) {
        std::lock_guard<std::mutex> hold(g_ResearchStepMutex);
        m_LastTurnResearch = GetResearchPerTurn(1, nullptr);
        m_TechManager->DoResearch(m_LastTurnResearch);
    }
    if (m_QuestManager != nullptr) {
        m_QuestManager->RetryPendingTriggers();
    }

    UpdateActiveEnchantments();

    // Unchanged stored amounts leave the table; changed ones carry both.
    {
        CRecursiveLockGuard hold(m_StockLock);
        for (const CResourceQuantity* entry : m_ResourceStock) {
            if (entry == nullptr || !IsStoredEntry(*entry)) {
                continue;
            }
            const float current = entry->GetAmount();
            auto found = levels.find(entry->GetName());
            if (found != levels.end() && found->second.second == current) {
                levels.erase(found);
                continue;
            }
            const float old = found != levels.end() ? found->second.second : 0.0f;
            levels[entry->GetName()] = {current, old};
        }
    }
    // One event for the whole step: the triggers see every change at once.
    if (!levels.empty()) {
        RequestResourceLevelsChanged(levels);
    }

    const uint32_t populationAfter = GetTotalPopulation();
    if (populationAfter != populationBefore) {
        if (CWorld* world = GetWorld()) {
            world->PostFactionPopulationChange(int32_t(populationBefore), int32_t(populationAfter), m_PlayerIndex);
        }
    }

    RebuildAbilities();

    m_LastTurnGold = CalculateResourcePerTurn("Gold", nullptr);
    m_NonTributeIncome = m_LastTurnGold - m_TributeFromOthers - m_TributeToOthers;
    m_LastTurnPopulation = int32_t(populationAfter);
    m_LastTurnSpecialists = GetAvailableSpecialists();
    m_LastTurnMana = GetResourceAmount("Mana");
    m_PendingBattlePopups = 0;
    MarkResourcesDirty(0);
}

void CPlayer::RecordTurnHistory()
{
    const CWorld* world = GetWorld();
    RecordHistoryTurn(world != nullptr ? world->TurnNumber : 0);
}

void CPlayer::ResetUnstoredResources()
{
    CRecursiveLockGuard hold(m_StockLock);
    for (CResourceQuantity* entry : m_ResourceStock) {
        if (entry == nullptr) {
            continue;
        }
        SmartPtr<CResourceType> type;
        type.Attach(FindPlayerResourceType(entry->GetName()));
        if (type && type->IsStored() == 0) {
            entry->SetAmountClamped(0.0f);
        }
    }
}

void CPlayer::CollectImprovementYields()
{
    // The improvements' own turn step runs once for the whole world on the
    // game thread (CWorld::ProcessImprovementTurns), where it may make units
    // and replace improvements; here only the yields are paid.
    const std::vector<SmartPtr<CImprovement>> improvements = HoldImprovements();
    // Every resource type an improvement could yield.
    std::vector<std::string> names;
    for (int32_t index = 0; index < GetResourceTypeCount(); ++index) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceTypeByIndex(index));
        if (type && type->GetInternalName() != nullptr) {
            names.emplace_back(type->GetInternalName());
        }
    }
    for (const SmartPtr<CImprovement>& improvement : improvements) {
        if (improvement->IsDestroyed() || improvement->IsOwnedByCity(nullptr)) {
            continue;
        }
        for (const std::string& name : names) {
            const float yield = improvement->GetResourceYield(name.c_str(), 0);
            if (yield != 0.0f) {
                AdjustResource(name.c_str(), yield, 0, 0.0f, 1);
            }
        }
    }
}

void CPlayer::PayTreatyIncome()
{
    AdjustResource("Gold", m_IncomeBonus, 0, 0.0f, 1);
    AdjustResource("Research", m_ResearchPointsBonus, 0, 0.0f, 1);
    AdjustResource("Gold", m_TributeFromOthers, 0, 0.0f, 1);
    AdjustResource("Gold", m_TributeToOthers, 0, 0.0f, 1);
}

void CPlayer::RunCityTurnSteps()
{
    std::vector<CCity*> cities;
    {
        CRecursiveLockGuard hold(m_CityLock);
        for (CCity* city : m_Cities) {
            if (city != nullptr) {
                city->AddRef();
                cities.push_back(city);
            }
        }
    }
    for (CCity* city : cities) {
        city->UpdateTurn();
        city->Release();
    }
}

void CPlayer::UpdateUnitsForTurn()
{
    // A unit's step may cast a spell that takes units off the list, and asks
    // the player's relations (whose lock comes before the unit lock): the
    // pass walks a held copy with the unit lock let go.
    const std::vector<SmartPtr<CUnit>> units = HoldUnits();
    for (const SmartPtr<CUnit>& unit : units) {
        if (unit->IsDestroyed()) {
            EchoDebugMessage("WARNING: Player %s - Unit %s is marked as destroyed but still in its list.",
                             m_Name.c_str(), unit->GetName().c_str());
            continue;
        }
        // Members that died since the last turn leave the army first.
        unit->RemoveDeadArmyMembers();
        // The type's and abilities' turn-start grants come first.
        unit->ApplySummonModifiers();
        unit->UpdateTurn();
        unit->SetCachedIntelligence(unit->GetIntelligence());
    }
}

void CPlayer::RecalculateMilitaryPower()
{
    // Rated outside the unit lock: a rating asks the player's relations,
    // whose lock comes before the unit lock.
    const std::vector<SmartPtr<CUnit>> units = HoldUnits();
    uint32_t power = 0;
    for (const SmartPtr<CUnit>& unit : units) {
        // An army counts through its leader.
        if (!unit->IsInArmy()) {
            power += uint32_t(unit->GetPowerRating());
        }
    }
    m_MilitaryPower = power;
    m_MilitaryPowerStale = 0;
}

uint32_t CPlayer::GetMilitaryPower(int32_t recalculateIfStale)
{
    if (recalculateIfStale != 0 && m_MilitaryPowerStale != 0) {
        RecalculateMilitaryPower();
    }
    return m_MilitaryPower;
}

uint32_t CPlayer::GetEnemyMilitaryPower() const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    uint32_t power = 0;
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* other = world->GetPlayer(index);
        if (IsLivingPlayer(other) && CWorld::IsMajorFactionPlayer(other) &&
            other->GetRelationLevelWith(m_PlayerIndex) == 2.0f) {
            power += other->m_MilitaryPower;
        }
    }
    return power;
}

float CPlayer::GetMilitaryPowerShare() const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 1.0f;
    }
    uint32_t total = 0;
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* other = world->GetPlayer(index);
        if (IsLivingPlayer(other) && CWorld::IsMajorFactionPlayer(other)) {
            total += other->m_MilitaryPower;
        }
    }
    return total == 0 ? 1.0f : float(m_MilitaryPower) / float(total);
}
