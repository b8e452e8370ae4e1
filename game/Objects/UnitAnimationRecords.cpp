// The unit's members as its animations see them: the weapon's variant of
// every action, the pace, the place in the formation and who is dead; and
// the fly-back, battle target and pending effect the driver and the battle
// set-up hand the unit.
#include "game/Objects/Unit.h"

#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/UnitType.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"

#include <algorithm>
#include <string>

namespace
{
// The name part of a weapon stance 0..8 in the animation types ("AttackBow",
// "BattleIdleSpearAndShield", ...); the one-handed stance has the plain
// names.
constexpr const char* RECORD_STANCE_SUFFIX[9] = {"", "Two", "Spear", "Bow", "Shield", "Blunt", "BluntTwo",
                                                 "Staff", "SpearAndShield"};
constexpr int32_t RECORD_LAST_STANCE = 8;

// The type of the action in the stance; the plain type when the stance has
// no variant of it.
int32_t FindStanceType(const char* action, const char* suffix, int32_t plain)
{
    const std::string name = std::string(action) + suffix;
    int32_t type = GetAnimationTypeByName(name.c_str());
    // The blunt global cast is spelt this way in the definitions.
    if (type == NO_ANIMATION_TYPE && name == "CastGlobalSpellBlunt") {
        type = GetAnimationTypeByName("CastGlobalwSpellBlunt");
    }
    return type != NO_ANIMATION_TYPE ? type : plain;
}
} // namespace

void CUnit::ApplyStanceAnimationTypes(int32_t stance, CharacterGfxData& record)
{
    const CharacterGfxData plain;
    const char* suffix = stance >= 0 && stance <= RECORD_LAST_STANCE ? RECORD_STANCE_SUFFIX[stance] : "";
    record.attackType = FindStanceType("Attack", suffix, plain.attackType);
    record.attackKillType = FindStanceType("AttackKill", suffix, plain.attackKillType);
    record.dodgeType = FindStanceType("Dodge", suffix, plain.dodgeType);
    record.blockType = FindStanceType("Block", suffix, plain.blockType);
    record.battleIdleType = FindStanceType("BattleIdle", suffix, plain.battleIdleType);
    record.knockedProneType = FindStanceType("KnockedProne", suffix, plain.knockedProneType);
    record.recoverType = FindStanceType("Recover", suffix, plain.recoverType);
    record.stunnedType = FindStanceType("Stunned", suffix, plain.stunnedType);
    // The plain on-hit stays -1: the driver then plays "OnHit".
    record.onHitType = suffix[0] != '\0' ? FindStanceType("OnHit", suffix, plain.onHitType) : plain.onHitType;
    record.castRangedType = FindStanceType("CastRangedSpell", suffix, plain.castRangedType);
    record.castGlobalType = FindStanceType("CastGlobalSpell", suffix, plain.castGlobalType);
    record.crushingBlowType = FindStanceType("CrushingBlow", suffix, plain.crushingBlowType);
    record.doubleStrikeType = FindStanceType("DoubleStrike", suffix, plain.doubleStrikeType);
    record.sweepAttackType = FindStanceType("SweepAttack", suffix, plain.sweepAttackType);
    record.gamblerStrikeType = FindStanceType("GamblerStrike", suffix, plain.gamblerStrikeType);
    record.stunStrikeType = FindStanceType("StunStrike", suffix, plain.stunStrikeType);
    record.trueStrikeType = FindStanceType("TrueStrike", suffix, plain.trueStrikeType);
}

void CUnit::RebuildCharacterGfxData()
{
    m_CharacterGfxData.clear();
    const int32_t ranged = HasRangedWeapon() ? 1 : 0;
    for (const SCharacterRecord& character : m_AnimationQueue) {
        auto record = std::make_unique<CharacterGfxData>();
        ApplyStanceAnimationTypes(character.stance, *record);
        record->hasAttachedNode = character.rider != nullptr ? 1 : 0;
        record->ranged = ranged;
        record->speedFactor = character.speedFactor;
        std::copy(character.offset, character.offset + 3, record->position);
        m_CharacterGfxData.push_back(std::move(record));
    }
    MarkDeadCharacterGfxData(m_TroopCount);
}

void CUnit::MarkDeadCharacterGfxData(int32_t living)
{
    const int32_t count = int32_t(m_CharacterGfxData.size());
    const int32_t dead = count - std::clamp(living, 0, count);
    for (int32_t i = 0; i < count; ++i) {
        if (CharacterGfxData* record = m_CharacterGfxData[size_t(i)].get()) {
            record->dead = i < dead ? 1 : 0;
        }
    }
}

void CUnit::SetFlybackParameters(float minDistance, float maxDistance, float minTime, float maxTime, int32_t tileX,
                                 int32_t tileY)
{
    m_FlybackMinDistance = minDistance;
    m_FlybackMaxDistance = maxDistance;
    m_FlybackMinTime = minTime;
    m_FlybackMaxTime = maxTime;
    m_FlybackValueA = tileX;
    m_FlybackValueB = tileY;
    m_FlybackSet = 1;
}

void CUnit::GetFlybackParameters(float& minDistance, float& maxDistance, float& minTime, float& maxTime,
                                 int32_t& tileX, int32_t& tileY) const
{
    minDistance = m_FlybackMinDistance;
    maxDistance = m_FlybackMaxDistance;
    minTime = m_FlybackMinTime;
    maxTime = m_FlybackMaxTime;
    tileX = m_FlybackValueA;
    tileY = m_FlybackValueB;
}

void CUnit::SetBattleTargetOffset(const float offset[3])
{
    if (offset == nullptr) {
        return;
    }
    std::copy(offset, offset + 3, m_TargetPosition);
    m_BattleTargetSet = 1;
}

int32_t CUnit::GetBattleTargetOffset(float out[3]) const
{
    if (m_BattleTargetSet == 0 || out == nullptr) {
        return 0;
    }
    std::copy(m_TargetPosition, m_TargetPosition + 3, out);
    return 1;
}

void CUnit::SetPendingAnimationEffect(const char* name, float scale, int32_t valueB, float valueC, int32_t valueD,
                                      int32_t valueE, const float* offset)
{
    SetPendingEffect(name, scale, valueB, valueC, valueD, valueE, offset);
    m_PendingEffectStarted.clear();
    // The type's entry that names the effect names its moment too.
    m_PendingEffectEvent = ANIMATION_EVENT_EFFECT_ATTACH;
    if (m_UnitType == nullptr || name == nullptr || name[0] == '\0') {
        return;
    }
    for (const auto& typeEntry : m_UnitType->GetAnimationParticleEffects()) {
        const CUnitType::SAnimationParticleEffect& entry = typeEntry.second;
        const int32_t kind = GetAnimationEventKind(entry.eventType.c_str());
        if (entry.effectName == name && kind != ANIMATION_EVENT_NONE) {
            m_PendingEffectEvent = kind;
            return;
        }
    }
}
