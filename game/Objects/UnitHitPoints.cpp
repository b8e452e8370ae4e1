// Hit points and troops, counter-attacks, and the level-up choices a unit
// has still to make.
#include "game/Objects/Unit.h"

#include "engine/Core/IntegerConversion.h"
#include "game/Defs/UnitType.h"

#include <cmath>

void CUnit::SetHitPoints(int32_t value)
{
    CMobileGameObject::SetHitPoints(value);
    UpdateTroopCountFromHitPoints();
}

int32_t CUnit::GetHitPointsPerTroop() const
{
    const int32_t troops = GetGroupingTroopCount();
    if (troops < 2) {
        return GetMaxHitPoints();
    }
    return int32_t(std::ceil(double(GetMaxHitPoints()) / double(troops)));
}

void CUnit::UpdateTroopCountFromHitPoints()
{
    const int32_t groupTroops = GetGroupingTroopCount();
    const int32_t maximum = GetMaxHitPoints();
    // A unit without hit points yet (or a grouping of one) has no troops to
    // count; dividing by its maximum would give no number at all.
    if (groupTroops < 2 || maximum <= 0) {
        return;
    }
    const float perTroop = float(maximum) / float(groupTroops);
    const float troopsLeft = std::ceil(float(GetHitPoints()) / perTroop);
    if (!(troopsLeft >= 1.0f) || troopsLeft > float(groupTroops)) {
        return;
    }
    const int32_t troops = int32_t(troopsLeft);
    if (troops == m_TroopCount) {
        return;
    }
    SetTroopCount(troops);
    // The troop models follow on the next graphics pass.
    m_GraphicsDirty = 1;
}

void CUnit::ResetCounterAttacks()
{
    m_CounterAttacksLeft = TruncateToInt32(GetUnitStat("UnitStat_MaxCounterAttack"));
}

void CUnit::UseCounterAttack()
{
    if (m_CounterAttacksLeft > 0) {
        --m_CounterAttacksLeft;
    }
}

void CUnit::ConsumePendingLevelUp()
{
    if (m_PendingLevelUps > 0) {
        --m_PendingLevelUps;
    }
}

int32_t CUnit::GetBattleExperienceDivisor() const
{
    return m_UnitType != nullptr ? m_UnitType->GetDividesBattleExp() : 1;
}
