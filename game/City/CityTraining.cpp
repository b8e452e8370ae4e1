/*
 * Gives the city its own entry points for training units and rushing production. Apart from the
 * special building check, the methods forward to m_BuildingManager and first test it for null, so
 * a city without that manager answers neutrally: a multiplier of 1.0, a null entry, an index of -1
 * or a plain 0. Queue entries come back as counted references, which the methods here hold in a
 * SmartPtr while they work on them.
 */
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityTrainingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeAvailability.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <cstdlib>
#include <string>
#include <vector>

float CCity::GetTrainingCostMultiplierFor(int32_t kind, const char* resourceName) const
{
    return m_BuildingManager != nullptr ? m_BuildingManager->GetTrainingCostMultiplier(kind, resourceName) : 1.0f;
}

// Answers 1 as soon as one improvement type of that special building has its prerequisites met and
// may be built in this city by a living owner.
int32_t CCity::CanBuildSpecialBuildingType(const char* typeName, int32_t* canUnlockOut, std::string* reasonOut)
{
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwnerPlayerId()) : nullptr;
    if (owner == nullptr || owner->IsDead() != 0 || typeName == nullptr) {
        return 0;
    }
    std::vector<CImprovementType*> types;
    FindImprovementTypesBySpecialBuildingType(typeName, types, owner);
    int32_t result = 0;
    for (CImprovementType* type : types) {
        // A first yes stops further questions, so the out values stay those of that type. The loop
        // still runs on, because each type in the list has to reach its Release.
        if (result == 0 && type->ArePrerequisitesSatisfied(owner) &&
            owner->CanBuildImprovementInCity(type, this, canUnlockOut, reasonOut) != 0) {
            result = 1;
        }
        type->Release();
    }
    return result;
}

// A groupingId of 0 or less means no grouping, and a null grouping is passed on.
int32_t CCity::TrainUnit(const char* designName, int32_t groupingId)
{
    if (m_BuildingManager == nullptr || designName == nullptr) {
        return 0;
    }
    SmartPtr<CUnitGroupingType> grouping;
    if (groupingId > 0) {
        grouping.Attach(FindUnitGroupingTypeByTroopCount(groupingId));
    }
    return m_BuildingManager->QueueUnitTraining(designName, grouping.Get());
}

// The caller receives a counted reference and must release it.
CUnitInTraining* CCity::GetTrainingQueueEntry(int32_t position) const
{
    return m_BuildingManager != nullptr ? m_BuildingManager->GetUnitInTraining(position) : nullptr;
}

int32_t CCity::GetTrainingQueueIndex(const CUnitInTraining* entry) const
{
    const CCityTrainingManager* training =
        m_BuildingManager != nullptr ? m_BuildingManager->GetTrainingManager() : nullptr;
    return training != nullptr && entry != nullptr ? training->FindPosition(entry) : -1;
}

int32_t CCity::CancelUnitTraining(int32_t index)
{
    if (m_BuildingManager == nullptr) {
        return 0;
    }
    SmartPtr<CUnitInTraining> entry;
    entry.Attach(m_BuildingManager->GetUnitInTraining(index));
    if (entry.Get() == nullptr) {
        return 0;
    }
    m_BuildingManager->CancelTraining(entry.Get());
    return 1;
}

int32_t CCity::ClearBuildingQueue()
{
    if (m_BuildingManager == nullptr) {
        return 0;
    }
    m_BuildingManager->CompleteAllImprovements();
    return 1;
}

int32_t CCity::RushProduction()
{
    if (m_BuildingManager == nullptr || m_BuildingManager->RushCurrent() == 0) {
        return 0;
    }
    CWorld* world = GetWorld();
    if (world != nullptr && GetOwnerPlayerId() == world->LocalPlayerIndex) {
        // Presentation only: the variant comes from the city id, so no game
        // generator is drawn on one machine alone.
        std::string sound;
        // The remainder is 0 to 2, so the variant is 1 to 3. City 7 gives 7 % 3 + 1 = 2, and abs
        // keeps a negative id in the same range.
        FormatString(sound, "PlaceBuilding_%d", std::abs(m_CityID) % 3 + 1);
        GetGamePresentation().PlaySound(sound.c_str(), 0, 0);
    }
    return 1;
}

void CCity::CompleteAllTraining()
{
    if (m_BuildingManager != nullptr) {
        m_BuildingManager->CompleteAllTraining();
    }
    SetProductionQueueDirty(1);
}

// Finishes the entry at position 0 whatever its progress, and does nothing on an empty queue.
void CCity::CompleteFirstTraining()
{
    CCityTrainingManager* training = m_BuildingManager != nullptr ? m_BuildingManager->GetTrainingManager() : nullptr;
    if (training == nullptr) {
        return;
    }
    SmartPtr<CUnitInTraining> first;
    first.Attach(training->GetUnitInTraining(0));
    if (first.Get() != nullptr) {
        training->CompleteTraining(first.Get());
        SetProductionQueueDirty(1);
    }
}

void CCity::AcceptTrainedUnit(CUnit* unit)
{
    if (m_BuildingManager == nullptr || unit == nullptr) {
        return;
    }
    m_BuildingManager->DeliverTrainedUnit(unit);
}

// The valid pointer is optional. Without a building manager it is set to 0, which tells a cost of
// 0.0 apart from a real price.
float CCity::GetRushCost(int32_t* valid) const
{
    if (m_BuildingManager == nullptr) {
        if (valid != nullptr) {
            *valid = 0;
        }
        return 0.0f;
    }
    return m_BuildingManager->GetRushCost(valid);
}
