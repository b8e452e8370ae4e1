// What equipment is worth to a computer player: its hints weighed by the
// sovereign's military strategy.
#include "game/AI/AIFaction.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIDataList.h"
#include "game/AI/AIMilitaryStrategyType.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/TechData.h"
#include "game/Objects/Champion.h"

#include <vector>

float CAIFaction::GetStrategyPreferenceOf(const CAIDataList& hints) const
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    const auto* champion = dynamic_cast<const CChampion*>(sovereign.Get());
    if (champion == nullptr) {
        return 0.0f;
    }
    SmartPtr<CDataDefObject> strategy;
    strategy.Attach(champion->GetMilitaryStrategy());
    const auto* type = dynamic_cast<const CAIMilitaryStrategyType*>(strategy.Get());
    if (type == nullptr) {
        return 0.0f;
    }
    std::vector<int32_t> categories;
    hints.GetPrefTypes(categories, GENERAL_PERSONALITY);
    float sum = 0.0f;
    for (const int32_t category : categories) {
        sum += type->GetPreferenceWeight(category);
    }
    return sum;
}

float CAIFaction::GetStrategyPreference(const CGameItemType* itemType) const
{
    return itemType != nullptr ? GetStrategyPreferenceOf(itemType->GetAIData()) : 0.0f;
}

float CAIFaction::GetStrategyPreference(const CTechData* tech) const
{
    return tech != nullptr ? GetStrategyPreferenceOf(tech->GetAIData()) : 0.0f;
}

int32_t CAIFaction::GetAIValue(const CGameItemType* itemType) const
{
    if (itemType == nullptr) {
        return 1;
    }
    const int32_t value = int32_t(itemType->GetAIData().GetHintValue(GENERAL_PERSONALITY, false, false) + 1.0f);
    const float preference = GetStrategyPreference(itemType);
    return preference > 0.0f ? int32_t(float(value) * preference) : value;
}
