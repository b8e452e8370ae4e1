/*
 * Works out what the city yields while its production queue is empty, replaces its walls with
 * stronger ones, and reads or sets the stock of a resource. The idle yield is summed afresh from
 * modifier instances on each call, while the stock lives in the city's resource records.
 */
#include "game/City/City.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <cmath>

void CCity::GetIdleConversion(float& gold, float& research, float& prestige) const
{
    gold = 0.0f;
    research = 0.0f;
    prestige = 0.0f;
    // The improvements' and the hub's instances count as the city's own.
    std::vector<COrvaneGameModifierInstance*> instances;
    GetAllModifierInstances(instances, 1);
    for (COrvaneGameModifierInstance* instance : instances) {
        if (instance->PeekModifier() != nullptr && instance->IsProductionQueueEmptyCondition()) {
            // Prepared afresh: the values as the instance gives them now.
            SmartPtr<COrvaneGameModifier> modifier;
            modifier.Attach(instance->GetModifier());
            const std::string& attribute = modifier->Attribute;
            if (platform::EqualsNoCase(attribute, "Research")) {
                // A Value of 1.25 adds 25. Research keeps fractions while gold drops them: 1.257
                // gives 25.7 research but 25 gold. Prestige takes Value as a plain amount.
                research += 100.0f * modifier->Value - 100.0f;
            } else if (platform::EqualsNoCase(attribute, "Gold")) {
                gold += std::trunc(100.0f * modifier->Value) - 100.0f;
            } else if (platform::EqualsNoCase(attribute, "Prestige")) {
                prestige += modifier->Value;
            }
        }
        instance->Release();
    }
}

// A set with an equal defence bonus is refused too, so walls change only for a real gain. A null
// or an object of another class fails the cast and returns 0.
int32_t CCity::UpgradeWalls(CDataDefObject* wallSet)
{
    auto* next = dynamic_cast<CCityWallSet*>(wallSet);
    const CCityWallSet* current = PeekWallSet();
    if (next == nullptr || current == nullptr || current->GetDefenseBonus() >= next->GetDefenseBonus()) {
        return 0;
    }
    // The new set redraws the walls.
    SetWallSet(next);
    return 1;
}

// A resource without a record reads as 0, and SetResourceStock drops a write to it.
float CCity::GetResourceStock(const char* resourceName) const
{
    CityResourceData* record = FindResourceData(resourceName);
    return record != nullptr ? record->GetStored() : 0.0f;
}

void CCity::SetResourceStock(const char* resourceName, float amount)
{
    CityResourceData* record = FindResourceData(resourceName);
    if (record != nullptr) {
        record->SetStored(amount);
    }
}
