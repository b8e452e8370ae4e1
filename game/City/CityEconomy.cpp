// The city's resource figures as its owner's sums read them.
#include "game/City/City.h"

#include "game/City/CityResourceData.h"

float CCity::GetResourceValue(const char* name, const CTaxRateDef* taxRate) const
{
    (void)taxRate;
    return GetResourceValueByTypeName(name);
}

float CCity::GetResourceValueByTypeName(const char* name) const
{
    const CityResourceData* record = FindResourceData(name);
    if (record == nullptr) {
        return 0.0f;
    }
    // The population is what the city holds, not what it gains in a turn.
    if (record->IsPopulation()) {
        return GetPopulation();
    }
    return record->GetPerTurn();
}

float CCity::GetResourceHarvest(const char* name) const
{
    const CityResourceData* record = FindResourceData(name);
    return record != nullptr ? record->GetPerTurn() : 0.0f;
}

float CCity::GetGoldUpkeep() const
{
    const CityResourceData* record = FindResourceData("Gold");
    return record != nullptr ? -record->GetUpkeep() : 0.0f;
}
