#include "game/Defs/UnitType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitStatCalcInfo_UnitType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Objects/UnitStatDisplayIcons.h"
#include "platform/os/AsciiText.h"

namespace
{
void ReleaseUnitTypeStatItems(std::vector<CGameItemType*>& items)
{
    for (CGameItemType* item : items) {
        if (item != nullptr) {
            item->Release();
        }
    }
    items.clear();
}

void CollectUnitTypeStatNames(const UnitStatTypeList& statTypes, std::vector<std::string>& names)
{
    names.clear();
    for (const SmartPtr<CUnitStatType>& statType : statTypes) {
        names.emplace_back(statType->GetInternalName());
    }
}
} // namespace

float CUnitType::GetCombinedDisplayStat(const char* statName, int32_t playerIndex, int32_t level,
                                        CUnitGroupingType* grouping, std::string* outIcon) const
{
    if (statName == nullptr) {
        return 0.0f;
    }
    if (platform::EqualsNoCase(statName, "UnitStat_Damage")) {
        return 0.0f;
    }
    const bool combinedAttack = platform::EqualsNoCase(statName, "UnitStat_CombinedAttack");
    const bool defenseDisplay = platform::EqualsNoCase(statName, "UnitStat_DefenseDisplay");
    std::vector<std::string> names{statName};
    UnitStatTypeList statTypes;
    if (combinedAttack) {
        GetAttackStatTypes(statTypes);
        CollectUnitTypeStatNames(statTypes, names);
    } else if (platform::EqualsNoCase(statName, "UnitStat_CombinedPhysicalAttack")) {
        GetPhysicalAttackStatTypes(statTypes);
        CollectUnitTypeStatNames(statTypes, names);
    } else if (platform::EqualsNoCase(statName, "UnitStat_CombinedPhysicalDefense")) {
        GetPhysicalDefenseStatTypes(statTypes);
        CollectUnitTypeStatNames(statTypes, names);
    } else if (defenseDisplay) {
        names = {"UnitStat_Defense_Pierce"};
    }

    std::vector<CGameItemType*> equipment;
    GetEquipmentForPlayer(equipment, playerIndex, nullptr);
    UnitStatCalcHelpers::CUnitStatCalcInfo_UnitType subject(const_cast<CUnitType*>(this), playerIndex, equipment,
                                                            level, grouping);
    ReleaseUnitTypeStatItems(equipment);
    float total = 0.0f;
    for (const std::string& name : names) {
        total += UnitStatCalcHelpers::CalculateStat(name.c_str(), &subject);
    }
    if (outIcon != nullptr) {
        if (combinedAttack) {
            *outIcon = GetPrimaryAttackIcon(subject, nullptr);
        } else if (defenseDisplay) {
            *outIcon = GetDefenseDisplayIcon(subject);
        } else {
            *outIcon = GetUnitStatIcon(statName);
        }
    }
    return total;
}

bool CUnitType::IsOverweightWith(CGameItemType* item, int32_t playerIndex) const
{
    UnitStatCalcHelpers::CUnitStatCalcInfo_UnitType subject(const_cast<CUnitType*>(this), playerIndex, m_Equipment, 1,
                                                            nullptr);
    subject.SetPreviewItem(item);
    const float current = UnitStatCalcHelpers::CalculateStat("UnitStat_CurrentWeight", &subject);
    const float capacity = UnitStatCalcHelpers::CalculateStat("UnitStat_WeightCapacity", &subject);
    return capacity < current;
}
