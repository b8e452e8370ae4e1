// The tactical unit's troops as the unit animation driver reads them: one
// record per troop model, kept in step with the troop records (who is dead,
// where each stands), and the places the battle set-up sends them to.
#include "game/Battle/TacticalUnit.h"

#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/UnitAnimationDriver.h"

#include <cmath>

void CTacticalUnit::RebuildCharacterGfxData()
{
    m_CharacterGfxData.clear();
    RefreshCharacterGfxData();
}

void CTacticalUnit::RefreshCharacterGfxData()
{
    if (m_CharacterGfxData.size() != m_Troops.size()) {
        const int32_t stance = GetWeaponStyle();
        const int32_t ranged = HasRangedWeapon() != 0 ? 1 : 0;
        const CUnitType* type = m_WorldUnit ? m_WorldUnit->GetUnitType() : nullptr;
        const float speed = type != nullptr ? type->GetSpeedScale() : 1.0f;
        m_CharacterGfxData.resize(m_Troops.size());
        for (std::unique_ptr<CharacterGfxData>& record : m_CharacterGfxData) {
            if (record == nullptr) {
                record = std::make_unique<CharacterGfxData>();
                CUnit::ApplyStanceAnimationTypes(stance, *record);
                record->ranged = ranged;
                record->speedFactor = speed;
            }
        }
    }
    for (size_t i = 0; i < m_Troops.size(); ++i) {
        CharacterGfxData& record = *m_CharacterGfxData[i];
        const STacticalTroop& troop = m_Troops[i];
        record.dead = troop.shownDead;
        record.position[0] = troop.position.x;
        record.position[1] = troop.position.y;
        record.position[2] = troop.position.z;
    }
}

void CTacticalUnit::SetMemberTargetPosition(uint32_t index, const float offset[3])
{
    if (offset == nullptr) {
        return;
    }
    const SVector3 target{offset[0], offset[1], offset[2]};
    if (index < m_CharacterGfxData.size() && m_CharacterGfxData[index] != nullptr) {
        CharacterGfxData& record = *m_CharacterGfxData[index];
        const float dx = offset[0] - record.position[0];
        const float dy = offset[1] - record.position[1];
        const float dz = offset[2] - record.position[2];
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > TROOP_MIN_WALK_DISTANCE) {
            record.moving = 1;
            for (int32_t axis = 0; axis < 3; ++axis) {
                record.targetPosition[axis] = offset[axis];
            }
        }
    }
    // The troop walks there with its record (and the unit takes the target).
    SetTroopTargetPosition(int32_t(index), target);
}

int32_t CTacticalUnit::DispatchAnimationStatus()
{
    // The state's own sound (if any) follows from the driver.
    StopSound();
    RefreshCharacterGfxData();
    // In a paired melee exchange the pairing decides who acts; a hit from
    // afar (a spell, an arrow) reaches every troop.
    bool paired = false;
    for (const std::unique_ptr<CharacterGfxData>& record : m_CharacterGfxData) {
        paired = paired || record->target != CharacterGfxData::NO_TARGET;
    }
    for (std::unique_ptr<CharacterGfxData>& record : m_CharacterGfxData) {
        record->active = m_InMelee == 0 || !paired ? 1 : 0;
    }
    return DispatchUnitAnimationStatus(this, m_ActionState, &m_CharacterGfxData, PeekGraphic());
}
