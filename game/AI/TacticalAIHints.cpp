// A spell as the tactical AI reads it: its "AI_General" hint, its range,
// cost and cast time terms, and whether it may aim at a unit.
#include "game/AI/TacticalAI.h"

#include "game/AI/AIData.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/TacticalTargetChecks.h"
#include "platform/os/AsciiText.h"

#include <cmath>

namespace
{
// The spell's "AI_General" hint (a later one stands in for an earlier).
CAIData* FindTacticalHint(const CSpellDef& spell)
{
    const std::vector<CDataDefObject*>& hints = spell.GetAIData();
    for (auto it = hints.rbegin(); it != hints.rend(); ++it) {
        auto* hint = dynamic_cast<CAIData*>(*it);
        if (hint != nullptr && platform::EqualsNoCase(hint->GetPersonality().c_str(), TACTICAL_AI_PERSONALITY)) {
            return hint;
        }
    }
    return nullptr;
}

// A battle multiplier as the hints give it: 0 when not above 0.
float PositivePart(float value)
{
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}
} // namespace

float GetTacticalHintValue(const CSpellDef& spell)
{
    const CAIData* hint = FindTacticalHint(spell);
    return hint != nullptr ? float(hint->GetPriority()) : 1.0f;
}

float GetTacticalEarlyBattleMultiplier(const CSpellDef& spell)
{
    const CAIData* hint = FindTacticalHint(spell);
    return hint != nullptr ? PositivePart(hint->GetEarlyBattleMultiplier()) : 1.0f;
}

float GetTacticalLateBattleMultiplier(const CSpellDef& spell)
{
    const CAIData* hint = FindTacticalHint(spell);
    return hint != nullptr ? PositivePart(hint->GetLateBattleMultiplier()) : 1.0f;
}

bool IsTacticalTargetWorthy(const CSpellDef& spell, const CTacticalUnit& caster, const CTacticalUnit& target)
{
    CAIData* hint = FindTacticalHint(spell);
    return hint != nullptr && hint->IsTargetWorthy(caster.GetWorldUnit(), target.GetWorldUnit());
}

bool ValidatesTacticalTarget(const CSpellDef& spell, const CTacticalUnit& caster, const CTacticalUnit& target)
{
    if (caster.GetWorldUnit() == nullptr || target.GetWorldUnit() == nullptr ||
        target.CBasicGameObject::IsDestroyed()) {
        return false;
    }
    // The battle's sides decide friend and foe, whatever the players'
    // relations on the world map.
    return ValidateTacticalTargetType(spell, &caster, target.CBasicGameObject::GetTileX(),
                                      target.CBasicGameObject::GetTileY(), nullptr) != 0;
}

float GetTacticalSpellRange(const CSpellDef& spell, const CTacticalUnit& caster)
{
    return spell.UsesWeaponRange() != 0 ? caster.GetWeaponRange() : spell.GetRange();
}

float GetTacticalCostFactor(const CSpellDef& spell)
{
    const float cost = spell.GetManaCost();
    return (std::isfinite(cost) && cost > 0.0f ? cost : 0.0f) / 10.0f + 1.0f;
}

int32_t GetTacticalCastTimeTerm(const CSpellDef& spell)
{
    return TacticalWholePart(spell.GetCastTime()) + 1;
}
