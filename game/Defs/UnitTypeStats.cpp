/*
 * Works out stats for a unit type rather than for a placed unit: each question wraps the type in a
 * calc-info subject and hands that to the stat helpers. WouldBeOverencumbered only adds null
 * handling and the player index before IsOverweightWith does the comparison.
 */
#include "game/Defs/UnitType.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitStatCalcInfo_UnitType.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Player/Player.h"
#include "platform/os/AsciiText.h"

float CUnitType::GetCombinedDisplayStat(const char* statName, int32_t playerIndex, int32_t level,
                                        CUnitGroupingType* grouping, std::string* outIcon) const
{
    if (statName == nullptr || platform::EqualsNoCase(statName, "UnitStat_Damage")) {
        return 0.0f;
    }
    std::vector<CGameItemType*> equipment;
    GetEquipmentForPlayer(equipment, playerIndex, nullptr);
    UnitStatCalcHelpers::CUnitStatCalcInfo_UnitType subject(const_cast<CUnitType*>(this), playerIndex, equipment,
                                                            level, grouping);
    ReleaseAndClearRefVector(equipment, 1);
    return UnitStatCalcHelpers::CalculateCombinedStat(statName, &subject, outIcon);
}

bool CUnitType::IsOverweightWith(CGameItemType* item, int32_t playerIndex) const
{
    // The subject takes the type's own equipment list at level 1 with no grouping, not the list
    // GetEquipmentForPlayer builds for a player.
    UnitStatCalcHelpers::CUnitStatCalcInfo_UnitType subject(const_cast<CUnitType*>(this), playerIndex, m_Equipment, 1,
                                                            nullptr);
    subject.SetPreviewItem(item);
    const float current = UnitStatCalcHelpers::CalculateStat("UnitStat_CurrentWeight", &subject);
    const float capacity = UnitStatCalcHelpers::CalculateStat("UnitStat_WeightCapacity", &subject);
    // A load equal to the capacity still passes: capacity 50 gives false at weight 50 and true at
    // 51.
    return capacity < current;
}

bool CUnitType::WouldBeOverencumbered(const CGameItemType* item, const CPlayer* player) const
{
    if (item == nullptr) {
        return false;
    }
    // Without a player the index passed on is -1.
    return IsOverweightWith(const_cast<CGameItemType*>(item), player != nullptr ? player->GetPlayerIndex() : -1);
}
